#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/** How non-editor code reports a failure to the user: (title, message, details). */
using ErrorCallback = std::function<void (const juce::String&, const juce::String&, const juce::String&)>;

struct MeterRangePreset
{
    std::string name;
    float minDb;
    float maxDb;
};

/** User-wide settings shared by every instance through settings.xml in the plug-in data
    folder's "Settings" folder. Users read and assign the public fields and call save()
    after each change. Elements and attributes the store does not know survive a save. */
class GlobalSettingsStore
{
public:
    GlobalSettingsStore (juce::File settingsFolder, juce::String pluginName);
    ~GlobalSettingsStore();

    void load();
    bool save();

    std::optional<std::pair<float, float>> getMeterRange() const;
    static std::vector<MeterRangePreset> getMeterRangePresets();
    static int snapFrameCap (int value);

    /** Offline rendering settings read on the audio thread. The name is for the message
        thread; the audio thread reads the published index (-1: no override). */
    void setOfflineRenderFilterType (const juce::String& name);
    int getOfflineRenderFilterIndex() const noexcept { return offlineRenderFilterIndex.load (std::memory_order_relaxed); }

    ErrorCallback errorCallback;
    const juce::File settingsFolder;
    const juce::File settingsFile;
    const juce::String pluginName;

    juce::String ballisticsPreset;
    juce::String dbRangePreset;
    juce::String peakBehavior;
    juce::String filterType;
    juce::String offlineRenderFilterType; // assign through setOfflineRenderFilterType
    float defaultZoom = 1.0f;
    int zantheon3DLookMode = 0;
    int zantheon3DFrameCap = 60;
    float zantheon3DPerspective = 0.0f;
    int defaultFactor = 1;
    std::atomic<int> offlineRenderFactor { 0 }; // 0 = as realtime; read on the audio thread
    int sliderSensitivity = 100;
    std::uint32_t accentPrimary = 0;
    std::uint32_t accentSecondary = 0;
    std::uint32_t textBody = 0;
    std::uint32_t backgroundGradientBottom = 0;
    bool resetAutoGainOnPresetLoad = true;
    juce::String gpuRenderer;
    juce::String gpuCrashGuardState { "idle" };
    juce::String gpuDriverInfo;
    std::atomic<bool> shuttingDown { false };

private:
    void readMeters (const juce::XmlElement&);
    void readOversampling (const juce::XmlElement&);
    void readGeneral (const juce::XmlElement&);
    void readColours (const juce::XmlElement&);
    void readRendering (const juce::XmlElement&);
    void writeSections (juce::XmlElement& root) const;
    bool reportSaveResult (bool success);

    std::atomic<int> offlineRenderFilterIndex { -1 };

    // A file that exists but could not be taken as ours (malformed, foreign, unreadable)
    // is not replaced by the defaults on shutdown; only an explicit save replaces it.
    bool existingFileRejected = false;
    bool savedExplicitly = false;

    JUCE_DECLARE_NON_COPYABLE (GlobalSettingsStore)
};
