#pragma once

// Presets: XML files ("*.preset", root "PluginState") holding the host parameter values, the
// preset's name, the plug-in's name and version and the processor's custom state, in a folder
// tree under the plug-in data folder's "Presets" folder.

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

/** Outcome of a load or paste. A failure fills all three texts, for the editor's error modal;
    a success leaves them empty. */
struct PresetLoadResult
{
    bool success = false;
    juce::String title, message, details;
};

/** One folder of the preset tree: the root has an empty name. Folders without a preset at
    any depth are left out. Listing order is the file system's. */
struct PresetFolder
{
    juce::String name;
    juce::Array<juce::File> presets;
    std::vector<PresetFolder> subfolders;
};

/** Normalised value (0..1) by parameter ID. */
using ParameterSnapshot = std::map<juce::String, float>;

/** Saves, loads, copies and pastes presets for one processor and keeps the current preset's
    name and file. Loads and pastes are recorded as undoable steps once an undo manager is set.
    Failures come back as values; the manager shows nothing itself. Runs on the message thread,
    except construction and the default-preset load (the processor's creating thread) and the
    current-preset accessors (also the host's state save and restore thread). */
class PresetManager
{
public:
    PresetManager (juce::AudioProcessor& processor, juce::File presetFolder,
                   juce::String pluginName, juce::String pluginVersion);

    /** Called after every successful file load or paste (the processor installs it). */
    std::function<void()> onPresetLoaded;
    /** Called by setCurrentPreset only, on the calling thread (the editor installs it). */
    std::function<void()> onCurrentPresetChanged;
    /** Called after a load or paste has been recorded on the undo manager. */
    std::function<void()> onUndoRecorded;

    /** Parameter IDs that presets neither save nor load. */
    std::set<juce::String> excludedParameterIDs;
    /** ID found in a preset -> ID to apply it to. Consulted on load only. */
    std::map<juce::String, juce::String> parameterIDRemap;
    /** When set and true for an ID, that parameter is left out of saved files and copied text. */
    std::function<bool (const juce::String& parameterID)> parameterFilter;

    /** Loads and pastes record on this; null records nothing. */
    void setUndoManager (juce::UndoManager* manager) noexcept { undoManager = manager; }

    juce::File getPresetFolder() const { return presetFolder; }

    // Saving
    bool savePreset (const juce::File& file);
    bool savePresetToFile (const juce::File& file, const juce::String& presetName);
    /** The document a save would write, as text; named "Clipboard Preset" when no preset is
        current. Empty when no XML could be made. */
    juce::String getPresetAsXmlText();

    // Loading
    PresetLoadResult loadPreset (const juce::File& file);
    PresetLoadResult loadPresetFromXmlText (const juce::String& text);
    /** Loads "Default.preset" from the preset folder; success with no change when there is none. */
    PresetLoadResult loadDefaultPreset();

    // Current preset
    /** The current name, or "Default" when it is empty. */
    juce::String getCurrentPresetName() const;
    juce::File getCurrentPresetFile() const;
    /** Name (as getCurrentPresetName gives it) and file read together, as one consistent pair. */
    std::pair<juce::String, juce::File> getCurrentPreset() const;
    /** Sets name and file together, then calls onCurrentPresetChanged. The file comes from
        outside the user's choice here (a host's project, an undo step). */
    void setCurrentPreset (const juce::String& name, const juce::File& file);

    /** True when "Save Preset" may write over the current file without asking: the user
        opened or saved that file in this instance, or it is a preset of this plug-in in the
        preset folder. A file named otherwise (by a host's project, say) may be any file of the
        user's, another product's preset among them. */
    bool maySaveOverCurrentFileUnasked() const;

    PresetFolder scanPresets() const;

    ParameterSnapshot captureParameterSnapshot() const;

    bool isParameterExcluded (const juce::String& parameterID) const;
    static bool isSupportedParameter (juce::AudioProcessorParameter* parameter);
    /** One "Parameter" node (id, name, value), or an invalid tree for an unsupported parameter. */
    static juce::ValueTree createParameterNode (juce::AudioProcessorParameter* parameter);
    /** Sets the parameter with this ID (or "h:"/"v:" + ID) from value text, host-notified.
        False when no supported parameter matches or the value is not finite. */
    static bool applyParameterValue (juce::AudioProcessor& processor, const juce::String& parameterID,
                                     const juce::String& valueText);
    /** False only when the preset's version is newer, compared by numeric "." tokens. */
    static bool isVersionCompatible (const juce::String& presetVersion, const juce::String& currentVersion);
    /** Creates the folder and its missing parents; failures are ignored. */
    static void ensureDirectoryExists (const juce::File& folder);

private:
    struct LoadTexts;
    struct Origin;

    std::unique_ptr<juce::XmlElement> createPresetXml (const juce::String& presetName);
    PresetLoadResult loadTree (const Origin& origin, const juce::ValueTree& tree);
    /** The refusal of the first identity check that fails, if any. */
    std::optional<PresetLoadResult> checkIdentity (const Origin& origin, const juce::ValueTree& tree) const;
    void applyTree (const juce::ValueTree& tree);
    void recordUndoStep (const juce::String& transactionName, ParameterSnapshot before,
                         const juce::String& nameBefore, const juce::File& fileBefore);
    void assignCurrentPreset (const juce::String& name, const juce::File& file, bool chosenHere);
    /** The pair as stored, the name possibly empty. */
    std::pair<juce::String, juce::File> storedCurrentPreset() const;
    /** A regular file of a preset's size whose root is this plug-in's preset. */
    bool holdsPresetOfOurs (const juce::File& file) const;

    juce::AudioProcessor& processor;
    juce::UndoManager* undoManager = nullptr;
    const juce::File presetFolder;
    const juce::String pluginName, pluginVersion;

    // Read by the host's state-save thread while the message thread may assign it: the pair
    // is kept consistent under this lock, which the audio thread never takes.
    mutable std::mutex currentPresetLock;
    juce::String currentPresetName;
    juce::File currentPresetFile;
    bool currentFileChosenHere = false; // loaded or saved by the user in this instance

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
