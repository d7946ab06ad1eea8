/*
 * Writes the processor's supported parameter values, the preset's name, the plug-in's name and
 * version and any custom state into a "PluginState" XML document, and reads such documents back
 * from a file or from pasted text. Both load paths parse with UntrustedXml, convert the XML to a
 * ValueTree and pass it, with an Origin holding the wording, to loadTree. loadTree checks
 * identity, then applies the values, then stores the current preset, then records an undo step.
 * The current preset's name, file and chosen-here flag are read and written only under
 * currentPresetLock. Preset folders are scanned recursively, with canonical paths keeping
 * directory links from looping.
 */
#include "PresetManager.h"

#include "AtomicFileWriter.h"
#include "CustomStateProvider.h"
#include "PresetChangeAction.h"
#include "NumberText.h"
#include "UntrustedXml.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string>

namespace
{
    // Loading compares against these same identifiers, so renaming one makes files written under
    // the old name fail the identity check.
    const juce::Identifier pluginStateType { "PluginState" };
    const juce::Identifier parameterType { "Parameter" };
    const juce::Identifier customDataType { "CustomData" };
    const juce::Identifier presetNameProperty { "PresetName" };
    const juce::Identifier pluginNameProperty { "PluginName" };
    const juce::Identifier pluginVersionProperty { "PluginVersion" };

    // A preset is a few kilobytes; anything far larger is not one, and reading it whole
    // would only stall the message thread.
    constexpr juce::int64 maximumPresetFileBytes = 16 * 1024 * 1024;

    // The error_code overload reports a missing or unreadable path as false instead of throwing;
    // the status it reads follows symbolic links.
    bool isRegularFile (const juce::File& file)
    {
        std::error_code error;
        return std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error);
    }

    // When canonicalisation fails (a broken link, say), the path as given is used instead, so a
    // key is always produced for the visited set.
    std::string canonicalPathOf (const juce::File& folder)
    {
        const std::filesystem::path path (folder.getFullPathName().toStdString());
        std::error_code error;
        auto canonical = std::filesystem::canonical (path, error);
        return error ? path.string() : canonical.string();
    }

    /** Decimal places for a float parameter's value text: the interval is scaled by ten, in
        single precision, until it reaches 1, at most ten times (so 0.01 gives 3). */
    int decimalPlacesForInterval (float interval)
    {
        // A zero interval (a continuous range) would otherwise run the loop all ten times; the
        // negated test also sends NaN and negatives to 0.
        if (! (interval > 0.0f))
            return 0;

        int places = 0;

        // An interval of 1 or more gives 0 places, and 0.5 gives 1 (one step reaches 5).
        while (interval < 1.0f && places < 10)
        {
            interval *= 10.0f;
            ++places;
        }

        return places;
    }

    juce::String floatValueText (const juce::AudioParameterFloat& parameter)
    {
        const auto& range = parameter.getNormalisableRange();
        // The value is snapped to the range's interval before formatting, so the text holds a
        // stepped value and not an in-between one.
        const auto value = (double) range.snapToLegalValue (parameter.get());
        return juce::String (value, decimalPlacesForInterval (range.interval));
    }

    /** What atoi makes of a version token: optional blanks and sign, then leading digits. */
    long long leadingInteger (const juce::String& token)
    {
        const auto text = token.toStdString();
        size_t i = 0;

        while (i < text.size() && std::isspace ((unsigned char) text[i]))
            ++i;

        bool negative = false;

        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';

        long long value = 0;

        // Each step is clamped to INT_MAX, so a long digit run cannot overflow: "3rc1" gives 3,
        // "-2" gives -2, and "" or "x" give 0.
        for (; i < text.size() && std::isdigit ((unsigned char) text[i]); ++i)
            value = std::min<long long> (value * 10 + (text[i] - '0'), INT_MAX);

        return negative ? -value : value;
    }

    /** Calls endStateRestore when it goes out of scope, so a restore always ends. */
    struct ScopedStateRestore
    {
        // A null provider makes both ends do nothing. Because the end call is in the destructor,
        // it also runs when the scope is left early.
        explicit ScopedStateRestore (CustomStateProvider* p) : provider (p)
        {
            if (provider != nullptr)
                provider->beginStateRestore();
        }

        ~ScopedStateRestore()
        {
            if (provider != nullptr)
                provider->endStateRestore();
        }

        CustomStateProvider* const provider;
    };

    // Bundles the three texts into an unsuccessful result.
    PresetLoadResult failure (juce::String title, juce::String message, juce::String details)
    {
        return { false, std::move (title), std::move (message), std::move (details) };
    }

    // Lists this folder's "*.preset" files without recursing, then descends into each subdirectory
    // not already in visited. Because visited is shared by the whole scan, a folder reachable by
    // two routes appears only at the first one met.
    void scanFolder (const juce::File& folder, PresetFolder& node, std::set<std::string>& visited)
    {
        node.presets = folder.findChildFiles (juce::File::findFiles, false, "*.preset");

        for (const auto& directory : folder.findChildFiles (juce::File::findDirectories, false, "*"))
        {
            // A directory link back to a folder already listed (an ancestor, say) would
            // otherwise be followed for ever.
            if (! visited.insert (canonicalPathOf (directory)).second)
                continue;

            PresetFolder child;
            child.name = directory.getFileName();
            scanFolder (directory, child, visited);

            // Branches holding no preset at any depth are dropped, so the tree never shows empty
            // folders.
            if (! child.presets.isEmpty() || ! child.subfolders.empty())
                node.subfolders.push_back (std::move (child));
        }
    }
}

/** Where a loaded tree came from, and the wording of the checks that differ between a file
    and a paste. */
struct PresetManager::Origin
{
    // messagePrefix goes before every refusal message, so a file's refusal starts with its name
    // and a paste's with the message itself.
    juce::File file;                 // empty for a paste
    juce::String messagePrefix;      // file name + blank line for a file, empty for a paste
    juce::String notValidMessage;
    juce::String missingIdentityMessage;
    juce::String fallbackName;
    juce::String transactionName;
};

PresetManager::PresetManager (juce::AudioProcessor& owner, juce::File folder,
                              juce::String name, juce::String version)
    : processor (owner),
      presetFolder (std::move (folder)),
      pluginName (std::move (name)),
      pluginVersion (std::move (version))
{
    // A folder with an empty path is skipped by ensureDirectoryExists; otherwise the folder and
    // its parents exist before the first save or scan.
    ensureDirectoryExists (presetFolder);
}

//==============================================================================
bool PresetManager::savePreset (const juce::File& file)
{
    // The name comes from the file name, so "Warm Pad.preset" is saved as "Warm Pad".
    return savePresetToFile (file, file.getFileNameWithoutExtension());
}

bool PresetManager::savePresetToFile (const juce::File& file, const juce::String& presetName)
{
    // An empty path or a directory is refused before any XML is built or any folder created.
    if (file.getFullPathName().isEmpty() || file.isDirectory())
        return false;

    const auto xml = createPresetXml (presetName);

    if (xml == nullptr)
        return false;

    // Creating the parent lets a save go into a subfolder that does not exist yet.
    ensureDirectoryExists (file.getParentDirectory());

    if (! AtomicFileWriter::writeXml (file, *xml))
        return false;

    // The current preset changes only after the write succeeded. Marking it chosen here lets later
    // saves overwrite it without asking.
    assignCurrentPreset (presetName, file, true);
    return true;
}

bool PresetManager::maySaveOverCurrentFileUnasked() const
{
    // Name and flag are copied under the lock, which is then released before holdsPresetOfOurs
    // reads the disk, so the state-save thread never waits on file I/O.
    juce::File file;
    bool chosenHere = false;
    {
        const std::lock_guard<std::mutex> lock (currentPresetLock);
        file = currentPresetFile;
        chosenHere = currentFileChosenHere;
    }

    if (file == juce::File())
        return false;
    if (chosenHere)
        return true;
    // A file set from outside counts only when it lies under the preset folder and its root names
    // this plug-in.
    return file.isAChildOf (presetFolder) && holdsPresetOfOurs (file);
}

bool PresetManager::holdsPresetOfOurs (const juce::File& file) const
{
    // Only regular files within the size cap are read, so a FIFO or a huge file neither blocks nor
    // stalls this check.
    if (! isRegularFile (file) || file.getSize() > maximumPresetFileBytes)
        return false;
    const auto xml = UntrustedXml::parse (file.loadFileAsString());
    return xml != nullptr && xml->getTagName() == pluginStateType.toString()
        && xml->getStringAttribute (pluginNameProperty) == pluginName;
}

juce::String PresetManager::getPresetAsXmlText()
{
    // The stored name is used rather than getCurrentPreset, so an empty name becomes "Clipboard
    // Preset" and not "Default".
    auto name = storedCurrentPreset().first;

    if (name.isEmpty())
        name = "Clipboard Preset";

    const auto xml = createPresetXml (name);
    return xml != nullptr ? xml->toString() : juce::String();
}

std::unique_ptr<juce::XmlElement> PresetManager::createPresetXml (const juce::String& presetName)
{
    juce::ValueTree tree (pluginStateType);

    // A parameter is skipped when it has no ID, is excluded or is rejected by parameterFilter.
    // Parameters of unsupported types yield an invalid node and are skipped at the append.
    for (auto* parameter : processor.getParameters())
    {
        auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);

        if (withID == nullptr || isParameterExcluded (withID->paramID))
            continue;

        if (parameterFilter != nullptr && parameterFilter (withID->paramID))
            continue;

        if (auto node = createParameterNode (parameter); node.isValid())
            tree.appendChild (node, nullptr);
    }

    tree.setProperty (presetNameProperty, presetName, nullptr);
    tree.setProperty (pluginNameProperty, pluginName, nullptr);
    tree.setProperty (pluginVersionProperty, pluginVersion, nullptr);

    // Custom state is saved only when the processor implements CustomStateProvider. The node is
    // appended only when the provider added children, so plug-ins without custom data write no
    // empty element.
    if (auto* provider = dynamic_cast<CustomStateProvider*> (&processor))
    {
        juce::ValueTree customData (customDataType);
        provider->saveCustomState (customData);

        if (customData.getNumChildren() > 0)
            tree.appendChild (customData, nullptr);
    }

    return tree.createXml();
}

//==============================================================================
PresetLoadResult PresetManager::loadPreset (const juce::File& file)
{
    const auto fileName = file.getFileName();
    // A file's refusals start with "<name>.preset" and a blank line. Without a PresetName property
    // the name falls back to the file name.
    const Origin origin { file,
                          fileName + "\n\n",
                          "This file is not a valid preset for this plugin.",
                          "This preset file is missing plugin identification and cannot be loaded.",
                          file.getFileNameWithoutExtension(),
                          "Load Preset" };

    // Only regular files: a FIFO or device named like a preset would block or never end.
    if (file.getFullPathName().isEmpty() || ! isRegularFile (file))
        return failure ("Preset File Not Found", "The preset file could not be found.", "File: " + file.getFullPathName());

    // A file over the size cap and a file that does not parse are both reported as one
    // corrupted-file failure.
    const auto invalidFile = [&] {
        return failure ("Invalid Preset File", "The preset file could not be parsed. It may be corrupted.", "File: " + fileName);
    };

    if (file.getSize() > maximumPresetFileBytes)
        return invalidFile();

    // Parsed from its text, with no source to resolve external entities from: a preset
    // from elsewhere cannot make the parser read other files.
    const auto xml = UntrustedXml::parse (file.loadFileAsString());

    if (xml == nullptr)
        return invalidFile();

    // Parsed XML can still yield an invalid tree, reported separately from a parse failure.
    const auto tree = UntrustedXml::toTree (*xml);

    if (! tree.isValid())
        return failure ("Invalid Preset Data", "The preset data structure is invalid.", "File: " + fileName);

    return loadTree (origin, tree);
}

PresetLoadResult PresetManager::loadPresetFromXmlText (const juce::String& text)
{
    // The empty file means a paste leaves the current preset without a file. "Pasted Preset" names
    // it when the text has no PresetName.
    const Origin origin { {},
                          {},
                          "This data is not a valid preset for this plugin.",
                          "This preset data is missing plugin identification and cannot be loaded.",
                          "Pasted Preset",
                          "Paste Preset" };

    // Empty text is refused before parsing, with no details line.
    if (text.isEmpty())
        return failure ("Empty Clipboard", "The clipboard is empty or does not contain valid preset data.", {});

    const auto xml = UntrustedXml::parse (text);

    if (xml == nullptr)
        return failure ("Invalid Preset Data", "The clipboard does not contain valid preset XML data.",
                        "Could not parse XML from clipboard");

    const auto tree = UntrustedXml::toTree (*xml);

    if (! tree.isValid())
        return failure ("Invalid Preset Data", "The preset data structure is invalid.", "Could not create ValueTree from XML");

    return loadTree (origin, tree);
}

PresetLoadResult PresetManager::loadDefaultPreset()
{
    // A missing folder or a missing "Default.preset" counts as success with nothing changed, so a
    // first start reports no error.
    if (presetFolder.getFullPathName().isEmpty())
        return { true, {}, {}, {} };

    const auto file = presetFolder.getChildFile ("Default.preset");

    if (! file.existsAsFile())
        return { true, {}, {}, {} };

    return loadPreset (file);
}

PresetLoadResult PresetManager::loadTree (const Origin& origin, const juce::ValueTree& tree)
{
    // The before-state is taken ahead of the identity check and the apply, so an undo returns to
    // the values and preset from before the load. The parameter snapshot is taken only when an
    // undo manager is set.
    const auto [nameBefore, fileBefore] = storedCurrentPreset();

    ParameterSnapshot before;

    if (undoManager != nullptr)
        before = captureParameterSnapshot();

    // A refused tree returns before anything is applied or reassigned.
    if (auto refusal = checkIdentity (origin, tree))
        return *refusal;

    applyTree (tree);

    // A present but empty PresetName is kept as empty, which getCurrentPresetName then shows as
    // "Default".
    assignCurrentPreset (tree.hasProperty (presetNameProperty) ? tree[presetNameProperty].toString() : origin.fallbackName,
                         origin.file, true);

    // The callback runs before the after-snapshot is taken, so changes it makes to parameters end
    // up in the undo step's after-state.
    if (onPresetLoaded != nullptr)
        onPresetLoaded();

    recordUndoStep (origin.transactionName, std::move (before), nameBefore, fileBefore);

    return { true, {}, {}, {} };
}

// Checks in order the root type, a missing plug-in name, a different plug-in name, then a newer
// version. The first failure is returned, and a preset with no version passes the last check.
std::optional<PresetLoadResult> PresetManager::checkIdentity (const Origin& origin, const juce::ValueTree& tree) const
{
    const auto type = tree.getType().toString();

    if (tree.getType() != pluginStateType)
        return failure ("Incompatible Preset Format", origin.messagePrefix + origin.notValidMessage,
                        "Expected format: PluginState\nFound: " + type);

    const auto foundName = tree[pluginNameProperty].toString();

    if (foundName.isEmpty())
        return failure ("Incompatible Preset", origin.messagePrefix + origin.missingIdentityMessage, {});

    if (foundName != pluginName)
        return failure ("Incompatible Preset",
                        origin.messagePrefix + "This preset was created for a different plugin and cannot be loaded.",
                        "Expected: " + pluginName + "\nFound: " + foundName);

    const auto foundVersion = tree[pluginVersionProperty].toString();

    // A preset "1.3" under current "1.2.9" compares 1 with 1, then 3 above 2, and is refused as
    // newer.
    if (foundVersion.isNotEmpty() && ! isVersionCompatible (foundVersion, pluginVersion))
        return failure ("Incompatible Preset Version",
                        origin.messagePrefix + "This preset was created with a newer version of the plugin and may not load correctly.",
                        "Preset version: " + foundVersion + "\nCurrent version: " + pluginVersion);

    return std::nullopt;
}

void PresetManager::applyTree (const juce::ValueTree& tree)
{
    auto* provider = dynamic_cast<CustomStateProvider*> (&processor);
    // The restore bracket spans all parameter changes and the custom-state restore, so the
    // provider sees begin first and end last.
    const ScopedStateRestore restore (provider);

    // Only "Parameter" children are applied here, since custom data is handled after the loop.
    // Parameters the preset lacks keep their current values.
    for (const auto& child : tree)
    {
        if (child.getType() != parameterType)
            continue;

        auto parameterID = child["id"].toString();

        // The remap runs before the exclusion check, so exclusion is judged by the ID the value
        // would go to. An ID matching no parameter is passed over, as the result is ignored.
        if (const auto remapped = parameterIDRemap.find (parameterID); remapped != parameterIDRemap.end())
            parameterID = remapped->second;

        if (! isParameterExcluded (parameterID))
            applyParameterValue (processor, parameterID, child["value"].toString());
    }

    if (provider != nullptr)
        if (const auto customData = tree.getChildWithName (customDataType); customData.isValid())
            provider->restoreCustomState (customData);
}

// Does nothing without an undo manager. Otherwise the after-state is read here, after the apply
// and the name assignment, so the action carries both sides.
void PresetManager::recordUndoStep (const juce::String& transactionName, ParameterSnapshot before,
                                    const juce::String& nameBefore, const juce::File& fileBefore)
{
    if (undoManager == nullptr)
        return;

    auto after = captureParameterSnapshot();
    const auto [nameAfter, fileAfter] = storedCurrentPreset();

    // A new transaction per load keeps each load or paste its own undo step; the UndoManager takes
    // ownership of the action.
    undoManager->beginNewTransaction (transactionName);
    undoManager->perform (new PresetChangeAction (processor, this, std::move (before), std::move (after),
                                                  nameBefore, nameAfter, fileBefore, fileAfter));

    if (onUndoRecorded != nullptr)
        onUndoRecorded();
}

//==============================================================================
juce::String PresetManager::getCurrentPresetName() const
{
    // getCurrentPreset substitutes "Default" for an empty name.
    return getCurrentPreset().first;
}

juce::File PresetManager::getCurrentPresetFile() const
{
    return storedCurrentPreset().second;
}

std::pair<juce::String, juce::File> PresetManager::getCurrentPreset() const
{
    auto current = storedCurrentPreset();

    if (current.first.isEmpty())
        current.first = "Default";

    return current;
}

// Name and file are read under one lock, so a concurrent assignment cannot pair a new name with an
// old file.
std::pair<juce::String, juce::File> PresetManager::storedCurrentPreset() const
{
    const std::lock_guard<std::mutex> lock (currentPresetLock);
    return { currentPresetName, currentPresetFile };
}

// chosenHere is false, so maySaveOverCurrentFileUnasked checks such a file's contents before
// allowing an overwrite.
void PresetManager::setCurrentPreset (const juce::String& name, const juce::File& file)
{
    assignCurrentPreset (name, file, false);

    // The callback runs after assignCurrentPreset released the lock; the non-recursive mutex would
    // deadlock if the callback read the current preset while it was held.
    if (onCurrentPresetChanged != nullptr)
        onCurrentPresetChanged();
}

void PresetManager::assignCurrentPreset (const juce::String& name, const juce::File& file, bool chosenHere)
{
    const std::lock_guard<std::mutex> lock (currentPresetLock);
    currentPresetName = name;
    currentPresetFile = file;
    currentFileChosenHere = chosenHere;
}

//==============================================================================
PresetFolder PresetManager::scanPresets() const
{
    PresetFolder root;

    // A missing or empty folder path gives an empty root rather than a failure.
    if (presetFolder.getFullPathName().isNotEmpty() && presetFolder.isDirectory())
    {
        // Seeding visited with the root's canonical path stops a link inside the tree that leads
        // back to the root.
        std::set<std::string> visited { canonicalPathOf (presetFolder) };
        scanFolder (presetFolder, root, visited);
    }

    return root;
}

// Every supported parameter is captured, excluded and filtered ones included, as normalised
// values.
ParameterSnapshot PresetManager::captureParameterSnapshot() const
{
    ParameterSnapshot snapshot;

    for (auto* parameter : processor.getParameters())
        if (auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            if (isSupportedParameter (parameter))
                snapshot[withID->paramID] = parameter->getValue();

    return snapshot;
}

//==============================================================================
bool PresetManager::isParameterExcluded (const juce::String& parameterID) const
{
    return excludedParameterIDs.count (parameterID) > 0;
}

// Only these four standard parameter classes are saved, snapshotted or set; any other class is
// ignored.
bool PresetManager::isSupportedParameter (juce::AudioProcessorParameter* parameter)
{
    return dynamic_cast<juce::AudioParameterFloat*> (parameter) != nullptr
        || dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr
        || dynamic_cast<juce::AudioParameterInt*> (parameter) != nullptr
        || dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr;
}

juce::ValueTree PresetManager::createParameterNode (juce::AudioProcessorParameter* parameter)
{
    auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);

    if (withID == nullptr || ! isSupportedParameter (parameter))
        return {};

    juce::String valueText;

    // Values are written in real units, not normalised: a float as snapped text, a choice as its
    // index, an int as its value, and a bool as "1" or "0" split at 0.5.
    if (auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*> (parameter))
        valueText = floatValueText (*floatParameter);
    else if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        valueText = juce::String (choice->getIndex());
    else if (auto* integer = dynamic_cast<juce::AudioParameterInt*> (parameter))
        valueText = juce::String (integer->get());
    else
        valueText = parameter->getValue() >= 0.5f ? "1" : "0";

    auto id = withID->paramID;

    // The prefix is stripped, so "h:gain" is stored as "gain". On load, applyParameterValue
    // accepts the bare ID or either prefixed form.
    if (id.startsWith ("h:") || id.startsWith ("v:"))
        id = id.substring (2);

    juce::ValueTree node (parameterType);
    node.setProperty ("id", id, nullptr);
    node.setProperty ("name", withID->name, nullptr);
    node.setProperty ("value", valueText, nullptr);
    return node;
}

bool PresetManager::applyParameterValue (juce::AudioProcessor& processor, const juce::String& parameterID,
                                         const juce::String& valueText)
{
    // The first parameter in the processor's order whose ID matches in any of the three forms is
    // the one set.
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr)
            continue;

        const auto& id = ranged->paramID;

        if (id != parameterID && id != "h:" + parameterID && id != "v:" + parameterID)
            continue;

        // A match of an unsupported type ends the search with false rather than looking further.
        if (! isSupportedParameter (parameter))
            return false;

        // Text that is no number reads as 0; a value that is no finite number is skipped, as
        // it would leave the parameter with no meaningful position.
        const auto value = (float) NumberText::toDouble (valueText);

        if (! std::isfinite (value))
            return false;

        const auto& range = ranged->getNormalisableRange();
        // The real value is clamped to the range, then normalised. For a range of 0 to 10, "15"
        // becomes 10 and then 1.0. The host is notified of the change.
        ranged->setValueNotifyingHost (range.convertTo0to1 (juce::jlimit (range.start, range.end, value)));
        return true;
    }

    return false;
}

// Tokens are compared pairwise up to the shorter list, and the first difference decides. "1.10"
// against "1.9" is refused, since 10 is above 9. "1.2" against "1.2.5" is accepted, since the
// shared tokens are equal.
bool PresetManager::isVersionCompatible (const juce::String& presetVersion, const juce::String& currentVersion)
{
    juce::StringArray presetTokens, currentTokens;
    presetTokens.addTokens (presetVersion, ".", "");
    currentTokens.addTokens (currentVersion, ".", "");

    for (int i = 0; i < juce::jmin (presetTokens.size(), currentTokens.size()); ++i)
    {
        const auto preset = leadingInteger (presetTokens[i]);
        const auto current = leadingInteger (currentTokens[i]);

        if (preset != current)
            return preset < current;
    }

    return true;
}

void PresetManager::ensureDirectoryExists (const juce::File& folder)
{
    // JUCE's createDirectory also creates missing parents; its result is not checked.
    if (folder.getFullPathName().isNotEmpty() && ! folder.exists())
        folder.createDirectory();
}
