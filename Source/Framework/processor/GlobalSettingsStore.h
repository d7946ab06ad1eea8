#pragma once

// User-wide settings shared by every instance (settings.xml in the data folder's "Settings"
// folder). This is the part the processor reads; the file format fills it in.

#include <juce_core/juce_core.h>

#include <atomic>

class GlobalSettingsStore
{
public:
    GlobalSettingsStore (const juce::File& settingsFolder, const juce::String& pluginName);

    juce::String filterType;           // realtime filter name; empty = the parameter's default
    int defaultFactor = 1;             // realtime factor at start
    bool resetAutoGainOnPresetLoad = true;

    // Read by the audio thread while the settings window may change them.
    std::atomic<int> offlineRenderFactor { 0 };        // 0 = as realtime
    std::atomic<int> offlineRenderFilterTypeIndex { -1 }; // -1 = as realtime

private:
    juce::File settingsFolder;
    juce::String pluginName;
};
