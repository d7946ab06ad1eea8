#pragma once

// Presets as XML files under the data folder's "Presets" folder. This is the part the
// processor's construction uses; saving, scanning, loading and pasting fill it in.

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class PresetManager
{
public:
    PresetManager (juce::AudioProcessor& owner, const juce::File& presetFolder,
                   const juce::String& pluginName, const juce::String& pluginVersion);

    /** Loads "Default.preset" when it exists; false when there is none or it is unusable. */
    bool loadDefaultPreset();

    void setUndoManager (juce::UndoManager* manager) { undoManager = manager; }

    /** The current preset's name, "Default" when none is set. */
    juce::String getCurrentPresetName() const;
    juce::File getCurrentPresetFile() const { return currentPresetFile; }

    /** Sets the current preset (state restore, undo), then calls onCurrentPresetChanged. */
    void setCurrentPreset (const juce::String& name, const juce::File& file);

    juce::StringArray excludedParameterIDs;
    std::function<void()> onPresetLoaded;
    std::function<void()> onCurrentPresetChanged;

private:
    juce::AudioProcessor& processor;
    juce::File presetFolder;
    juce::String pluginName, pluginVersion;
    juce::UndoManager* undoManager = nullptr;
    juce::String currentPresetName;
    juce::File currentPresetFile;
};
