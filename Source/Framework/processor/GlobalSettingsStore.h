#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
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

/** The settings settings.xml holds, as plain values. */
struct GlobalSettingsValues
{
    GlobalSettingsValues() = default;
    GlobalSettingsValues (const GlobalSettingsValues&);
    GlobalSettingsValues& operator= (const GlobalSettingsValues&);
    bool operator== (const GlobalSettingsValues&) const;
    bool operator!= (const GlobalSettingsValues& other) const { return ! (*this == other); }

    juce::String ballisticsPreset;
    juce::String dbRangePreset;
    juce::String peakBehavior;
    juce::String filterType;
    juce::String offlineRenderFilterType; // in a store, assign through setOfflineRenderFilterType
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
};

/** User-wide settings shared by every instance through settings.xml in the plug-in data
    folder's "Settings" folder. Users read and assign the public fields and call save()
    after each change.

    Every instance has a store of its own over the one file. A save writes only the settings
    this store changed since it last read or wrote the file, into what the file holds at that
    moment, and the fields take up what other instances saved meanwhile; a store that changed
    nothing writes nothing. So the last change of a setting wins, whichever instance made it,
    in whichever process. A save leaves the text of every attribute it did not change as it
    stands, and elements and attributes the store does not know survive it. */
class GlobalSettingsStore : public GlobalSettingsValues
{
public:
    GlobalSettingsStore (juce::File settingsFolder, juce::String pluginName);
    ~GlobalSettingsStore();

    /** Takes up what the file holds now; settings changed here and not yet saved are kept. */
    void load();
    /** Writes the settings changed here into the file. True when they are in the file (also
        when nothing had changed); false when the file could not be written, or another
        writer kept it busy for longer than SettingsFileLock waits, the changes then staying
        unsaved. A file that could not be read as ours is replaced, changes or not. */
    bool save();
    bool hasUnsavedChanges() const;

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

    std::atomic<bool> shuttingDown { false };

private:
    struct FileContent;

    bool ensureFolderExists() const;
    /** What the file holds; where it holds nothing of ours, the values are the baseline. */
    FileContent readFile() const;
    /** The fields become these values. */
    void takeUp (const GlobalSettingsValues& values);
    enum class SaveResult { saved, notWritable, busy };
    bool reportSaveResult (SaveResult result);

    std::atomic<int> offlineRenderFilterIndex { -1 };

    // The values as this store last read or wrote them: a field that differs is a change of
    // this instance's own, still to be saved.
    GlobalSettingsValues baseline;

    // A file that exists but could not be taken as ours (malformed, foreign, unreadable)
    // is not replaced on shutdown; only an explicit save replaces it.
    bool existingFileRejected = false;
    bool savedExplicitly = false;

    JUCE_DECLARE_NON_COPYABLE (GlobalSettingsStore)
};
