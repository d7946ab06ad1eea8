// The parameter bridge over the product's real units: every DSP control as a host parameter
// with the identity and range its unit declares, the real meter outputs, and a DSP parameter
// moved through the VST3 interface changing the sound as the unit says.

#include "processor/FrameworkProcessor.h"
#include "support/VST3TestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
    // One row per expected host parameter, compared field by field against what the bridge
    // recorded for the control with that id.
    struct ExpectedControl
    {
        const char* id;
        const char* name;
        // Plain values in the unit's own scale, not normalised; init is also checked against the
        // bridge's default table.
        float min, max, step, init;
        const char* unit;
        const char* themeKey;
    };

    // The controls as the tape tone and tape degradation units declare them, in host order:
    // units in instance-name order ("TapeTone" before "vyr"), controls in declaration order.
    const ExpectedControl productControls[] = {
        { "sensitivity", "Sensitivity", 0, 4, 0.01f, 1, "%", "tapetone_sensitivity" },
        { "saturation", "Saturation", 0, 100, 1, 30, "%", "tapetone_saturation" },
        { "compression", "Compression", 0, 100, 1, 30, "%", "tapetone_compression" },
        { "intensity", "Intensity", 0, 1, 0.01f, 0.5f, "%", "tapetone_intensity" },
        { "calibration", "Calibration", -24, 24, 0.1f, 0, "dB", "tapetone_calibration" },
        { "character", "Character", 0, 3, 1, 0, "", "tapetone_character" },
        { "h:entropyage", "Age", 0, 100, 0.1f, 0, "%", "age" },
        { "h:extrachew", "Chew", 0, 100, 0.1f, 0, "%", "chew" },
        { "h:entropyflutter", "Flutter", 0, 100, 0.1f, 0, "%", "flutter" },
        { "h:makeupgain", "Makeup Gain", -12, 12, 0.01f, 0, "dB", "makeup" },
        { "h:extranoise", "Noise", 0, 100, 1, 0, "%", "noise" },
        { "h:rangehigh", "High", 1000, 22000, 1, 22000, "Hz", "range_high" },
        { "h:rangelow", "Low", 20, 1000, 1, 20, "Hz", "range_low" },
        { "h:rangewidth", "Width", 0, 100, 0.1f, 100, "%", "width" },
        { "h:entropywow", "Wow", 0, 100, 0.1f, 0, "%", "wow" },
    };
}

// Builds the real processor and checks the bridge's output against the table above: the order,
// each parameter's range and default, each side record, and the menu items for the one choice-like
// control.
TEST (ProductParameters, EveryDSPControlIsAHostParameterWithItsDeclaredIdentityAndRange)
{
    FrameworkProcessor processor;
    const auto& bridge = processor.getParameterBridge();

    juce::StringArray hostOrder;
    // The processor also owns parameters that are not DSP controls. Filtering on the bridge's zone
    // map keeps only the ones bound to a unit zone, so the order compared is the bridge's own.
    for (auto* p : processor.getParameters())
        if (auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
            if (bridge.getParameterZones().count (withID->getParameterID()) > 0)
                hostOrder.add (withID->getParameterID());

    juce::StringArray expectedOrder;
    for (const auto& c : productControls)
        expectedOrder.add (c.id);
    EXPECT_EQ (hostOrder.joinIntoString (","), expectedOrder.joinIntoString (","));

    for (const auto& c : productControls)
    {
        SCOPED_TRACE (c.id);
        auto* parameter = bridge.findParameter (c.id);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getName (64), c.name);
        EXPECT_FLOAT_EQ (parameter->range.start, c.min);
        EXPECT_FLOAT_EQ (parameter->range.end, c.max);
        EXPECT_FLOAT_EQ (parameter->range.interval, c.step);
        // Checks the live value and the bridge's stored default, so a default that is recorded but
        // never applied to the parameter still fails.
        EXPECT_NEAR (parameter->get(), c.init, 1e-6);
        EXPECT_NEAR (bridge.getParameterDefaults().at (c.id), c.init, 1e-6);
        const auto unit = bridge.getParameterUnits().find (c.id);
        // A control with no unit has no entry in the unit map. A missing entry is read as an empty
        // string so it matches the "" of "character".
        EXPECT_EQ (unit != bridge.getParameterUnits().end() ? unit->second : juce::String(), c.unit);
        EXPECT_EQ (bridge.getParameterThemeKeys().at (c.id), c.themeKey);
        EXPECT_EQ (bridge.getParameterKinds().at (c.id), "hslider");
    }

    const auto& menu = bridge.getParameterMenuItems().at ("character");
    // The menu strings are joined with "|" so the whole list and its order are compared in one
    // expectation.
    EXPECT_EQ (juce::StringArray (menu.data(), (int) menu.size()).joinIntoString ("|"), "Half Inch|Quarter Inch|Consumer|Micro");
}

TEST (ProductParameters, EveryHostParameterIDIsUnique)
{
    FrameworkProcessor processor;
    std::set<juce::String> ids;
    int count = 0;
    for (auto* p : processor.getParameters())
    {
        auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (p);
        ASSERT_NE (withID, nullptr);
        // insert returns false on a repeated id, and the streamed id names the duplicate in the
        // failure.
        EXPECT_TRUE (ids.insert (withID->getParameterID()).second) << withID->getParameterID();
        ++count;
    }
    for (const char* own : { "oversampling", "oversamplingFilterType", "lufsAutoGain_manualGain", "lufsAutoGain_autoGain", "lufsAutoGain_speed" })
        EXPECT_EQ (ids.count (own), 1u) << own;
    // Five processor-owned parameters plus the fifteen table rows gives 20, so no extra or unbound
    // parameter is tolerated.
    EXPECT_EQ (count, 5 + (int) std::size (productControls));
}

TEST (ProductParameters, OutputsNameTheRealBargraphs)
{
    FrameworkProcessor processor;
    juce::StringArray outputs;
    for (const auto& o : processor.getParameterBridge().getOutputs())
        outputs.add (o.id + "=" + o.label);
    // Units in instance-name order: the level meter, the tape tone unit, the degradation unit.
    EXPECT_EQ (outputs.joinIntoString (","),
               "meter1_left=[1]Left,meter1_right=[2]Right,tapetone_gr=GR,vyr_mod_l=Mod_L,vyr_mod_r=Mod_R");
}

// Drives the built plugin through the test VST3 host rather than the processor directly, so the
// value arrives the way a host would send it.
TEST (ProductParameters, MakeupGainMovedThroughTheVST3InterfaceRaisesTheOutputBySixDecibels)
{
    VST3TestHost::ToleratePluginThreadRestarts tolerateRestarts;
    auto plugin = VST3TestHost::load (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    auto* makeup = VST3TestHost::findParameter (*plugin, "Makeup Gain");
    ASSERT_NE (makeup, nullptr);
    plugin->prepareToPlay (48000.0, 512);

    // A 1 kHz sine at -20 dBFS; the level is read over the second half of each second,
    // after the latency and the gain smoothing have settled.
    long long position = 0;
    const auto playOneSecond = [&]
    {
        double sum = 0;
        int counted = 0;
        juce::MidiBuffer midi;
        // 48000 / 512 rounds down to 93 blocks, so one call plays 47616 samples and the phase
        // carries on through the shared position.
        for (int b = 0; b < 48000 / 512; ++b)
        {
            juce::AudioBuffer<float> block (2, 512);
            for (int i = 0; i < 512; ++i, ++position)
            {
                const float x = (float) (0.1 * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) position / 48000.0));
                block.setSample (0, i, x);
                block.setSample (1, i, x);
            }
            plugin->processBlock (block, midi);
            // Blocks 48 to 92 are measured, 45 blocks or 23040 samples starting about 0.51 s in.
            // Only the left channel is summed, and both channels carry the same input.
            if (b >= 48)
                for (int i = 0; i < 512; ++i, ++counted)
                    sum += (double) block.getSample (0, i) * block.getSample (0, i);
        }
        // RMS of the measured window. The before/after ratio cancels the sine's own level.
        return std::sqrt (sum / counted);
    };

    const double before = playOneSecond();
    // Normalised 0.75 on a linear -12..12 dB range is -12 + 0.75 × 24 = +6 dB.
    makeup->setValueNotifyingHost (0.75f); // +6 dB on its linear -12..12 dB range
    // This second is thrown away so the gain change and its smoothing finish before the second
    // measurement.
    playOneSecond();
    const double after = playOneSecond();
    // +6 dB corresponds to a linear ratio of about 1.995, and the tolerance allows ±0.05 dB.
    EXPECT_NEAR (20.0 * std::log10 (after / before), 6.0, 0.05);
}
