/*
 * Exercises the bridge on hand-made units whose controls, metadata and meters each test declares.
 * The bridge reads each unit's declarations through buildUserInterface and creates host parameters
 * and output records. pushParametersToZones then copies parameter values, optionally modulated,
 * into the unit zones. Tests check the derived ids and names, numbering when ids collide,
 * theme-key sharing across instances, output ids, rejection of non-finite values, and the
 * modulation formula.
 */
#include "processor/DSPParameterBridge.h"
#include "support/BareProcessor.h"
#include "support/JuceAssertions.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    // A unit declaring whatever controls a test gives it; zones live in the unit.
    struct DeclaredControl
    {
        // The label may carry an "h:" prefix and slash-separated path, as in "h:Extra/Chew", from
        // which the bridge derives an id and a name.
        std::string label;
        double init, min, max, step;
        // Key/value pairs passed to declare on the control's zone just before the slider is added.
        std::vector<std::pair<std::string, std::string>> meta;
    };

    class ConfigurableUnit : public dsp
    {
    public:
        // Every zone starts at -123 so a test can tell whether the bridge wrote a control's init
        // value into it.
        ConfigurableUnit (std::vector<DeclaredControl> c, std::vector<std::string> meters = {})
            : controls (std::move (c)), meterLabels (std::move (meters)), zones (controls.size() + meterLabels.size(), -123.0) {}

        std::vector<DeclaredControl> controls;
        std::vector<std::string> meterLabels;
        // Controls occupy the first indices and meters follow them. The bargraph loop offsets by
        // controls.size() to keep that layout.
        std::vector<double> zones;

        int getNumInputs() override { return 2; }
        int getNumOutputs() override { return 2; }
        void buildUserInterface (UI* ui) override
        {
            ui->openVerticalBox ("Configurable");
            for (size_t i = 0; i < controls.size(); ++i)
            {
                for (const auto& [k, v] : controls[i].meta)
                    ui->declare (&zones[i], k.c_str(), v.c_str());
                ui->addHorizontalSlider (controls[i].label.c_str(), &zones[i], controls[i].init, controls[i].min, controls[i].max, controls[i].step);
            }
            for (size_t m = 0; m < meterLabels.size(); ++m)
                ui->addHorizontalBargraph (meterLabels[m].c_str(), &zones[controls.size() + m], -70, 0);
            ui->closeBox();
        }
        int getSampleRate() override { return 44100; }
        void init (int) override {}
        void instanceInit (int) override {}
        void instanceConstants (int) override {}
        void instanceResetUserInterface() override {}
        void instanceClear() override {}
        dsp* clone() override { return nullptr; }
        void metadata (Meta*) override {}
        void compute (int, double**, double**) override {}
    };

    using UnitMap = std::map<std::string, std::unique_ptr<dsp>>;

    // Looks up a parameter by id and records a test failure naming the id when the lookup returns
    // null.
    juce::AudioParameterFloat& parameter (DSPParameterBridge& bridge, const char* id)
    {
        auto* p = bridge.findParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }
}

// IDs are lowercased labels with the path flattened: "h:Extra/Chew" becomes "h:extrachew" with the
// name "Chew", and the second "Drive" becomes "drive1". Metadata becomes theme key, unit, kind and
// menu records.
TEST (DSPParameterBridge, ParametersFromControlsWithIDsNamesRangesAndRecords)
{
    BareProcessor processor;
    DSPParameterBridge bridge (processor);

    UnitMap units;
    units["TapeTone"] = std::make_unique<ConfigurableUnit> (std::vector<DeclaredControl> {
        { "Sensitivity", 0, -12, 12, 0.1, { { "themeID", "tapetone_sensitivity" }, { "unit", "dB" } } },
        { "Drive", 1, 0, 2, 0, {} },
        { "Character", 0, 0, 3, 1, { { "style", "menu{'Half Inch':0;'Quarter Inch':1}" } } },
    });
    units["vyr"] = std::make_unique<ConfigurableUnit> (std::vector<DeclaredControl> {
        { "h:Extra/Chew", 0, 0, 100, 1, {} },
        { "Drive", 0.5, 0, 2, 0, {} },
        { "h:Range/Low", 1000, 20, 20000, 0, { { "scale", "log" } } },
    });
    bridge.createParametersForUnits (units);

    auto& sensitivity = parameter (bridge, "sensitivity");
    EXPECT_EQ (sensitivity.getName (64), "Sensitivity");
    EXPECT_EQ (sensitivity.range.start, -12.0f);
    EXPECT_EQ (sensitivity.range.interval, 0.1f);
    EXPECT_EQ (bridge.getParameterThemeKeys().at ("sensitivity"), "tapetone_sensitivity");
    EXPECT_EQ (bridge.getParameterUnits().at ("sensitivity"), "dB");
    // Drive declares no "unit" metadata, so the unit map has no entry for it rather than an empty
    // one.
    EXPECT_EQ (bridge.getParameterUnits().count ("drive"), 0u);
    EXPECT_EQ (bridge.getParameterKinds().at ("sensitivity"), "hslider");
    // The menu style lists two quoted labels, which gives two items.
    EXPECT_EQ (bridge.getParameterMenuItems().at ("character").size(), 2u);
    EXPECT_EQ (bridge.getParameterInstances().at ("h:extrachew"), "vyr");

    EXPECT_EQ (parameter (bridge, "h:extrachew").getName (64), "Chew");
    // Same label in two units: numbered in map order (TapeTone before vyr).
    EXPECT_EQ (parameter (bridge, "drive").get(), 1.0f);
    EXPECT_EQ (parameter (bridge, "drive1").get(), 0.5f);

    auto& low = parameter (bridge, "h:rangelow");
    // With scale "log" the normalised value must still equal the range's convertTo0to1 of the
    // plain init 1000, so the parameter's range mapping is what is checked.
    EXPECT_FLOAT_EQ (static_cast<juce::RangedAudioParameter&> (low).getValue(), low.range.convertTo0to1 (1000.0f));
    // The zone holds 1000 instead of -123, so creation itself writes the init into the zone.
    EXPECT_EQ (static_cast<ConfigurableUnit&> (*units["vyr"]).zones[2], 1000.0); // zone holds init before any block

    // Host order: units in map order, controls in declaration order.
    juce::StringArray ids;
    for (auto* p : processor.getParameters())
        ids.add (static_cast<juce::AudioParameterFloat*> (p)->getParameterID());
    EXPECT_EQ (ids.joinIntoString (","), "sensitivity,drive,character,h:extrachew,drive1,h:rangelow");
}

// Two instances of one unit share themeID "gain". Only "gain#1" becomes a parameter and "gain#2"
// maps onto it, while "Trim", which has no themeID, gets a parameter per instance.
TEST (DSPParameterBridge, SharedThemeIDWritesEveryZoneAndInstanceSuffixes)
{
    BareProcessor processor;
    DSPParameterBridge bridge (processor);

    UnitMap units;
    units["A#1"] = std::make_unique<ConfigurableUnit> (std::vector<DeclaredControl> {
        { "Gain", 0.25, 0, 1, 0, { { "themeID", "gain" } } },
        { "Trim", 0, 0, 1, 0, {} } });
    units["A#2"] = std::make_unique<ConfigurableUnit> (std::vector<DeclaredControl> {
        { "Gain", 0.75, 0, 1, 0, { { "themeID", "gain" } } },
        { "Trim", 0, 0, 1, 0, {} } });
    bridge.createParametersForUnits (units);

    auto& first = static_cast<ConfigurableUnit&> (*units["A#1"]);
    auto& second = static_cast<ConfigurableUnit&> (*units["A#2"]);
    EXPECT_EQ (second.zones[0], 0.25); // joins the shared parameter's value, not its own init
    EXPECT_EQ (bridge.getThemeKeyToParameterID().at ("gain#2"), "gain#1");
    EXPECT_NE (bridge.findParameter ("trim#1"), nullptr);
    EXPECT_NE (bridge.findParameter ("trim#2"), nullptr);
    EXPECT_EQ (bridge.findParameter ("gain#2"), nullptr);

    parameter (bridge, "gain#1").setValueNotifyingHost (0.5f);
    bridge.pushParametersToZones();
    EXPECT_EQ (first.zones[0], 0.5);
    // One host value of 0.5 reaches both instances' zones in a single push.
    EXPECT_EQ (second.zones[0], 0.5);
}

// Label-based output ids are stripped of brackets and lowercased, then given the instance suffix,
// as in "1left#1". The themeID "gr" is used without a suffix, and its repeat becomes "gr1".
TEST (DSPParameterBridge, OutputsTakeThemeIDsOrLabelsAndStayUnique)
{
    BareProcessor processor;
    DSPParameterBridge bridge (processor);

    struct MeterUnit : ConfigurableUnit
    {
        MeterUnit() : ConfigurableUnit ({}, { "[1]Left", "GR" }) {}
        void buildUserInterface (UI* ui) override
        {
            ui->openVerticalBox ("Meters");
            ui->addHorizontalBargraph ("[1]Left", &zones[0], -70, 6);
            ui->declare (&zones[1], "themeID", "gr");
            ui->declare (&zones[1], "unit", "dB");
            ui->addHorizontalBargraph ("GR", &zones[1], -20, 0);
            ui->closeBox();
        }
    };
    UnitMap units;
    units["LevelMeterDSP#1"] = std::make_unique<MeterUnit>();
    units["LevelMeterDSP#2"] = std::make_unique<MeterUnit>();
    bridge.createParametersForUnits (units);

    juce::StringArray ids;
    for (const auto& o : bridge.getOutputs())
        ids.add (o.id);
    EXPECT_EQ (ids.joinIntoString (","), "1left#1,gr,1left#2,gr1");
    ASSERT_NE (bridge.findOutput ("gr"), nullptr);
    EXPECT_EQ (bridge.findOutput ("gr")->unit, "dB");

    static_cast<MeterUnit&> (*units["LevelMeterDSP#2"]).zones[1] = -3.0;
    // read() returns the zone's current value, so a value the unit writes after creation is
    // visible without a push.
    EXPECT_EQ (bridge.findOutput ("gr1")->read(), -3.0);
}

// Parameters the processor already owned before the bridge was built get no zone binding.
TEST (DSPParameterBridge, PushSkipsNonFiniteValuesAndLeavesOtherParametersOut)
{
    BareProcessor processor;
    auto* choice = new juce::AudioParameterChoice (juce::ParameterID { "oversampling", 1 }, "Oversampling", juce::StringArray { "None", "2x" }, 0);
    processor.addParameter (choice);
    auto* unbound = new juce::AudioParameterFloat (juce::ParameterID { "lufsAutoGain_manualGain", 1 }, "Manual Gain", -24.0f, 24.0f, 0.0f);
    processor.addParameter (unbound);

    DSPParameterBridge bridge (processor);
    UnitMap units;
    units["U"] = std::make_unique<ConfigurableUnit> (std::vector<DeclaredControl> { { "Level", 0.5, 0, 1, 0, {} } });
    bridge.createParametersForUnits (units);
    auto& unit = static_cast<ConfigurableUnit&> (*units["U"]);

    // A host can hand a parameter any float; NaN and infinity never reach the DSP.
    auto& level = parameter (bridge, "level");
    auto& hostView = static_cast<juce::AudioProcessorParameter&> (level);
    unit.zones[0] = 0.125;
    {
        // Setting NaN triggers a JUCE assertion in debug builds, and this scope lets that
        // assertion pass without failing the test.
        ScopedJuceAssertionsAllowed juceComplainsAboutNaN;
        hostView.setValue (std::numeric_limits<float>::quiet_NaN());
    }
    ASSERT_TRUE (std::isnan (level.get()));
    bridge.pushParametersToZones();
    // The zone keeps 0.125, the value written by hand, instead of the NaN.
    EXPECT_EQ (unit.zones[0], 0.125);
    hostView.setValue (0.75f);
    bridge.pushParametersToZones();
    // A finite value is pushed again as soon as one arrives. On the 0..1 range, normalised 0.75 is
    // also plain 0.75.
    EXPECT_EQ (unit.zones[0], 0.75);

    EXPECT_EQ (bridge.getParameterZones().count ("oversampling"), 0u);
    EXPECT_EQ (bridge.getParameterZones().count ("lufsAutoGain_manualGain"), 0u);
}

TEST (DSPParameterBridge, ModulationFormulaOnRuntimeAssignments)
{
    BareProcessor processor;
    DSPParameterBridge bridge (processor);
    auto* macro = new juce::AudioParameterFloat (juce::ParameterID { "macro1", 1 }, "Macro 1", 0.0f, 1.0f, 0.5f);
    processor.addParameter (macro);
    bridge.macros.push_back (macro);
    bridge.lfos.push_back (std::make_unique<LFO>());

    UnitMap units;
    units["U"] = std::make_unique<ConfigurableUnit> (std::vector<DeclaredControl> { { "Amount", 0.5, 0, 1, 0, {} } });
    auto& unit = static_cast<ConfigurableUnit&> (*units["U"]);
    // The assignment must exist before the table is built: the table points into it.
    auto& assignment = *(bridge.runtimeAssignments["amount"] = std::make_unique<ModulationAssignment>());
    bridge.createParametersForUnits (units);

    // Each case sets the assignment, the LFO output and the zone value expected after a push. The
    // parameter stays at 0.5 and the macro at 0.5 throughout.
    struct Case { ModulationAssignment a; float lfo; double expected; };
    const Case cases[] = {
        { { 1, 0, 0.2f, 0.6f, false, 1.0f }, 0, 0.2 + 0.4 * 0.5 },             // unipolar macro: min + (max - min) s
        { { 1, 0, 0.0f, 1.0f, true, 0.5f }, 0, 0.5 + 1.0 * 0.5 * 0.5 },        // bipolar macro, centre 0
        { { 2, 0, 0.0f, 1.0f, true, 1.0f }, 0.25f, 0.5 + (0.25 - 0.5) },       // bipolar LFO, centre 0.5
        { { 2, 0, 0.0f, 1.0f, true, 4.0f }, 1.0f, 1.0 },                       // clamped to 1
        { { 2, 3, 0.0f, 1.0f, true, 1.0f }, 1.0f, 0.5 },                       // index out of range: unmodulated
        { { 3, 0, 0.0f, 1.0f, false, 1.0f }, 0, 0.5 },                         // no follower: unmodulated
        { { 1, -1, 0.0f, 1.0f, false, 1.0f }, 0, 0.5 },                        // no source
    };
    for (const auto& c : cases)
    {
        // The assignment is overwritten in place rather than replaced, because the table built at
        // creation refers to this object.
        assignment = c.a;
        bridge.lfos[0]->output = c.lfo;
        bridge.pushParametersToZones();
        // First case: 0.2 + 0.4 × 0.5 = 0.4. Third: 0.5 + (0.25 − 0.5) = 0.25. Fourth: 4 × the LFO
        // swing pushes the value past 1, so it is clamped. The last three leave the base 0.5
        // unchanged.
        EXPECT_NEAR (unit.zones[0], c.expected, 1e-6) << c.a.sourceType << "/" << c.a.sourceIndex;
    }
}
