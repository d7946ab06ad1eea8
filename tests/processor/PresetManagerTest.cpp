/*
 * Tests PresetManager against a test processor in a fresh temporary folder. Saving writes a fixed
 * XML document; loading from a file or from clipboard text checks the root name, the plugin name
 * and the version before any parameter changes, then applies values through the ID remap, the
 * exclusions and the filter, with one restore begin and end on the processor and the manager's
 * callbacks. With an undo manager set, each successful load or paste is one transaction that
 * restores values, name and file. Scanning builds a tree of preset folders, and the current name
 * and file are read and set as one pair across threads.
 */
#include "processor/PresetManager.h"
#include "processor/PresetTestProcessor.h"
#include "support/DeepXml.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace
{
    // Every test works in a fresh temporary data folder.
    struct PresetFixture : TempFolder
    {
        // Members are built in declaration order and the manager takes processor and presetFolder,
        // so both must stay declared above it.
        PresetTest::Processor processor;
        juce::File presetFolder = root.getChildFile ("Presets");
        // The plugin name and the version "1.1.2" given here are what every load is compared
        // against.
        PresetManager manager { processor, presetFolder, "Vyr", "1.1.2" };

        // Keeping "oversampling" out means saves skip it and loads leave it alone, which several
        // tests below count on.
        PresetFixture() { manager.excludedParameterIDs.insert ("oversampling"); }

        // Parent folders are created first so nested paths work; EXPECT rather than ASSERT because
        // gtest's ASSERT macros need a void function.
        juce::File write (const juce::String& relativePath, const juce::String& text) const
        {
            const auto file = presetFolder.getChildFile (relativePath);
            file.getParentDirectory().createDirectory();
            // Empty text goes through create() so that the file exists with zero bytes, for the
            // empty-file case.
            EXPECT_TRUE (text.isEmpty() ? file.create().wasOk() : file.replaceWithText (text));
            return file;
        }
    };

    // The default attributes pass every check; callers swap the attributes or the root name to
    // provoke each refusal.
    juce::String presetXml (const juce::String& body,
                            const juce::String& rootAttributes = "PresetName=\"P\" PluginName=\"Vyr\" PluginVersion=\"1.1.2\"",
                            const juce::String& rootName = "PluginState")
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rootName + " " + rootAttributes + ">" + body + "</" + rootName + ">";
    }

    juce::String parameter (const juce::String& id, const juce::String& value)
    {
        // The name is always "x", so loads must find parameters by id alone.
        return "<Parameter id=\"" + id + "\" name=\"x\" value=\"" + value + "\"/>";
    }

    struct Counters
    {
        int presetLoaded = 0, currentChanged = 0, undoRecorded = 0;

        // The lambdas hold this, so a Counters must stay alive as long as the manager may fire
        // them.
        void attach (PresetManager& m)
        {
            m.onPresetLoaded = [this] { ++presetLoaded; };
            m.onCurrentPresetChanged = [this] { ++currentChanged; };
            m.onUndoRecorded = [this] { ++undoRecorded; };
        }
    };
}

TEST (PresetManager, ConstructionCreatesThePresetFolderAndStartsAsDefault)
{
    PresetFixture t;
    EXPECT_TRUE (t.presetFolder.isDirectory());
    EXPECT_EQ (t.manager.getPresetFolder(), t.presetFolder);
    EXPECT_EQ (t.manager.getCurrentPresetName(), "Default");
    // Before any save or load the pair is "Default" and an empty File.
    EXPECT_EQ (t.manager.getCurrentPresetFile(), juce::File());
}

TEST (PresetManager, SavedFileIsTheExactDocument)
{
    PresetFixture t;
    Counters counters;
    counters.attach (t.manager);
    // setValueNotifyingHost takes a normalised value, so the plain -3.5 is mapped through the
    // parameter's range first.
    t.processor.gain->setValueNotifyingHost (t.processor.gain->convertTo0to1 (-3.5f));
    t.processor.layout = juce::ValueTree ("NodeLayout").setProperty ("zoom", 2, nullptr);

    const auto file = t.presetFolder.getChildFile ("Bank/Warm.preset");
    // The preset takes its name from the file name without extension, and the Bank folder, absent
    // until now, is created.
    ASSERT_TRUE (t.manager.savePreset (file));

    // Interval 0.01 writes three decimals, 0.1 one, a continuous range six significant digits;
    // "h:" is dropped from IDs; the excluded and the unsupported parameter are left out.
    const juce::String expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
        "<PluginState PresetName=\"Warm\" PluginName=\"Vyr\" PluginVersion=\"1.1.2\">\r\n"
        "  <Parameter id=\"drive\" name=\"Drive\" value=\"0.500\"/>\r\n"
        "  <Parameter id=\"mix\" name=\"Mix\" value=\"0.3\"/>\r\n"
        "  <Parameter id=\"tone\" name=\"Tone\" value=\"0.707107\"/>\r\n"
        "  <Parameter id=\"gain\" name=\"Gain\" value=\"-3.5\"/>\r\n"
        "  <Parameter id=\"mode\" name=\"Mode\" value=\"2\"/>\r\n"
        "  <Parameter id=\"on\" name=\"On\" value=\"1\"/>\r\n"
        "  <Parameter id=\"steps\" name=\"Steps\" value=\"7\"/>\r\n"
        "  <CustomData>\r\n"
        "    <NodeLayout zoom=\"2\"/>\r\n"
        "  </CustomData>\r\n"
        "</PluginState>\r\n";
    // A byte-for-byte comparison: CRLF line ends, the blank line after the declaration and the
    // two-space indent are part of the format.
    EXPECT_EQ (file.loadFileAsString(), expected);

    EXPECT_EQ (t.manager.getCurrentPresetName(), "Warm");
    EXPECT_EQ (t.manager.getCurrentPresetFile(), file);
    // A save sets name and file without firing onCurrentPresetChanged.
    EXPECT_EQ (counters.currentChanged, 0);

    // Without custom state there is no CustomData element; the clipboard text is the same
    // document, named after the current preset.
    t.processor.layout = {};
    // The text is built at each call from the live state, so clearing the layout shows at once.
    EXPECT_FALSE (t.manager.getPresetAsXmlText().contains ("CustomData"));
    EXPECT_TRUE (t.manager.getPresetAsXmlText().contains ("PresetName=\"Warm\""));

    // The parameter filter leaves parameters out of files and clipboard text alike.
    t.manager.parameterFilter = [] (const juce::String& id) { return id == "h:mix"; };
    EXPECT_FALSE (t.manager.getPresetAsXmlText().contains ("id=\"mix\""));
}

TEST (PresetManager, FloatDecimalsFollowTheIntervalInSinglePrecision)
{
    struct Case { float interval; float value; const char* text; };
    // The expected texts are exact: interval 0.0001 writes five decimals, interval 0 writes "0.25"
    // as continuous, and 0.6 on a 0.25 grid comes out as "0.5" with one decimal.
    const Case cases[] = {
        { 0.1f, 0.5f, "0.5" },       { 0.05f, 0.5f, "0.50" },     { 0.01f, 0.5f, "0.500" },
        { 0.001f, 0.5f, "0.500" },   { 0.0001f, 0.5f, "0.50000" }, { 1.0f, 3.0f, "3" },
        { 0.0f, 0.25f, "0.25" },     { 0.25f, 0.6f, "0.5" },       // snapped to a legal value first
    };

    for (const auto& c : cases)
    {
        juce::AudioParameterFloat p ("p", "P", { 0.0f, 10.0f, c.interval }, c.value);
        // createParameterNode is static and reads only the parameter, so no manager is needed.
        EXPECT_EQ (PresetManager::createParameterNode (&p)["value"].toString(), c.text) << "interval " << c.interval;
    }

    juce::AudioParameterBool off ("b", "B", false);
    // A boolean writes "0" or "1".
    EXPECT_EQ (PresetManager::createParameterNode (&off)["value"].toString(), "0");
    PresetTest::OtherRangedParameter other;
    // A parameter type the manager does not handle gives an invalid tree, which is why saves leave
    // it out.
    EXPECT_FALSE (PresetManager::createParameterNode (&other).isValid());
}

TEST (PresetManager, SaveAndLoadRoundTripEveryParameterAndTheCustomState)
{
    PresetFixture t;
    auto& p = t.processor;
    *p.drive = 0.87f;
    *p.mix = 0.9f;
    *p.tone = 0.123456f;
    *p.gain = -17.25f;
    *p.mode = 0;
    *p.enabled = false;
    *p.steps = 3;
    p.layout = juce::ValueTree ("NodeLayout").setProperty ("slots", "a,b", nullptr);
    // Snapshot of the values as saved, compared with the second processor after the load.
    const auto saved = p.values();

    const auto file = t.presetFolder.getChildFile ("Round.preset");
    ASSERT_TRUE (t.manager.savePreset (file));

    // A second fixture with its own processor and folder, so everything it ends up with must come
    // from the file.
    PresetFixture other;
    const auto otherDefaults = other.processor.values();
    const auto result = other.manager.loadPreset (file);
    ASSERT_TRUE (result.success) << result.message;
    EXPECT_TRUE (result.title.isEmpty() && result.message.isEmpty() && result.details.isEmpty());

    const auto loaded = other.processor.values();
    const auto& params = other.processor.getParameters();
    for (size_t i = 0; i < loaded.size(); ++i)
    {
        const auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[(int) i]);
        // "other" is unsupported and "oversampling" excluded, so those two keep the second
        // processor's defaults; every other value must match within 1e-6.
        const bool kept = withID->paramID == "other" || withID->paramID == "oversampling";
        EXPECT_NEAR (loaded[i], kept ? otherDefaults[i] : saved[i], 1.0e-6f) << withID->paramID;
    }

    EXPECT_EQ (other.processor.layout["slots"].toString(), "a,b");
    // One load means exactly one restore begin and one restore end on the processor.
    EXPECT_EQ (other.processor.restoresBegun, 1);
    EXPECT_EQ (other.processor.restoresEnded, 1);
    EXPECT_EQ (other.manager.getCurrentPresetName(), "Round");
    EXPECT_EQ (other.manager.getCurrentPresetFile(), file);

    // Copy and paste carry the same values and name no file.
    *p.gain = 4.0f;
    // Setting a file first makes it visible that the paste clears it.
    other.manager.setCurrentPreset ("Before", file);
    // The source gain was changed to 4 after the save, so the pasted text carries the live state,
    // not the file.
    ASSERT_TRUE (other.manager.loadPresetFromXmlText (t.manager.getPresetAsXmlText()).success);
    EXPECT_FLOAT_EQ (other.processor.gain->get(), 4.0f);
    // The pasted name comes from the text's PresetName attribute, "Round".
    EXPECT_EQ (other.manager.getCurrentPresetName(), "Round");
    EXPECT_EQ (other.manager.getCurrentPresetFile(), juce::File());
}

TEST (PresetManager, RefusedLoadsReportExactTextsAndChangeNothing)
{
    PresetFixture t;
    // Each case carries gain 12; had any refusal applied it, the values compared after the loop
    // would differ.
    const auto body = parameter ("gain", "12");
    const auto good = "PresetName=\"P\" PluginName=\"Vyr\" PluginVersion=\"1.1.2\"";
    const auto folder = t.presetFolder.getChildFile ("Folder.preset");
    folder.createDirectory();
    const auto fifo = t.presetFolder.getChildFile ("Pipe.preset");
    // A named pipe: opening it for reading would block until a writer came, and the case expects
    // it reported as not found.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto huge = t.write ("Huge.preset", presetXml ({}, "PluginName=\"Vyr\""));
    // After the XML text come zero bytes up to 64 MiB; the expected result is the parse failure.
    std::filesystem::resize_file (huge.getFullPathName().toStdString(), 64 * 1024 * 1024); // sparse

    // Not-found details hold the full path, while parse failures name only the file.
    struct Case { juce::File file; const char* title; juce::String message; juce::String details; };
    // The Root case has good attributes and a wrong root, so the root name is checked first;
    // plugin names compare case-sensitively, so "vyr" is refused as a different plugin.
    const Case cases[] = {
        { t.presetFolder.getChildFile ("Missing.preset"), "Preset File Not Found", "The preset file could not be found.",
          "File: " + t.presetFolder.getChildFile ("Missing.preset").getFullPathName() },
        { juce::File(), "Preset File Not Found", "The preset file could not be found.", "File: " },
        { folder, "Preset File Not Found", "The preset file could not be found.", "File: " + folder.getFullPathName() },
        { fifo, "Preset File Not Found", "The preset file could not be found.", "File: " + fifo.getFullPathName() },
        { t.write ("Broken.preset", "<PluginState PluginName=\"Vyr\"><Parameter"), "Invalid Preset File",
          "The preset file could not be parsed. It may be corrupted.", "File: Broken.preset" },
        { huge, "Invalid Preset File", "The preset file could not be parsed. It may be corrupted.", "File: Huge.preset" },
        { t.write ("Deep.preset", deeplyNestedXml ("PluginState", "PluginName=\"Vyr\"")), "Invalid Preset File",
          "The preset file could not be parsed. It may be corrupted.", "File: Deep.preset" },
        { t.write ("Empty.preset", ""), "Invalid Preset File",
          "The preset file could not be parsed. It may be corrupted.", "File: Empty.preset" },
        { t.write ("Root.preset", presetXml (body, good, "Settings")), "Incompatible Preset Format",
          "Root.preset\n\nThis file is not a valid preset for this plugin.", "Expected format: PluginState\nFound: Settings" },
        { t.write ("Anon.preset", presetXml (body, "PresetName=\"P\" PluginName=\"\"")), "Incompatible Preset",
          "Anon.preset\n\nThis preset file is missing plugin identification and cannot be loaded.", "" },
        { t.write ("NoName.preset", presetXml (body, "PresetName=\"P\"")), "Incompatible Preset",
          "NoName.preset\n\nThis preset file is missing plugin identification and cannot be loaded.", "" },
        { t.write ("Other.preset", presetXml (body, "PluginName=\"vyr\"")), "Incompatible Preset",
          "Other.preset\n\nThis preset was created for a different plugin and cannot be loaded.", "Expected: Vyr\nFound: vyr" },
        { t.write ("Newer.preset", presetXml (body, "PluginName=\"Vyr\" PluginVersion=\"1.1.10\"")), "Incompatible Preset Version",
          "Newer.preset\n\nThis preset was created with a newer version of the plugin and may not load correctly.",
          "Preset version: 1.1.10\nCurrent version: 1.1.2" },
    };

    // A current preset set before the loop; every refusal must leave this pair, the callbacks and
    // the undo history alone.
    const auto current = t.presetFolder.getChildFile ("Current.preset");
    t.manager.setCurrentPreset ("Current", current);
    Counters counters;
    counters.attach (t.manager);
    juce::UndoManager undo;
    // With an undo manager set, a refused load must still record no transaction.
    t.manager.setUndoManager (&undo);
    const auto before = t.processor.values();

    for (const auto& c : cases)
    {
        // One manager serves every case, so a change left by any refusal shows in the checks after
        // the loop.
        const auto result = t.manager.loadPreset (c.file);
        EXPECT_FALSE (result.success) << c.file.getFileName();
        EXPECT_EQ (result.title, c.title) << c.file.getFileName();
        EXPECT_EQ (result.message, c.message) << c.file.getFileName();
        EXPECT_EQ (result.details, c.details) << c.file.getFileName();
    }

    EXPECT_EQ (t.processor.values(), before);
    EXPECT_EQ (t.manager.getCurrentPresetName(), "Current");
    EXPECT_EQ (t.manager.getCurrentPresetFile(), current);
    // No restore ever began: each refusal is decided before values are touched.
    EXPECT_EQ (t.processor.restoresBegun, 0);
    EXPECT_EQ (counters.presetLoaded + counters.currentChanged + counters.undoRecorded, 0);
    EXPECT_FALSE (undo.canUndo());
}

TEST (PresetManager, RefusedPastesReportExactTexts)
{
    PresetFixture t;
    const auto body = parameter ("gain", "12");

    struct Case { juce::String text; const char* title; const char* message; const char* details; };
    // Paste texts carry no file name, speak of "data", and empty text has its own title.
    const Case cases[] = {
        { "", "Empty Clipboard", "The clipboard is empty or does not contain valid preset data.", "" },
        { "just some words", "Invalid Preset Data", "The clipboard does not contain valid preset XML data.",
          "Could not parse XML from clipboard" },
        { deeplyNestedXml ("PluginState", "PluginName=\"Vyr\""), "Invalid Preset Data",
          "The clipboard does not contain valid preset XML data.", "Could not parse XML from clipboard" },
        { presetXml (body, "PluginName=\"Vyr\"", "Theme"), "Incompatible Preset Format",
          "This data is not a valid preset for this plugin.", "Expected format: PluginState\nFound: Theme" },
        { presetXml (body, "PresetName=\"P\""), "Incompatible Preset",
          "This preset data is missing plugin identification and cannot be loaded.", "" },
        { presetXml (body, "PluginName=\"Other\""), "Incompatible Preset",
          "This preset was created for a different plugin and cannot be loaded.", "Expected: Vyr\nFound: Other" },
        { presetXml (body, "PluginName=\"Vyr\" PluginVersion=\"2.0.0\""), "Incompatible Preset Version",
          "This preset was created with a newer version of the plugin and may not load correctly.",
          "Preset version: 2.0.0\nCurrent version: 1.1.2" },
    };

    const auto before = t.processor.values();

    for (const auto& c : cases)
    {
        const auto result = t.manager.loadPresetFromXmlText (c.text);
        EXPECT_FALSE (result.success) << c.text;
        EXPECT_EQ (result.title, c.title) << c.text;
        EXPECT_EQ (result.message, c.message) << c.text;
        EXPECT_EQ (result.details, c.details) << c.text;
    }

    EXPECT_EQ (t.processor.values(), before);
    // No refused paste renamed the current preset.
    EXPECT_EQ (t.manager.getCurrentPresetName(), "Default");
}

TEST (PresetManager, VersionsAreComparedByNumericTokens)
{
    struct Case { const char* preset; const char* current; bool compatible; };
    const Case cases[] = {
        { "2.0.0", "1.1.2", false },   { "1.1.10", "1.1.2", false }, { "1.0.9", "1.1.2", true },
        { "1.1.2.5", "1.1.2", true },  { "1.1.2", "1.1.2", true },   { "1.1", "1.1.2", true },
        { " 1.2b.0", "1.1.2", false }, { "v2.0", "1.1.2", true },    { "-1.9", "1.1.2", true },
        { "99999999999999.0", "1.0", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetManager::isVersionCompatible (c.preset, c.current), c.compatible) << c.preset;

    // Loads: no version at all is accepted, an older one too.
    PresetFixture t;
    // A missing or empty PluginVersion loads, as does an older one.
    for (const auto* attributes : { "PluginName=\"Vyr\"", "PluginName=\"Vyr\" PluginVersion=\"\"", "PluginName=\"Vyr\" PluginVersion=\"1.0.9\"" })
        EXPECT_TRUE (t.manager.loadPresetFromXmlText (presetXml (parameter ("gain", "1"), attributes)).success) << attributes;
}

TEST (PresetManager, LoadAppliesKnownValuesAndSkipsTheRest)
{
    PresetFixture t;
    // The remap turns an old ID found in a file into a current parameter ID before the lookup.
    t.manager.parameterIDRemap["oldDrive"] = "drive";
    *t.processor.tone = 0.4f;
    *t.processor.excluded = 2;

    // Tone and excluded were set beforehand so the checks can show which entries left them
    // unchanged.
    const auto result = t.manager.loadPreset (t.write ("Mixed.preset", presetXml (
        parameter ("oldDrive", "0.25")          // remapped
        + parameter ("mix", "0.8")              // found as "h:mix"
        + parameter ("mode", "1")               // choice index
        + parameter ("steps", "9")              // integer value
        + parameter ("on", "0")                 // boolean
        + parameter ("gain", "not a number")    // reads as 0
        + parameter ("oversampling", "1")       // excluded
        + parameter ("other", "1")              // unsupported
        + parameter ("nowhere", "1")            // no such parameter
        + "<parameter id=\"tone\" value=\"1\"/>" // element name differs in case
    )));

    ASSERT_TRUE (result.success);
    EXPECT_FLOAT_EQ (t.processor.drive->get(), 0.25f);
    EXPECT_FLOAT_EQ (t.processor.mix->get(), 0.8f);
    EXPECT_EQ (t.processor.mode->getIndex(), 1);
    EXPECT_EQ (t.processor.steps->get(), 9);
    EXPECT_FALSE (t.processor.enabled->get());
    EXPECT_FLOAT_EQ (t.processor.gain->get(), 0.0f);
    EXPECT_EQ (t.processor.excluded->getIndex(), 2);
    // "other" is unsupported, so its value stays where it was.
    EXPECT_FLOAT_EQ (t.processor.other->getValue(), 0.25f);
    EXPECT_FLOAT_EQ (t.processor.tone->get(), 0.4f);

    // Out-of-range values are clamped; values that are no finite number are skipped.
    struct Case { const char* text; float expected; };
    // Gain clamps to -20..20; a value that is no finite number is skipped and leaves gain as the
    // previous case set it, so "nan" expects -20 only because "-1e9" runs before it.
    const Case cases[] = { { "35", 20.0f }, { "-1e9", -20.0f }, { "nan", -20.0f }, { "inf", -20.0f }, { "1e999", -20.0f },
                           { "1e2147483648", -20.0f } }; // infinite, though JUCE's own reading overflows to 0
    for (const auto& c : cases)
    {
        ASSERT_TRUE (t.manager.loadPresetFromXmlText (presetXml (parameter ("gain", c.text))).success);
        EXPECT_FLOAT_EQ (t.processor.gain->get(), c.expected) << c.text;
    }

    // applyParameterValue is static: false when the ID names no supported parameter, true once it
    // sets one.
    EXPECT_FALSE (PresetManager::applyParameterValue (t.processor, "other", "1"));
    EXPECT_FALSE (PresetManager::applyParameterValue (t.processor, "nowhere", "1"));
    EXPECT_TRUE (PresetManager::applyParameterValue (t.processor, "gain", "5"));
}

TEST (PresetManager, TextBesideTheParametersIsIgnored)
{
    // A tree holds no text: hand-edited words or a CDATA section between the parameters are
    // dropped before the document becomes a tree, in files and pastes alike.
    PresetFixture t;
    // The words and the CDATA section sit as siblings of the Parameter elements.
    const auto text = presetXml ("stray words" + parameter ("drive", "0.3") + "<![CDATA[more]]>" + parameter ("mix", "0.6"));

    ASSERT_TRUE (t.manager.loadPreset (t.write ("Text.preset", text)).success);
    EXPECT_FLOAT_EQ (t.processor.drive->get(), 0.3f);
    EXPECT_FLOAT_EQ (t.processor.mix->get(), 0.6f);

    // Only drive's "0.3" is replaced; mix keeps 0.6.
    ASSERT_TRUE (t.manager.loadPresetFromXmlText (text.replace ("0.3", "0.2")).success);
    EXPECT_FLOAT_EQ (t.processor.drive->get(), 0.2f);
}

TEST (PresetManager, NamesOfLoadedAndPastedPresets)
{
    PresetFixture t;
    Counters counters;
    counters.attach (t.manager);

    // Without a PresetName the file name without extension names the preset, spaces kept and the
    // sub-folder ignored.
    const auto unnamed = t.write ("Sub/Unnamed One.preset", presetXml ({}, "PluginName=\"Vyr\""));
    ASSERT_TRUE (t.manager.loadPreset (unnamed).success);
    EXPECT_EQ (t.manager.getCurrentPresetName(), "Unnamed One");
    EXPECT_EQ (t.manager.getCurrentPresetFile(), unnamed);

    // A paste without a PresetName is named "Pasted Preset" and names no file.
    ASSERT_TRUE (t.manager.loadPresetFromXmlText (presetXml ({}, "PluginName=\"Vyr\"")).success);
    EXPECT_EQ (t.manager.getCurrentPresetName(), "Pasted Preset");
    EXPECT_EQ (t.manager.getCurrentPresetFile(), juce::File());

    // An empty PresetName gives "Default", not the file name, and with that name current the
    // clipboard text is named "Clipboard Preset".
    const auto emptyName = t.write ("Blank.preset", presetXml ({}, "PresetName=\"\" PluginName=\"Vyr\""));
    ASSERT_TRUE (t.manager.loadPreset (emptyName).success);
    EXPECT_EQ (t.manager.getCurrentPresetName(), "Default");
    EXPECT_TRUE (t.manager.getPresetAsXmlText().contains ("PresetName=\"Clipboard Preset\""));

    // Each of the three loads fires onPresetLoaded; onCurrentPresetChanged stays silent on a
    // direct load.
    EXPECT_EQ (counters.presetLoaded, 3);
    EXPECT_EQ (counters.currentChanged, 0);
    EXPECT_EQ (counters.undoRecorded, 0); // no undo manager
    EXPECT_EQ (t.processor.restoresBegun, 3);
    EXPECT_EQ (t.processor.restoresEnded, 3);
}

TEST (PresetManager, ExternalEntitiesInAPresetAreNotResolved)
{
    // A parameter entity naming another file would pull that file's text into the preset.
    PresetFixture t;
    // A file whose text must not turn up in the preset name.
    const auto secret = t.root.getChildFile ("secret.txt");
    ASSERT_TRUE (secret.replaceWithText ("hunter2"));

    const auto file = t.write ("Entity.preset",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE PluginState [ <!ENTITY % ext SYSTEM \"" + secret.getFullPathName()
        + "\"> <!ENTITY leak %ext; > ]>\n<PluginState PresetName=\"&leak;\" PluginName=\"Vyr\"></PluginState>");

    // The result is not checked: a refusal and a load that leaves the entity unresolved both pass.
    t.manager.loadPreset (file);
    EXPECT_FALSE (t.manager.getCurrentPresetName().contains ("hunter2")) << t.manager.getCurrentPresetName();
}

TEST (PresetManager, SaveFailuresLeaveTheCurrentPresetAlone)
{
    PresetFixture t;
    const auto blocker = t.root.getChildFile ("NotAFolder");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    t.presetFolder.getChildFile ("Taken.preset").createDirectory();

    // A plain file where a folder must go, a directory where the file must go, and an empty File:
    // each save must return false.
    for (const auto& file : { blocker.getChildFile ("A.preset"), t.presetFolder.getChildFile ("Taken.preset"), juce::File() })
        EXPECT_FALSE (t.manager.savePresetToFile (file, "A")) << file.getFullPathName();

    EXPECT_EQ (t.manager.getCurrentPresetName(), "Default");
    EXPECT_EQ (t.manager.getCurrentPresetFile(), juce::File());

    // Saving into a folder that does not exist yet creates it.
    EXPECT_TRUE (t.manager.savePreset (t.presetFolder.getChildFile ("New/Deeper/B.preset")));
}

// A full disk, a used-up quota or a network file system that stops taking data: the save is a
// failure and the preset on disk stays as it was, with no temporary file left beside it.
TEST (PresetManager, ASaveCutShortFailsAndKeepsTheOldFile)
{
    PresetFixture t;
    const auto warm = t.presetFolder.getChildFile ("Warm.preset");
    ASSERT_TRUE (t.manager.savePreset (warm));
    const auto before = warm.loadFileAsString();
    *t.processor.gain = 12.0f;
    {
        // Caps how large a written file may grow while in scope; the full document is longer, so
        // both saves run short.
        FileSizeLimit limit (200);
        // Checked so the test fails openly if the cap could not be set.
        ASSERT_TRUE (limit.isActive());
        EXPECT_FALSE (t.manager.savePreset (warm));
        EXPECT_FALSE (t.manager.savePreset (t.presetFolder.getChildFile ("New.preset")));
    }
    EXPECT_EQ (warm.loadFileAsString(), before);
    // Exactly one entry, Warm.preset: neither a partial New.preset nor any temporary file may
    // remain.
    EXPECT_EQ (t.presetFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << "a stump or temporary file was left";
    // The current file is still the one the first save set.
    EXPECT_EQ (t.manager.getCurrentPresetFile(), warm);
}

// A write-protected preset is not replaced; a preset that links into the user's library is
// written there, and stays a link.
TEST (PresetManager, ProtectedPresetsAreRefusedAndLinkedOnesWrittenThrough)
{
    PresetFixture t;
    const auto locked = t.presetFolder.getChildFile ("Locked.preset");
    ASSERT_TRUE (t.manager.savePreset (locked));
    // Read-only for everyone; renaming a new file over it would still succeed in a writable
    // folder, so the mode bits are checked afterwards too.
    ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0444), 0);
    const auto lockedBefore = locked.loadFileAsString();

    const auto library = t.root.getChildFile ("Library/Lead.preset");
    library.getParentDirectory().createDirectory();
    ASSERT_TRUE (library.replaceWithText ("<PluginState PresetName=\"Lead\" PluginName=\"Vyr\"/>"));
    const auto link = t.presetFolder.getChildFile ("Lead.preset");
    // A preset in the folder that is a link to a file outside it.
    std::filesystem::create_symlink (library.getFullPathName().toStdString(), link.getFullPathName().toStdString());

    *t.processor.gain = 7.5f;
    EXPECT_FALSE (t.manager.savePreset (locked));
    EXPECT_EQ (locked.loadFileAsString(), lockedBefore);
    struct stat info {};
    ASSERT_EQ (::stat (locked.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 07777, 0444u);

    EXPECT_TRUE (t.manager.savePreset (link));
    // Still a link after the save: the target was written, not the link replaced by a regular
    // file.
    EXPECT_TRUE (std::filesystem::is_symlink (link.getFullPathName().toStdString()));
    EXPECT_TRUE (library.loadFileAsString().contains ("value=\"7.5\"")) << library.loadFileAsString();
    // The current file is the link's path, not its target.
    EXPECT_EQ (t.manager.getCurrentPresetFile(), link);
}

TEST (PresetManager, DefaultPresetLoadsWhenPresent)
{
    PresetFixture t;
    const auto before = t.processor.values();
    // With no Default.preset the call succeeds with an empty title and never starts a restore.
    const auto missing = t.manager.loadDefaultPreset();
    EXPECT_TRUE (missing.success);
    EXPECT_TRUE (missing.title.isEmpty());
    EXPECT_EQ (t.processor.values(), before);
    EXPECT_EQ (t.processor.restoresBegun, 0);

    const auto file = t.write ("Default.preset", presetXml (parameter ("gain", "6"), "PresetName=\"Start\" PluginName=\"Vyr\""));
    EXPECT_TRUE (t.manager.loadDefaultPreset().success);
    EXPECT_FLOAT_EQ (t.processor.gain->get(), 6.0f);
    // The PresetName "Start" wins over the file name.
    EXPECT_EQ (t.manager.getCurrentPreset(), std::make_pair (juce::String ("Start"), file));

    t.write ("Default.preset", presetXml ({}, "PluginName=\"Other\""));
    // Refusals come back with the same titles as loadPreset gives.
    EXPECT_EQ (t.manager.loadDefaultPreset().title, "Incompatible Preset");
}

//==============================================================================
TEST (PresetManager, UndoAndRedoOfALoadRestoreValuesNameAndFile)
{
    PresetFixture t;
    juce::UndoManager undo;
    t.manager.setUndoManager (&undo);
    Counters counters;
    counters.attach (t.manager);
    // Like the processor's auto-gain reset: a change the load itself makes to an excluded parameter.
    t.manager.onPresetLoaded = [&] { ++counters.presetLoaded; *t.processor.excluded = 0; };

    const auto start = t.presetFolder.getChildFile ("Start.preset");
    t.manager.setCurrentPreset ("Start", start);
    *t.processor.excluded = 1;
    *t.processor.tone = 0.2f;
    // Excluded at 1 and tone at 0.2, neither present in preset A; undo must bring both back.
    const auto before = t.processor.values();

    const auto a = t.write ("A.preset", presetXml (parameter ("gain", "9") + parameter ("mode", "0"), "PresetName=\"A\" PluginName=\"Vyr\""));
    ASSERT_TRUE (t.manager.loadPreset (a).success);
    const auto afterA = t.processor.values();
    // One transaction per successful load, described "Load Preset".
    EXPECT_EQ (counters.undoRecorded, 1);
    EXPECT_EQ (undo.getUndoDescription(), "Load Preset");
    // Counts reset so that only what undo fires is seen.
    counters = {};

    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (t.processor.values(), before); // the excluded and the untouched parameters included
    EXPECT_EQ (t.manager.getCurrentPreset(), std::make_pair (juce::String ("Start"), start));
    // Undo fires onCurrentPresetChanged once and not onPresetLoaded.
    EXPECT_EQ (counters.currentChanged, 1);
    EXPECT_EQ (counters.presetLoaded, 0);

    ASSERT_TRUE (undo.redo());
    // Redo reproduces the state after A, including the excluded value the callback left.
    EXPECT_EQ (t.processor.values(), afterA);
    EXPECT_EQ (t.manager.getCurrentPreset(), std::make_pair (juce::String ("A"), a));

    // A paste, then a second load of the same file: two more transactions, undone one at a time.
    ASSERT_TRUE (t.manager.loadPresetFromXmlText (presetXml (parameter ("gain", "-4"), "PresetName=\"Pasted\" PluginName=\"Vyr\"")).success);
    // A paste is its own transaction, described "Paste Preset".
    EXPECT_EQ (undo.getUndoDescription(), "Paste Preset");
    const auto afterPaste = t.processor.values();
    // Loading the same file again still records a separate transaction, undone on its own below.
    ASSERT_TRUE (t.manager.loadPreset (a).success);

    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (t.processor.values(), afterPaste);
    // Undoing the second load returns to the pasted name with no file.
    EXPECT_EQ (t.manager.getCurrentPreset(), std::make_pair (juce::String ("Pasted"), juce::File()));
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (t.processor.values(), afterA);
    EXPECT_EQ (t.manager.getCurrentPresetFile(), a);
    ASSERT_TRUE (undo.redo());
    // Redoing it sets the file back to empty and gain to -4.
    EXPECT_EQ (t.manager.getCurrentPresetFile(), juce::File());
    EXPECT_FLOAT_EQ (t.processor.gain->get(), -4.0f);
}

TEST (PresetManager, UndoLeavesTheCustomStateAsTheLoadSetIt)
{
    PresetFixture t;
    juce::UndoManager undo;
    t.manager.setUndoManager (&undo);
    t.processor.layout = juce::ValueTree ("NodeLayout").setProperty ("v", 1, nullptr);
    ASSERT_TRUE (t.manager.loadPresetFromXmlText (presetXml ("<CustomData><NodeLayout v=\"2\"/></CustomData>", "PluginName=\"Vyr\"")).success);
    ASSERT_TRUE (undo.undo());
    // Custom state is not part of the transaction: after undo the layout keeps the pasted v of 2.
    EXPECT_EQ ((int) t.processor.layout["v"], 2);
}

//==============================================================================
namespace
{
    // Names in the order std::filesystem lists them, so the test assumes no sorting; with
    // directories false only ".preset" files count, hidden ones included.
    std::vector<std::string> listingOrder (const juce::File& folder, bool directories)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator (folder.getFullPathName().toStdString()))
            if (entry.is_directory() == directories && (directories || entry.path().extension() == ".preset"))
                names.push_back (entry.path().filename().string());
        return names;
    }

    // Preset file names of one node, in the node's order.
    std::vector<std::string> namesOf (const PresetFolder& node)
    {
        std::vector<std::string> names;
        for (const auto& f : node.presets)
            names.push_back (f.getFileName().toStdString());
        return names;
    }
}

TEST (PresetManager, ScanListsTheTreeInListingOrderAndDropsEmptyFolders)
{
    PresetFixture t;
    // Default.preset and a dot-named preset are written too; the expected listing includes them,
    // so the scan must keep them.
    for (const auto* name : { "zeta.preset", "Alpha.preset", ".hidden.preset", "mid.preset", "Default.preset" })
        t.write (name, "x");
    t.write ("notes.txt", "x");
    // Empty holds only a text file, deeper down, so it counts as empty and is dropped along with
    // Bare.
    t.write ("Empty/Deeper/readme.txt", "x");
    t.presetFolder.getChildFile ("Bare").createDirectory();
    // Chain holds no preset itself but stays because Link holds one.
    t.write ("Chain/Link/Deep.preset", "x");
    t.write (".Hidden Bank/One.preset", "x");
    t.write ("Bank/b.preset", "x");
    t.write ("Bank/a.preset", "x");

    const auto root = t.manager.scanPresets();
    EXPECT_TRUE (root.name.isEmpty());
    EXPECT_EQ (namesOf (root), listingOrder (t.presetFolder, false));

    std::vector<std::string> expectedFolders;
    // Folder order comes from the same listing, with the two empty folders removed; the dot-named
    // bank stays.
    for (const auto& name : listingOrder (t.presetFolder, true))
        if (name != "Empty" && name != "Bare")
            expectedFolders.push_back (name);

    std::vector<std::string> folders;
    for (const auto& sub : root.subfolders)
        folders.push_back (sub.name.toStdString());
    ASSERT_EQ (folders, expectedFolders);

    for (const auto& sub : root.subfolders)
    {
        if (sub.name == "Chain")
        {
            ASSERT_EQ (sub.subfolders.size(), 1u);
            EXPECT_TRUE (sub.presets.isEmpty());
            EXPECT_EQ (sub.subfolders[0].name, "Link");
            EXPECT_EQ (namesOf (sub.subfolders[0]), std::vector<std::string> { "Deep.preset" });
        }
        if (sub.name == "Bank")
        {
            EXPECT_EQ (namesOf (sub), listingOrder (t.presetFolder.getChildFile ("Bank"), false));
        }
    }

    // A folder that holds only an empty sub-folder scans to a root without sub-folders.
    TempFolder other;
    // A second manager on the same processor with a new folder, which its construction creates
    // before Empty is added.
    PresetManager bare (t.processor, other.root.getChildFile ("Presets"), "Vyr", "1.1.2");
    other.root.getChildFile ("Presets/Empty").createDirectory();
    const auto bareRoot = bare.scanPresets();
    EXPECT_TRUE (bareRoot.presets.isEmpty());
    EXPECT_TRUE (bareRoot.subfolders.empty());
}

TEST (PresetManager, ScanEndsOnADirectoryLinkLoop)
{
    PresetFixture t;
    t.write ("Bank/Inner/One.preset", "x");
    // Links back to an ancestor and to the root itself.
    std::filesystem::create_directory_symlink (t.presetFolder.getChildFile ("Bank").getFullPathName().toStdString(),
                                               t.presetFolder.getChildFile ("Bank/Inner/Up").getFullPathName().toStdString());
    // Bank/Inner/Up leads back to Bank and Bank/Root to the preset folder itself; the checks below
    // expect both left out and the scan to finish.
    std::filesystem::create_directory_symlink (t.presetFolder.getFullPathName().toStdString(),
                                               t.presetFolder.getChildFile ("Bank/Root").getFullPathName().toStdString());

    const auto root = t.manager.scanPresets();
    ASSERT_EQ (root.subfolders.size(), 1u);
    const auto& bank = root.subfolders[0];
    ASSERT_EQ (bank.subfolders.size(), 1u);
    EXPECT_EQ (bank.subfolders[0].name, "Inner");
    EXPECT_EQ (namesOf (bank.subfolders[0]), std::vector<std::string> { "One.preset" });
    EXPECT_TRUE (bank.subfolders[0].subfolders.empty());
}

TEST (PresetManager, CurrentPresetPairStaysConsistentAcrossThreads)
{
    PresetFixture t;
    // The files need not exist; only the pairing of name and file matters.
    const juce::File fileA ("/presets/A.preset"), fileB ("/presets/B.preset");
    std::atomic<bool> done { false };
    std::atomic<int> mismatches { 0 };

    // Reads the pair without pause while the main thread alternates it; a torn read would pair "A"
    // with fileB or "B" with fileA.
    std::thread reader ([&] {
        while (! done)
        {
            const auto [name, file] = t.manager.getCurrentPreset();
            if ((name == "A" && file != fileA) || (name == "B" && file != fileB))
                ++mismatches;
        }
    });

    for (int i = 0; i < 20000; ++i)
        t.manager.setCurrentPreset (i % 2 == 0 ? "A" : "B", i % 2 == 0 ? fileA : fileB);

    // Set only after all writes, and the reader is joined before the count is read.
    done = true;
    reader.join();
    EXPECT_EQ (mismatches.load(), 0);
}
