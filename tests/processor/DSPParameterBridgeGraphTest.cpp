// The bridge on a custom graph with switches and a slot: the parameters it makes for them,
// how they drive the graph, how slot-generic parameters follow the unit in a cell, and how
// modulation links reach the zones.

#include "dsp-engine/DSPGraphHostFixtures.h"
#include "processor/DSPParameterBridge.h"
#include "processor/SlotParameterSync.h"
#include "support/AllocationCounter.h"
#include "support/BareProcessor.h"

#include <gtest/gtest.h>

using DSPGraph::NodeType;

namespace
{
    struct Knob
    {
        const char* label;
        double init, min, max, step;
    };

    /** Multiplies by its first control and shows that control on a "Level" bargraph (themeID "level"). */
    class KnobsUnit : public dsp
    {
    public:
        explicit KnobsUnit (std::vector<Knob> k) : knobs (std::move (k)), zones (knobs.size(), -1.0) {}

        std::vector<Knob> knobs;
        std::vector<double> zones;
        double level = 0.0;

        int getNumInputs() override { return 2; }
        int getNumOutputs() override { return 2; }
        void buildUserInterface (UI* ui) override
        {
            ui->openVerticalBox ("Knobs");
            for (size_t i = 0; i < knobs.size(); ++i)
            {
                ui->declare (&zones[i], "unit", "u");
                ui->addHorizontalSlider (knobs[i].label, &zones[i], knobs[i].init, knobs[i].min, knobs[i].max, knobs[i].step);
            }
            ui->declare (&level, "themeID", "level");
            ui->addHorizontalBargraph ("Level", &level, 0, 4);
            ui->closeBox();
        }
        int getSampleRate() override { return 44100; }
        void init (int) override {}
        void instanceInit (int) override {}
        void instanceConstants (int) override {}
        void instanceResetUserInterface() override {}
        void instanceClear() override {}
        dsp* clone() override { return new KnobsUnit (knobs); }
        void metadata (Meta*) override {}
        void compute (int count, double** in, double** out) override
        {
            level = zones[0];
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < count; ++i)
                    out[c][i] = in[c][i] * zones[0];
        }
    };

    const std::vector<Knob> threeKnobs { { "Gain", 2, 0, 4, 0 }, { "Tilt", 1, -10, 10, 0 }, { "Mix", 50, 0, 100, 1 } };
    const std::vector<Knob> fiveKnobs { { "Gain", 3, 0, 4, 0 }, { "Tilt", 1, -10, 10, 0 }, { "Mix", 50, 0, 100, 1 },
                                        { "Freq", 1000, 20, 20000, 0 }, { "On", 1, 0, 1, 1 } };

    DSPGraphProcessor::UnitFactory knobsFactory()
    {
        return [fallback = testUnitFactory()] (const std::string& name) -> std::unique_ptr<dsp>
        {
            if (name == "Three")
                return std::make_unique<KnobsUnit> (threeKnobs);
            if (name == "Five")
                return std::make_unique<KnobsUnit> (fiveKnobs);
            return fallback (name);
        };
    }

    /** MAIN: Gain, a switch "delay" (+1 or +100), a toggle also named "delay" (+1 or +1000) and a
        slot "fx" of two cells over Three, Five and a candidate no registry knows. POST: a slider
        toggle named "root". */
    struct GraphRig
    {
        BareProcessor processor;
        DSPParameterBridge bridge { processor };
        DSPGraphProcessor host { knobsFactory() };

        GraphRig()
        {
            auto main = serial (nodes (leaf ("Gain"),
                                       switchOf (NodeType::Switch, "delay", nodes (leaf ("Add1"), leaf ("Add100"))),
                                       switchOf (NodeType::Toggle, "delay", nodes (leaf ("Add1#2"), leaf ("Add1000"))),
                                       slotOf ("fx", 2, { "Three", "Five", "Missing" })));
            auto post = serial (nodes (switchOf (NodeType::SliderToggle, "root", nodes (leaf ("Add0"), leaf ("Add0#2")))));
            EXPECT_TRUE (host.buildGraphs (layoutOf (nullptr, std::move (main), std::move (post))).success);
            bridge.createParameters (host);
            host.prepareToPlay (44100.0, 1);
            host.preparePost (44100.0);
        }

        juce::RangedAudioParameter& param (const juce::String& id)
        {
            auto* p = bridge.findAnyParameter (id);
            EXPECT_NE (p, nullptr) << id;
            return *p;
        }

        void set (const juce::String& id, float normalised) { param (id).setValueNotifyingHost (normalised); }

        /** One block: parameters into the zones, then MAIN and POST; returns the last left sample. */
        double run (double input, int samples = 512)
        {
            bridge.pushParametersToZones();
            std::vector<double> left ((size_t) samples, input), right ((size_t) samples, input);
            host.processMain (left.data(), right.data(), samples, 2);
            host.processPost (left.data(), right.data(), samples, 2);
            return left.back();
        }

        KnobsUnit* unitInCell (int cell)
        {
            return dynamic_cast<KnobsUnit*> (host.getSlotRuntime (0)->cells[(size_t) cell]->current.load());
        }
    };

    juce::String generic (int cell, int k) { return "slot_fx_cell" + juce::String (cell) + "_p" + juce::String (k); }

    bool sameAssignment (const ModulationAssignment& a, const ModulationAssignment& b)
    {
        return a.sourceType == b.sourceType && a.sourceIndex == b.sourceIndex && a.min == b.min && a.max == b.max
            && a.bipolar == b.bipolar && a.depth == b.depth;
    }
}

TEST (DSPParameterBridgeGraph, SwitchAndSlotParametersAppearWithTheirIDsNamesAndFlags)
{
    GraphRig rig;

    struct Expected { const char* id; const char* name; const char* kind; const char* themeKey; bool automatable; float value; };
    const Expected expected[] = {
        { "gain", "Gain", "hslider", nullptr, true, 1.0f },
        { "delay_switch", "Delay", "switch", "delay", true, 0.0f },
        { "delay_switch1", "Delay", "toggle", "delay", true, 0.0f },
        { "switch2", "Switch2", "sliderToggle", "switch2", true, 0.0f },
        { "slot_fx_cell0_sel", "fx Cell 1", "slotSelector", "slot_fx_cell0_selector", false, 0.0f },
        { "slot_fx_cell1_sel", "fx Cell 2", "slotSelector", "slot_fx_cell1_selector", false, 0.0f },
        { "slot_fx_pos0_cell", "fx Pos 1", "slotPermutation", "slot_fx_pos0_order", false, 0.0f },
        { "slot_fx_pos1_cell", "fx Pos 2", "slotPermutation", "slot_fx_pos1_order", false, 1.0f },
        { "slot_fx_cell0_bypass", "fx Cell 1 Bypass", "slotBypass", "slot_fx_cell0_bypass", false, 1.0f },
        { "slot_fx_cell1_bypass", "fx Cell 2 Bypass", "slotBypass", "slot_fx_cell1_bypass", false, 1.0f },
    };
    const auto& all = rig.processor.getParameters();
    ASSERT_EQ (all.size(), std::size (expected) + 2 * 5); // five generic parameters per cell: Five has five controls
    for (size_t i = 0; i < std::size (expected); ++i)
    {
        const auto& e = expected[i];
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (all[(int) i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), e.id) << i;
        EXPECT_EQ (p->getName (64), e.name) << e.id;
        EXPECT_EQ (rig.bridge.getParameterKinds().at (e.id), e.kind) << e.id;
        if (e.themeKey != nullptr)
        {
            EXPECT_EQ (rig.bridge.getParameterThemeKeys().at (e.id), e.themeKey) << e.id;
        }
        EXPECT_EQ (p->isAutomatable(), e.automatable) << e.id;
        EXPECT_EQ (p->convertFrom0to1 (p->getValue()), e.value) << e.id; // plain value
    }
    // The second switch of one name takes the shared theme key over.
    EXPECT_EQ (rig.bridge.getThemeKeyToParameterID().at ("delay"), "delay_switch1");

    auto* selector = dynamic_cast<juce::AudioParameterChoice*> (&rig.param ("slot_fx_cell1_sel"));
    ASSERT_NE (selector, nullptr);
    EXPECT_EQ (selector->choices.joinIntoString (","), "None,Three,Five,Missing");
    EXPECT_EQ (rig.bridge.getParameterDefaults().at ("slot_fx_pos1_cell"), 1.0f);
    EXPECT_EQ (rig.bridge.getParameterDefaults().at ("slot_fx_cell0_bypass"), 1.0f);

    for (int cell = 0; cell < 2; ++cell)
        for (int k = 0; k < 5; ++k)
        {
            auto& p = rig.param (generic (cell, k));
            EXPECT_EQ (p.getName (64), "Slot " + juce::String (cell + 1) + " P" + juce::String (k + 1));
            EXPECT_FALSE (p.isAutomatable());
            EXPECT_EQ (rig.bridge.getParameterKinds().at (generic (cell, k)), "slotGeneric");
            EXPECT_TRUE (sameAssignment (rig.bridge.getModulationAssignment (generic (cell, k)), {}));
        }

    // Generic IDs per candidate; the unknown candidate gets no record and empty lists.
    const auto& ids = rig.bridge.getSlotGenericIDs();
    EXPECT_EQ (ids.at ({ 0, 1, 0 }), (std::vector<juce::String> { generic (1, 0), generic (1, 1), generic (1, 2) }));
    EXPECT_EQ (ids.at ({ 0, 0, 1 }).size(), 5u);
    EXPECT_TRUE (ids.at ({ 0, 0, 2 }).empty());
    EXPECT_EQ (rig.bridge.getSlotCandidateInfo().count ({ 0, 2 }), 0u);

    ASSERT_EQ (rig.bridge.getSlotParameterSets().size(), 1u);
    const auto& set = rig.bridge.getSlotParameterSets()[0];
    EXPECT_EQ (set.slotName, "fx");
    EXPECT_EQ (set.positionIDs, (std::vector<juce::String> { "slot_fx_pos0_cell", "slot_fx_pos1_cell" }));

    // Same themeID in two candidates of one cell: distinct outputs, no zone until a unit loads.
    juce::StringArray outputIDs;
    for (const auto& o : rig.bridge.getOutputs())
    {
        outputIDs.add (o.id);
        EXPECT_EQ (o.zone, nullptr);
        EXPECT_NE (o.runtimeZone, nullptr);
    }
    EXPECT_EQ (outputIDs.joinIntoString (","), "slot_fx_cell0_Three_level_0,slot_fx_cell1_Three_level_0,"
                                               "slot_fx_cell0_Five_level_0,slot_fx_cell1_Five_level_0");
}

TEST (DSPParameterBridgeGraph, SwitchParametersDriveTheCrossfade)
{
    GraphRig rig;
    // The slot's cells start bypassed and empty: the chain is gain 1, +1 or +100, +1 or +1000.
    rig.set ("delay_switch", 1.0f);
    EXPECT_EQ (rig.run (0.5, 64), 0.5 + 100 + 1);

    rig.set ("delay_switch", 0.0f);
    rig.set ("delay_switch1", 1.0f);
    EXPECT_EQ (rig.run (0.5, 512), 0.5 + 1 + 1000); // both fades (220 samples) are over by the block's end

    rig.set ("gain", 0.5f); // gain 2 reaches its zone in the same pass
    EXPECT_EQ (rig.run (0.5, 512), 2 * 0.5 + 1 + 1000);
}

TEST (DSPParameterBridgeGraph, LoadingAUnitRebindsGenericParametersAndOutputs)
{
    GraphRig rig;
    rig.set ("slot_fx_cell0_bypass", 0.0f);
    ASSERT_TRUE (rig.host.setSlotCellCandidate (0, 0, 1)); // Five

    // Generic parameters jump to Five's normalised defaults; the unit's zones take their values.
    const float normalisedDefaults[] = { 3.0f / 4, 11.0f / 20, 0.5f, 980.0f / 19980, 1.0f };
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR (rig.param (generic (0, k)).getValue(), normalisedDefaults[k], 1e-6) << k;
    auto* five = rig.unitInCell (0);
    ASSERT_NE (five, nullptr);
    EXPECT_NEAR (five->zones[3], 1000.0, 1e-3);
    EXPECT_EQ (rig.bridge.getSlotCellParameterIndex (generic (0, 4)), 1.0f);
    EXPECT_EQ (rig.bridge.getSlotCellParameterIndex (generic (1, 0)), std::nullopt); // empty cell
    EXPECT_EQ (rig.bridge.getSlotCellParameterIndex ("gain"), std::nullopt);

    // A generic parameter reaches the unit in its control's own range, and the output follows the unit.
    rig.set (generic (0, 0), 0.5f); // gain 2
    rig.run (0.5);                  // crossfade in
    EXPECT_EQ (rig.run (0.5), (0.5 + 2) * 2.0);
    EXPECT_EQ (five->zones[0], 2.0);
    EXPECT_EQ (rig.bridge.findOutput ("slot_fx_cell0_Five_level_0")->read(), 2.0);
    EXPECT_EQ (rig.bridge.findOutput ("slot_fx_cell0_Three_level_0")->read(), 0.0);

    // Swapping to Three: Five's zones are written no more, index 3 and 4 drive nothing.
    ASSERT_TRUE (rig.host.setSlotCellCandidate (0, 0, 0));
    rig.set (generic (0, 3), 0.9f);
    rig.run (0.5);
    EXPECT_NEAR (five->zones[3], 1000.0, 1e-3);
    EXPECT_EQ (rig.bridge.getSlotCellParameterIndex (generic (0, 3)), std::nullopt);
    EXPECT_EQ (rig.bridge.getSlotCellParameterIndex (generic (0, 0)), 2.0f);
    EXPECT_EQ (rig.bridge.findOutput ("slot_fx_cell0_Five_level_0")->read(), 0.0);
    EXPECT_EQ (rig.run (0.5), (0.5 + 2) * 2.0); // Three's own default gain, 2
    EXPECT_EQ (rig.bridge.getSlotCellCurrentDSP().at ({ 0, 0 }), 0);

    // Bypassing the cell takes the unit out of the chain.
    rig.set ("slot_fx_cell0_bypass", 1.0f);
    EXPECT_EQ (rig.run (0.5), 0.5 + 2);
}

TEST (DSPParameterBridgeGraph, ModulationLinksReachTheZoneThroughTheFormula)
{
    GraphRig rig;
    // Links and depth with no sources: nothing to link to.
    EXPECT_EQ (rig.bridge.getLFOValue (-1), 0.5f);
    EXPECT_EQ (rig.bridge.getLFOValue (0), 0.5f);
    rig.bridge.setModulationSource (generic (0, 0), ModulationSourceType::lfo, 0);
    EXPECT_TRUE (sameAssignment (rig.bridge.getModulationAssignment (generic (0, 0)), {}));

    // One macro and one free sine LFO at 1 Hz.
    auto macro = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "macro", 1 }, "Macro", 0.0f, 1.0f, 0.25f);
    auto wave = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "wave", 1 }, "Wave", juce::NormalisableRange<float> (0, 5, 1), 0.0f);
    rig.bridge.macros.push_back (macro.get());
    rig.bridge.lfos.push_back (std::make_unique<LFO>());
    rig.bridge.lfos[0]->wave = wave.get();
    rig.bridge.prepareModulationSources (48000.0);

    rig.bridge.setModulationSource ("gain", ModulationSourceType::macro, 0); // a DSP control carries no link
    EXPECT_TRUE (sameAssignment (rig.bridge.getModulationAssignment ("gain"), {}));

    const auto id = generic (0, 0);
    rig.bridge.setModulationSource (id, ModulationSourceType::lfo, 0);
    EXPECT_TRUE (sameAssignment (rig.bridge.getModulationAssignment (id), { 2, 0, 0.0f, 1.0f, true, 1.0f }));
    for (const auto& [requested, stored] : { std::pair { 5.0f, 1.0f }, std::pair { -3.0f, -1.0f }, std::pair { 0.5f, 0.5f } })
    {
        rig.bridge.setModulationDepth (id, requested);
        EXPECT_EQ (rig.bridge.getModulationAssignment (id).depth, stored);
    }

    // Five in cell 0, generic 0 at 0.5 (gain 2); each block the LFO moves it by (s - 0.5) x 0.5.
    rig.set ("slot_fx_cell0_bypass", 0.0f);
    ASSERT_TRUE (rig.host.setSlotCellCandidate (0, 0, 1));
    rig.set (id, 0.5f);
    auto* five = rig.unitInCell (0);
    for (int b = 1; b <= 8; ++b)
    {
        rig.bridge.processLFOs (4800); // a tenth of a cycle
        const double s = std::sin (2 * M_PI * 0.1 * b) * 0.5 + 0.5;
        EXPECT_NEAR (rig.bridge.getLFOValue (0), s, 1e-6);
        rig.bridge.pushParametersToZones();
        EXPECT_NEAR (five->zones[0], 4.0 * std::clamp (0.5 + (s - 0.5) * 0.5, 0.0, 1.0), 1e-5) << b;
    }

    // A macro replaces the value (unipolar over 0..1) and has no depth.
    rig.bridge.setModulationSource (id, ModulationSourceType::macro, 0);
    rig.bridge.setModulationDepth (id, 0.2f);
    EXPECT_TRUE (sameAssignment (rig.bridge.getModulationAssignment (id), { 1, 0, 0.0f, 1.0f, false, 1.0f }));
    rig.bridge.pushParametersToZones();
    EXPECT_EQ (five->zones[0], 4.0 * 0.25);

    rig.bridge.clearModulation (id);
    rig.bridge.pushParametersToZones();
    EXPECT_EQ (five->zones[0], 2.0);

    // Removing the unit clears its links, except while a state restore runs; a restore also
    // keeps the restored values when the unit comes back.
    rig.bridge.setModulationSource (id, ModulationSourceType::lfo, 0);
    rig.bridge.stateRestoreCount = 1;
    rig.run (0.0); // finish the crossfade so the cell takes a new unit
    ASSERT_TRUE (rig.host.setSlotCellCandidate (0, 0, -1));
    EXPECT_EQ (rig.bridge.getModulationAssignment (id).sourceType, ModulationSourceType::lfo);
    rig.set (id, 0.125f);
    rig.run (0.0);
    ASSERT_TRUE (rig.host.setSlotCellCandidate (0, 0, 1));
    EXPECT_EQ (rig.param (id).getValue(), 0.125f);
    rig.bridge.stateRestoreCount = 0;

    rig.run (0.0);
    ASSERT_TRUE (rig.host.setSlotCellCandidate (0, 0, -1));
    EXPECT_TRUE (sameAssignment (rig.bridge.getModulationAssignment (id), {}));
}

TEST (DSPParameterBridgeGraph, BlockRoutineWithSourcesAndLinksAllocatesNothing)
{
    GraphRig rig;
    std::vector<std::unique_ptr<juce::AudioParameterFloat>> owned;
    auto knob = [&owned] (const char* id, float min, float max, float value)
    {
        owned.push_back (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, id, min, max, value));
        return owned.back().get();
    };
    auto lfo = std::make_unique<LFO>();
    lfo->wave = knob ("wave", 0, 5, 5), lfo->sync = knob ("sync", 0, 1, 1), lfo->division = knob ("division", 0, 12, 7);
    lfo->smooth = knob ("smooth", 0, 1, 0.5f);
    auto follower = std::make_unique<EnvelopeFollower>();
    follower->attack = knob ("attack", 0, 100, 5), follower->release = knob ("release", 0, 100, 50), follower->delay = knob ("delay", 0, 100, 30);
    rig.bridge.lfos.push_back (std::move (lfo));
    rig.bridge.envelopeFollowers.push_back (std::move (follower));
    double position = 0;
    rig.bridge.setTransportReader ([&position] { return TransportSnapshot { 128.0, position, true }; });
    rig.bridge.prepareModulationSources (44100.0);

    rig.set ("slot_fx_cell0_bypass", 0.0f);
    ASSERT_TRUE (rig.host.setSlotCellCandidate (0, 0, 1));
    rig.bridge.setModulationSource (generic (0, 0), ModulationSourceType::lfo, 0);
    rig.bridge.setModulationSource (generic (0, 1), ModulationSourceType::envelopeFollower, 0);

    juce::AudioBuffer<float> input (2, 256);
    input.clear();
    input.setSample (0, 10, 0.8f);
    std::vector<double> left (256, 0.1), right (256, 0.1);
    const long count = allocationsDuring ([&]
    {
        for (int block = 0; block < 16; ++block)
        {
            rig.bridge.processEnvelopeFollowers (input);
            rig.bridge.processLFOs (256);
            rig.bridge.pushParametersToZones();
            rig.host.processMain (left.data(), right.data(), 256, 2);
            position += 256 / 44100.0 * 128.0 / 60.0;
        }
    });
    EXPECT_EQ (count, 0);
}

TEST (DSPParameterBridgeGraph, SelectorAndPositionParametersReachTheGraphThroughTheSync)
{
    GraphRig rig;
    SlotParameterSync sync (rig.bridge, rig.host);
    EXPECT_FALSE (sync.apply()); // defaults match the graph: empty cells in storage order

    auto choice = [&rig] (int cell, int index) { rig.set ("slot_fx_cell" + juce::String (cell) + "_sel", index / 3.0f); };
    choice (0, 2); // Five
    choice (1, 1); // Three
    EXPECT_TRUE (sync.apply());
    ASSERT_NE (rig.unitInCell (0), nullptr);
    EXPECT_EQ (rig.unitInCell (0)->knobs.size(), 5u);
    EXPECT_EQ (rig.unitInCell (1)->knobs.size(), 3u);
    EXPECT_EQ (rig.bridge.getSlotCellParameterIndex (generic (0, 4)), 1.0f);

    // A new choice waits for the running crossfade, then loads.
    choice (0, 1);
    EXPECT_FALSE (sync.apply());
    EXPECT_EQ (rig.unitInCell (0)->knobs.size(), 5u);
    rig.run (0.5);
    EXPECT_TRUE (sync.apply());
    EXPECT_EQ (rig.unitInCell (0)->knobs.size(), 3u);

    // Positions name the cell that runs at each place; a set that is no permutation changes nothing.
    auto position = [&rig] (int place, int cell) { rig.param ("slot_fx_pos" + juce::String (place) + "_cell").setValueNotifyingHost ((float) cell); };
    auto order = [&rig] { return std::vector<int> { rig.host.getSlotRuntime (0)->cellOrder[0], rig.host.getSlotRuntime (0)->cellOrder[1] }; };
    position (0, 1);
    EXPECT_FALSE (sync.apply());
    EXPECT_EQ (order(), (std::vector<int> { 0, 1 }));
    position (1, 0);
    EXPECT_TRUE (sync.apply());
    EXPECT_EQ (order(), (std::vector<int> { 1, 0 }));

    // "None" empties the cell; an unknown candidate leaves it as it was.
    rig.run (0.5);
    choice (1, 3);
    EXPECT_FALSE (sync.apply());
    EXPECT_EQ (rig.unitInCell (1)->knobs.size(), 3u);
    choice (1, 0);
    EXPECT_TRUE (sync.apply());
    EXPECT_EQ (rig.unitInCell (1), nullptr);
}

TEST (DSPParameterBridgeGraph, OneCellSlotHasAUsablePositionParameter)
{
    BareProcessor processor;
    DSPParameterBridge bridge (processor);
    DSPGraphProcessor host (knobsFactory());
    ASSERT_TRUE (host.buildGraphs (layoutOf (nullptr, serial (nodes (slotOf ("solo", 1, { "Three" }))), nullptr)).success);
    bridge.createParameters (host); // a degenerate 0..0 range would assert and give the host NaN

    auto* position = bridge.findAnyParameter ("slot_solo_pos0_cell");
    ASSERT_NE (position, nullptr);
    EXPECT_EQ (position->getValue(), 0.0f);
    EXPECT_EQ (position->getDefaultValue(), 0.0f);

    position->setValueNotifyingHost (1.0f); // names no cell: the order stays
    SlotParameterSync (bridge, host).apply();
    EXPECT_EQ (host.getSlotRuntime (0)->cellOrder[0], 0);
}
