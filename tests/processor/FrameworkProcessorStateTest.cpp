// The processor's state: its blob, restores of everything it names, the custom state, the
// restore bracket, and a round trip through the built Vyr.vst3.

#include "processor/CustomDSPStateTree.h"
#include "processor/CustomStateDSP.h"
#include "processor/FrameworkProcessor.h"
#include "processor/StateBlob.h"
#include "dsp-engine/LUFSAutoGainAdvancedDSP.h"
#include "support/MessagePump.h"
#include "support/BlobBuilder.h"
#include "support/DeepXml.h"
#include "support/ReturnsWithin.h"
#include "support/TempHome.h"
#include "support/TestUnits.h"
#include "support/VST3TestHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{
    /** A version-6 blob as read by the test itself, independently of the plug-in's reader. */
    struct ParsedBlob
    {
        // The parser reads whatever version number is stored here, but it always reads the rest in
        // the version-6 layout.
        int version = 0;
        std::vector<std::pair<juce::String, float>> floats;
        std::vector<std::pair<juce::String, int>> choices, ints;
        juce::String xml, presetName, presetPath;
        float zoom = 0.0f;
    };

    // The version-6 layout is: an int version, an int count of (string ID, float) pairs, then two
    // counted sections of (string ID, int) for choices and then ints, then the custom-state XML,
    // the preset name, the preset path and a float zoom. Nothing after the zoom is read.
    ParsedBlob parseVersion6 (const juce::MemoryBlock& block)
    {
        juce::MemoryInputStream in (block, false);
        ParsedBlob blob;
        blob.version = in.readInt();
        for (int i = in.readInt(); i > 0; --i)
        {
            auto id = in.readString();
            blob.floats.emplace_back (id, in.readFloat());
        }
        // The choices section comes before the ints section, and both have the same shape, so one
        // loop fills each in turn.
        for (auto* section : { &blob.choices, &blob.ints })
            for (int i = in.readInt(); i > 0; --i)
            {
                auto id = in.readString();
                section->emplace_back (id, in.readInt());
            }
        blob.xml = in.readString();
        blob.presetName = in.readString();
        blob.presetPath = in.readString();
        blob.zoom = in.readFloat();
        return blob;
    }

    juce::MemoryBlock saveState (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    // Hands the BlobBuilder's bytes straight to setStateInformation, so the tests can feed
    // hand-built or truncated blobs.
    void restoreState (juce::AudioProcessor& processor, const BlobBuilder& blob)
    {
        processor.setStateInformation (blob.data(), blob.size());
    }

    /** Every parameter to a new random normalised value. */
    void randomise (juce::AudioProcessor& processor, juce::Random& random)
    {
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());
    }

    std::vector<float> normalisedValues (juce::AudioProcessor& processor)
    {
        std::vector<float> values;
        for (auto* parameter : processor.getParameters())
            values.push_back (parameter->getValue());
        return values;
    }

    // The tolerance is in normalised units, since both vectors come from getValue().
    void expectSameValues (const std::vector<float>& actual, const std::vector<float>& expected)
    {
        ASSERT_EQ (actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR (actual[i], expected[i], 1e-6f) << "parameter " << i;
    }

    // Writes only "<Preset/>" so that a file exists under the temporary root's Presets folder; its
    // contents are not a loadable preset.
    juce::File makePresetFile (const TempHome& home, const juce::String& fileName)
    {
        auto file = home.root.getChildFile ("Presets").getChildFile (fileName);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<Preset/>");
        return file;
    }

    /** A version-6 blob naming no parameter, with the given tail. */
    BlobBuilder extrasOnly (const std::string& xml, const std::string& name, const std::string& path, float zoom)
    {
        // Version 6 followed by three zero counts (floats, choices, ints), then the tail, so that
        // no parameter is touched.
        return BlobBuilder().i32 (6).i32 (0).i32 (0).i32 (0).str (xml).str (name).str (path).f32 (zoom);
    }

    // Runs the message loop for 50 ms so that messages posted earlier get the chance to run.
    void pumpMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (50); }

    /** A unit that keeps state of its own beyond its controls. */
    struct StatefulUnit : TestGainUnit, CustomStateDSP
    {
        juce::String memory;
        void saveState (juce::ValueTree& state) override { state.setProperty ("memory", memory, nullptr); }
        void restoreState (const juce::ValueTree& state) override { memory = state["memory"].toString(); }
    };
}

TEST (FrameworkProcessorState, BlobNamesEveryParameterInProcessorOrderWithTheSettingsZoom)
{
    TempHome home;
    home.settingsFolder().createDirectory();
    // The settings file sets defaultZoom to 1.5, which the fresh processor's blob is expected to
    // carry as its zoom.
    home.settingsFolder().getChildFile ("settings.xml")
        .replaceWithText (R"(<GlobalSettings pluginName="Vyr"><General defaultZoom="1.5"/></GlobalSettings>)");

    FrameworkProcessor processor;
    const auto blob = parseVersion6 (saveState (processor));

    std::vector<std::pair<juce::String, float>> floats;
    std::vector<std::pair<juce::String, int>> choices;
    // Builds the expected sections in getParameters() order; a parameter that is neither float nor
    // choice appears in neither list.
    for (auto* parameter : processor.getParameters())
    {
        if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (parameter))
            floats.emplace_back (f->paramID, f->get());
        if (auto* c = dynamic_cast<juce::AudioParameterChoice*> (parameter))
            choices.emplace_back (c->paramID, c->getIndex());
    }

    EXPECT_EQ (blob.version, 6);
    EXPECT_GT (floats.size(), 2u);
    // The IDs, their order and the float values must all match exactly.
    EXPECT_EQ (blob.floats, floats);
    EXPECT_EQ (blob.choices, choices);
    // Exactly three choice parameters, with oversampling first.
    ASSERT_EQ (choices.size(), 3u);
    EXPECT_EQ (choices.front().first, "oversampling");
    EXPECT_TRUE (blob.ints.empty());
    EXPECT_EQ (blob.xml, "");           // a single zero byte: the product's units keep no own state
    EXPECT_EQ (blob.presetName, "Default");
    EXPECT_EQ (blob.presetPath, "");
    // Zoom comes from the settings because nothing has set it on this processor yet.
    EXPECT_EQ (blob.zoom, 1.5f);

    // A zoom set on the processor replaces the settings zoom in the next save.
    processor.setEditorZoom (2.25f);
    EXPECT_EQ (parseVersion6 (saveState (processor)).zoom, 2.25f);
}

TEST (FrameworkProcessorState, RestoresEverySavedValueAfterEverythingChanged)
{
    TempHome home;
    juce::Random random (1234);
    // A fixed seed makes both randomisations repeatable.
    FrameworkProcessor processor;

    randomise (processor, random);
    processor.setNodeLayout (juce::ValueTree ("NodeLayout", { { "order", "b,a" } }));
    processor.getPresetManager()->setCurrentPreset ("Warm Tape", makePresetFile (home, "Warm Tape.preset"));
    processor.setEditorZoom (1.75f);
    const auto savedValues = normalisedValues (processor);
    // The saved state has all four kinds changed: parameters, layout, preset and zoom.
    const auto saved = saveState (processor);

    // Each of the four is changed again, so the restore has to overwrite every one of them.
    randomise (processor, random);
    processor.setNodeLayout (juce::ValueTree ("NodeLayout", { { "order", "a,b" } }));
    processor.getPresetManager()->setCurrentPreset ("Other", makePresetFile (home, "Other.preset"));
    processor.setEditorZoom (0.8f);

    processor.setStateInformation (saved.getData(), (int) saved.getSize());

    expectSameValues (normalisedValues (processor), savedValues);
    EXPECT_EQ (processor.getNodeLayout()["order"].toString(), "b,a");
    EXPECT_EQ (processor.getPresetManager()->getCurrentPresetName(), "Warm Tape");
    EXPECT_EQ (processor.getPresetManager()->getCurrentPresetFile(), home.root.getChildFile ("Presets/Warm Tape.preset"));
    EXPECT_EQ (processor.getEditorZoom(), 1.75f);

    // The custom state is JUCE's default XML text: declaration, "\r\n" line ends.
    EXPECT_EQ (parseVersion6 (saveState (processor)).xml,
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<CustomDSPState>\r\n"
               "  <NodeLayout order=\"b,a\"/>\r\n</CustomDSPState>\r\n");
}

TEST (FrameworkProcessorState, RestoresZoomPresetAndCustomStateOnlyWhenUsable)
{
    TempHome home;
    const auto presetFile = makePresetFile (home, "Mine.preset");
    const auto upperCaseFile = makePresetFile (home, "LOUD.PRESET");
    const auto otherFile = makePresetFile (home, "notes.txt");
    const auto before = makePresetFile (home, "Before.preset");

    // Absolute path as a std::string, the form extrasOnly writes into the blob.
    const auto path = [] (const juce::File& f) { return f.getFullPathName().toStdString(); };
    const std::string layoutXml = "<CustomDSPState><NodeLayout a=\"1\"/></CustomDSPState>";

    // Every row uses extrasOnly, so parameters stay out of it; each row's expected fields describe
    // the state after restoring onto the baseline of layout a="0", preset "Before" and zoom 1.2.
    const struct Case
    {
        const char* name;
        BlobBuilder blob;
        juce::String layoutA;       // the "a" property of nodeLayout afterwards
        juce::String presetName;
        juce::File presetFile;
        // An unusable zoom leaves the baseline of 1.2; the zoom row shows that 0.25 falls below
        // the accepted range.
        float zoom;
    } cases[] = {
        { "all usable", extrasOnly (layoutXml, "Mine", path (presetFile), 3.0f), "1", "Mine", presetFile, 3.0f },
        { "zoom below range is ignored", extrasOnly ("", "Mine", path (presetFile), 0.25f), "0", "Mine", presetFile, 1.2f },
        { "extension matched without regard to case", extrasOnly ("", "Loud", path (upperCaseFile), 1.0f), "0", "Loud", upperCaseFile, 1.0f },
        { "a file that is no preset keeps only the name", extrasOnly ("", "Notes", path (otherFile), 1.0f), "0", "Notes", {}, 1.0f },
        { "a missing file keeps only the name", extrasOnly ("", "Gone", path (presetFile.getSiblingFile ("Gone.preset")), 1.0f), "0", "Gone", {}, 1.0f },
        { "a relative path keeps only the name", extrasOnly ("", "Rel", "Presets/Mine.preset", 1.0f), "0", "Rel", {}, 1.0f },
        { "a path through \"..\" keeps only the name",
          extrasOnly ("", "Up", path (presetFile.getParentDirectory()) + "/x/../Mine.preset", 1.0f), "0", "Up", {}, 1.0f },
        { "a path climbing above the root keeps only the name",
          extrasOnly ("", "Root", "/.." + path (presetFile), 1.0f), "0", "Root", {}, 1.0f },
        { "an empty name leaves the preset", extrasOnly ("", "", path (presetFile), 1.0f), "0", "Before", before, 1.0f },
        { "malformed XML leaves the custom state", extrasOnly ("<CustomDSPState><NodeLayout a=", "Mine", "", 1.0f), "0", "Mine", {}, 1.0f },
        { "XML nested past the parser's stack leaves the custom state",
          extrasOnly (deeplyNestedXml ("CustomDSPState").toStdString(), "Mine", "", 1.0f), "0", "Mine", {}, 1.0f },
        { "XML without a layout leaves it", extrasOnly ("<Other><DSPState dspName=\"nobody\"/></Other>", "Mine", "", 1.0f), "0", "Mine", {}, 1.0f },
        { "a DSPState naming no unit is ignored",
          extrasOnly ("<CustomDSPState><DSPState dspName=\"nobody\"/><NodeLayout a=\"1\"/></CustomDSPState>", "Mine", "", 1.0f),
          "1", "Mine", {}, 1.0f },
        { "a binary property as JUCE writes it is taken",
          extrasOnly ("<CustomDSPState><NodeLayout a=\"1\" base64:b=\"3.AAAA\"/></CustomDSPState>", "Mine", "", 1.0f), "1", "Mine", {}, 1.0f },
        // What JUCE's parser loops on, or decodes into an allocation the host cannot survive.
        { "a processing instruction before text leaves the custom state",
          extrasOnly ("<CustomDSPState><?x?>b<NodeLayout a=\"1\"/></CustomDSPState>", "Mine", "", 1.0f), "0", "Mine", {}, 1.0f },
        { "bytes read as '?' that form a processing instruction leave the custom state",
          extrasOnly ("<CustomDSPState><\xff x\xff>b<NodeLayout a=\"1\"/></CustomDSPState>", "Mine", "", 1.0f), "0", "Mine", {}, 1.0f },
        { "a negative base64 size leaves the custom state",
          extrasOnly ("<CustomDSPState><NodeLayout a=\"1\" base64:b=\"-1.\"/></CustomDSPState>", "Mine", "", 1.0f), "0", "Mine", {}, 1.0f },
        { "a base64 size beyond its data leaves the custom state",
          extrasOnly ("<CustomDSPState><NodeLayout a=\"1\" base64:b=\"100000000.AAAA\"/></CustomDSPState>", "Mine", "", 1.0f), "0", "Mine", {}, 1.0f },
    };

    // A fresh processor for each case keeps one case's restore from affecting the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FrameworkProcessor processor;
        // The baseline each row's expectations are measured against.
        processor.setNodeLayout (juce::ValueTree ("NodeLayout", { { "a", "0" } }));
        processor.getPresetManager()->setCurrentPreset ("Before", before);
        processor.setEditorZoom (1.2f);

        {
            // The restore runs inside a ReturnsWithin guard labelled with the case name, since
            // some rows are input that the comment above the table says JUCE's parser loops on.
            const ReturnsWithin guard (c.name);
            restoreState (processor, c.blob);
        }

        EXPECT_EQ (processor.getNodeLayout()["a"].toString(), c.layoutA);
        EXPECT_EQ (processor.getPresetManager()->getCurrentPresetName(), c.presetName);
        EXPECT_EQ (processor.getPresetManager()->getCurrentPresetFile(), c.presetFile);
        EXPECT_EQ (processor.getEditorZoom(), c.zoom);
    }
}

TEST (FrameworkProcessorState, OnlyVersion5And6RestoresSnapTheAutoGain)
{
    TempHome home;
    FrameworkProcessor processor;
    // Reaches into the graph's auto-gain engine to watch its snap flag directly.
    auto* graph = dynamic_cast<DSPGraphProcessor*> (processor.getDSPProcessor());
    ASSERT_NE (graph, nullptr);
    ASSERT_NE (graph->lufsAutoGainDSP, nullptr);
    auto& snap = graph->lufsAutoGainDSP->engine.snapGainRequested;

    // The four blobs are: a version-6 blob with an empty tail, version 5 with zero counts, version
    // 1 claiming 999 floats with no data behind the count, and the unknown version 9. Only the
    // first two are expected to snap.
    for (const auto& [blob, snaps] : { std::pair { extrasOnly ("", "", "", 1.0f), true },
                                       std::pair { BlobBuilder().i32 (5).i32 (0).i32 (0), true },
                                       std::pair { BlobBuilder().i32 (1).i32 (999), false },
                                       std::pair { BlobBuilder().i32 (9).i32 (0), false } })
    {
        // The flag is cleared before each row so every restore is judged on its own.
        snap.store (false);
        restoreState (processor, blob);
        // BlobBuilder writes the version first and little-endian, so bytes[0] holds the version
        // for these small numbers.
        EXPECT_EQ (snap.load(), snaps) << "version " << (int) blob.bytes[0];
    }
}

TEST (FrameworkProcessorState, RestoreCountStaysRaisedUntilTheRestoresMessagesHaveRun)
{
    TempHome home;
    FrameworkProcessor processor;
    // The restore bracket's counter; it is raised for each restore and lowered later.
    auto& count = processor.getParameterBridge().stateRestoreCount;

    // A parameter change during the restore posts a message, as editor code would.
    struct Poster : juce::AudioProcessorListener
    {
        // The counter read by each posted message when it runs, not when it is posted.
        std::atomic<int>& count;
        std::vector<int> seen;
        explicit Poster (std::atomic<int>& c) : count (c) {}
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
        {
            // The posted message runs later on the message thread, so it observes the count at
            // that time, not at the moment of the change.
            juce::MessageManager::callAsync ([this] { seen.push_back (count.load()); });
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    } poster (count);
    processor.addListener (&poster);

    auto* manualGain = processor.getManualGainParameter();
    // Version 6 with one float entry for the manual gain and nothing after its value.
    restoreState (processor, BlobBuilder().i32 (6).i32 (1).str (manualGain->paramID.toStdString()).f32 (5.0f));
    // The count is still 1 after the call returns, so the lowering happens later.
    EXPECT_EQ (count.load(), 1);

    // Failing restores are bracketed too: a null block, a negative size, an unknown version.
    processor.setStateInformation (nullptr, 12);
    const int junk = 77;
    processor.setStateInformation (&junk, -4);
    processor.setStateInformation (&junk, 4);
    EXPECT_EQ (count.load(), 4);

    // The count returning to 0 under pumping shows that every restore's lowering was posted and
    // has now run.
    EXPECT_TRUE (MessagePump::until ([&] { return count.load() == 0; }));
    ASSERT_FALSE (poster.seen.empty());
    EXPECT_EQ (poster.seen.front(), 4); // the restore's own message ran while it was still under way
    processor.removeListener (&poster);
}

TEST (FrameworkProcessorState, PresetFilesCarryTheCustomStateAndBracketTheirLoads)
{
    TempHome home;
    FrameworkProcessor processor;
    auto& presets = *processor.getPresetManager();
    const auto file = home.root.getChildFile ("Layout.preset");

    processor.setNodeLayout (juce::ValueTree ("NodeLayout", { { "order", "b,a" } }));
    // Saves the "b,a" layout into the preset file, then the live layout is changed so that only
    // the load can bring "b,a" back.
    ASSERT_TRUE (presets.savePresetToFile (file, "Layout"));
    processor.setNodeLayout (juce::ValueTree ("NodeLayout", { { "order", "a,b" } }));

    ASSERT_TRUE (presets.loadPreset (file).success);
    EXPECT_EQ (processor.getNodeLayout()["order"].toString(), "b,a");
    // Right after the load the count is 1, so a preset load is bracketed the same way a state
    // restore is, and is lowered through the message loop.
    EXPECT_EQ (processor.getParameterBridge().stateRestoreCount.load(), 1);
    EXPECT_TRUE (MessagePump::until ([&] { return processor.getParameterBridge().stateRestoreCount.load() == 0; }));
}

TEST (StateRestoreBracket, APendingEndNeverTouchesACountItWasDetachedFrom)
{
    std::atomic<int> count { 0 };
    {
        // Two begins raise the count to 2, and the first end lowers it to 1 only once messages
        // have run.
        StateRestoreBracket bracket (count);
        bracket.begin();
        bracket.begin();
        bracket.end();
        EXPECT_TRUE (MessagePump::until ([&] { return count.load() == 1; }));
        bracket.end(); // still pending when the owner goes away
    }
    // The second end was still pending when the bracket was destroyed; pumping now must leave the
    // count at 1.
    pumpMessages();
    EXPECT_EQ (count.load(), 1);
}

TEST (CustomDSPStateTree, SavesAndRestoresEachStatefulUnitByItsInstanceName)
{
    // The units are inserted as b then a, yet the save below writes a_stateful first, following
    // the map's key order.
    CustomDSPStateTree::DSPMap units;
    // reset() hands ownership to the map; the raw pointers are kept only to read memory
    // afterwards.
    auto* first = new StatefulUnit();
    auto* second = new StatefulUnit();
    units["b_stateful"].reset (second);
    units["a_stateful"].reset (first);
    // This plain unit has no CustomStateDSP, so save skips it and restore ignores its entry.
    units["c_plain"] = std::make_unique<TestGainUnit>();
    first->memory = "one";
    second->memory = "two";

    juce::ValueTree emptyLayout ("NodeLayout");
    juce::ValueTree saved ("CustomDSPState");
    CustomDSPStateTree::save (emptyLayout, &units, saved);

    ASSERT_EQ (saved.getNumChildren(), 2); // no layout child for an empty layout, no plain unit
    EXPECT_EQ (saved.getChild (0)["dspName"].toString(), "a_stateful");
    EXPECT_EQ (saved.getChild (0)["memory"].toString(), "one");
    EXPECT_EQ (saved.getChild (1)["dspName"].toString(), "b_stateful");

    // The restore input mixes a matching name, an unknown name, the plain unit, a layout placed in
    // the middle, and "a_statefu", which is a near miss of a real name.
    auto restored = juce::ValueTree::fromXml (R"(<CustomDSPState>
        <DSPState dspName="b_stateful" memory="new two"/>
        <DSPState dspName="missing" memory="x"/>
        <DSPState dspName="c_plain" memory="x"/>
        <NodeLayout slot="3"/>
        <DSPState dspName="a_statefu" memory="x"/>
      </CustomDSPState>)");
    juce::ValueTree layout ("NodeLayout");
    CustomDSPStateTree::restore (layout, &units, restored);

    // first keeps "one" because only an exact name match reaches a unit, and "a_statefu" is not
    // one.
    EXPECT_EQ (first->memory, "one");
    EXPECT_EQ (second->memory, "new two");
    // The layout is taken from the NodeLayout child wherever it sits among the children.
    EXPECT_EQ (layout["slot"].toString(), "3");

    juce::ValueTree again ("CustomDSPState");
    CustomDSPStateTree::save (layout, &units, again);
    // Three children now: the non-empty layout plus the two stateful units, and the layout comes
    // first.
    ASSERT_EQ (again.getNumChildren(), 3);
    EXPECT_TRUE (again.getChild (0).isEquivalentTo (restored.getChildWithName ("NodeLayout")));
}

TEST (FrameworkProcessorState, MutatedBlobsNeverCrashHangOrReachParametersAsNonFiniteValues)
{
    TempHome home;
    FrameworkProcessor processor;
    // A non-empty layout, a preset and a zoom make the processor's own blob carry every tail field
    // for mutation.
    processor.getNodeLayout().setProperty ("order", "1", nullptr);
    processor.getPresetManager()->setCurrentPreset ("Seed", makePresetFile (home, "Seed.preset"));
    processor.setEditorZoom (1.5f);
    const auto own = saveState (processor);

    // Older layouts carry floats without IDs, so the seeds need the processor's count of float
    // parameters.
    int floatCount = 0;
    for (auto* parameter : processor.getParameters())
        floatCount += dynamic_cast<juce::AudioParameterFloat*> (parameter) != nullptr ? 1 : 0;

    std::vector<std::vector<std::uint8_t>> seeds;
    seeds.emplace_back (static_cast<const std::uint8_t*> (own.getData()), static_cast<const std::uint8_t*> (own.getData()) + own.getSize());
    // The hand-made versions 1 to 4 are: version, float count, then for versions above 1 a choice
    // count of 3, then each float as 0.5, the three choices as 1, and finally the XML, name and
    // path, with no zoom.
    for (int version : { 1, 2, 3, 4 })
    {
        BlobBuilder blob;
        blob.i32 (version).i32 (floatCount);
        if (version > 1)
            blob.i32 (3);
        for (int i = 0; i < floatCount; ++i)
            blob.f32 (0.5f);
        for (int i = 0; version > 1 && i < 3; ++i)
            blob.i32 (1);
        blob.str ("<CustomDSPState><NodeLayout x=\"1\"/></CustomDSPState>").str ("Name").str ("/tmp/a.preset");
        seeds.push_back (blob.bytes);
    }

    juce::Random random (42);
    // The run stops after 3 seconds or 50000 runs, whichever comes first.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (3);
    int runs = 0;
    while (std::chrono::steady_clock::now() < deadline && runs < 50000)
    {
        // Mutates a copy, so the seed itself stays unchanged for later runs.
        auto bytes = seeds[(size_t) random.nextInt ((int) seeds.size())];
        // Between 1 and 4 edits per run; the loop stops early if a truncation empties the bytes.
        for (int edits = 1 + random.nextInt (4); edits > 0 && ! bytes.empty(); --edits)
        {
            const auto at = (size_t) random.nextInt ((int) bytes.size());
            switch (random.nextInt (5))
            {
                case 0: bytes[at] ^= (std::uint8_t) (1 << random.nextInt (8)); break;
                case 1: // a count-like word: huge, negative or small
                {
                    // One of four values: INT_MAX, a negative value from -1 to -1000, a value from
                    // 0 to 63, or any int.
                    const int word = std::array<int, 4> { std::numeric_limits<int>::max(), -1 - random.nextInt (1000), random.nextInt (64), random.nextInt() } [(size_t) random.nextInt (4)];
                    // Writes the word little-endian starting at the chosen byte and stops at the
                    // end of the buffer, so -1 there becomes ff ff ff ff.
                    for (size_t k = 0; k < 4 && at + k < bytes.size(); ++k)
                        bytes[at + k] = (std::uint8_t) (word >> (8 * k));
                    break;
                }
                // Truncates the blob at the chosen position.
                case 2: bytes.resize (at); break;
                // Inserts between 0 and 15 copies of one random byte.
                case 3: bytes.insert (bytes.begin() + (long) at, (size_t) random.nextInt (16), (std::uint8_t) random.nextInt (256)); break;
                default: bytes[at] = (std::uint8_t) random.nextInt (256); break;
            }
        }

        // The same processor takes every run, so state left by one mutation carries into the next.
        processor.setStateInformation (bytes.data(), (int) bytes.size());
        ++runs;

        for (auto* parameter : processor.getParameters())
        {
            const auto value = parameter->getValue();
            // Every normalised value must stay finite and within 0 to 1, whatever the input.
            ASSERT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f) << "run " << runs;
        }
        const auto zoom = processor.getEditorZoom();
        // The zoom must stay within 0.5 to 3.0 after any input.
        ASSERT_TRUE (zoom >= 0.5f && zoom <= 3.0f) << "run " << runs;

        // Pumping every 5000 runs lets the posted bracket ends run during the loop.
        if (runs % 5000 == 0)
            pumpMessages();
    }

    // At least 200 runs are required for the fuzzing to count.
    EXPECT_GT (runs, 200);
    EXPECT_TRUE (MessagePump::until ([&] { return processor.getParameterBridge().stateRestoreCount.load() == 0; }));
}

TEST (FrameworkProcessorState, RoundTripThroughTheVST3Bundle)
{
    TempHome home;
    VST3TestHost::ToleratePluginThreadRestarts tolerateRestarts;
    juce::Random random (99);

    // The JUCE host wraps the plug-in's raw state as base64 under "IComponent".
    const auto setRawState = [] (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& raw)
    {
        // Wraps the raw bytes as a VST3PluginState element holding base64 text under IComponent,
        // then turns that XML into JUCE's binary form.
        juce::XmlElement state ("VST3PluginState");
        state.createNewChildElement ("IComponent")->addTextElement (raw.toBase64Encoding());
        juce::MemoryBlock wrapped;
        juce::AudioProcessor::copyXmlToBinary (state, wrapped);
        plugin.setStateInformation (wrapped.getData(), (int) wrapped.getSize());
    };
    // Undoes that wrapping; if the XML or the IComponent child is missing, the result is an empty
    // block.
    const auto rawState = [] (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock wrapped, raw;
        plugin.getStateInformation (wrapped);
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (wrapped.getData(), (int) wrapped.getSize()))
            if (auto* component = xml->getChildByName ("IComponent"))
                raw.fromBase64Encoding (component->getAllSubText());
        return raw;
    };

    // A source with every parameter, the preset and the zoom set, made in-process.
    const auto presetFile = makePresetFile (home, "Round Trip.preset");
    // The source is made by a scoped processor that is destroyed before the bundle is loaded.
    juce::MemoryBlock source;
    {
        FrameworkProcessor processor;
        randomise (processor, random);
        processor.getPresetManager()->setCurrentPreset ("Round Trip", presetFile);
        processor.setEditorZoom (1.75f);
        source = saveState (processor);
    }
    const auto expected = parseVersion6 (source);

    auto plugin = VST3TestHost::load();
    ASSERT_NE (plugin, nullptr);

    // Pumping lets any work the plug-in posted during the restore finish before values are read.
    setRawState (*plugin, source);
    VST3TestHost::pumpMessages();
    const auto restoredValues = normalisedValues (*plugin);
    const auto first = rawState (*plugin);
    const auto firstParsed = parseVersion6 (first);
    EXPECT_EQ (firstParsed.floats.size(), expected.floats.size());
    // Compares IDs exactly and values with a relative tolerance of 1e-5 times max(1, |value|), so
    // a value of 200 is allowed 0.002.
    for (size_t i = 0; i < std::min (firstParsed.floats.size(), expected.floats.size()); ++i)
    {
        EXPECT_EQ (firstParsed.floats[i].first, expected.floats[i].first);
        EXPECT_NEAR (firstParsed.floats[i].second, expected.floats[i].second,
                     1e-5f * std::max (1.0f, std::abs (expected.floats[i].second)));
    }
    EXPECT_EQ (firstParsed.choices, expected.choices);
    EXPECT_EQ (firstParsed.presetName, "Round Trip");
    EXPECT_EQ (firstParsed.presetPath, presetFile.getFullPathName());
    EXPECT_EQ (firstParsed.zoom, 1.75f);

    // Change everything the host can reach, and check the plug-in took it.
    for (auto* parameter : plugin->getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
    VST3TestHost::pumpMessages();
    // Changed choices show that the host's writes reached the plug-in's own state.
    EXPECT_NE (parseVersion6 (rawState (*plugin)).choices, firstParsed.choices);

    // Restores the state the plug-in wrote itself, not the in-process source.
    setRawState (*plugin, first);
    VST3TestHost::pumpMessages();

    // The values must match those after the first restore, which shows the second restore
    // reproduces the first.
    expectSameValues (normalisedValues (*plugin), restoredValues);
    const auto again = parseVersion6 (rawState (*plugin));
    EXPECT_EQ (again.floats, firstParsed.floats);
    EXPECT_EQ (again.choices, firstParsed.choices);
    EXPECT_EQ (again.presetName, "Round Trip");
    EXPECT_EQ (again.presetPath, presetFile.getFullPathName());
    EXPECT_EQ (again.zoom, 1.75f);
}

TEST (FrameworkProcessorState, APresetLoadRacingAStateSaveNeverTearsTheLayout)
{
    // Hosts save the state on their own threads while the message thread may be loading a
    // preset, which replaces the custom layout tree: every save must see one whole tree.
    TempHome home;
    FrameworkProcessor processor;
    // layoutOf(n) builds a NodeLayout with a cells property of n and n Cell children, so a save is
    // whole only when the two agree.
    auto layoutOf = [] (int cells)
    {
        juce::ValueTree layout ("NodeLayout", { { "cells", cells } });
        for (int i = 0; i < cells; ++i)
            layout.appendChild (juce::ValueTree ("Cell", { { "index", i } }), nullptr);
        juce::ValueTree state ("CustomDSPState");
        state.appendChild (layout, nullptr);
        return state;
    };

    std::atomic<bool> done { false };
    // The loader thread replaces the layout 3000 times, cycling its size through 1 to 7 cells.
    std::thread loader ([&]
    {
        for (int load = 0; load < 3000; ++load)
            processor.restoreCustomState (layoutOf (1 + load % 7));
        done = true;
    });

    int saves = 0, torn = 0;
    // Saves keep going until the loader has finished and at least 100 saves have been made.
    while (! done.load() || saves < 100)
    {
        juce::ValueTree saved ("CustomDSPState");
        processor.saveCustomState (saved);
        const auto layout = saved.getChildWithName ("NodeLayout");
        // A save counts as torn when its cells property disagrees with its number of children; a
        // save with no layout is not counted.
        if (layout.isValid() && (int) layout["cells"] != layout.getNumChildren())
            ++torn;
        ++saves;
    }
    loader.join();
    EXPECT_EQ (torn, 0) << "of " << saves << " saves";
}
