// The level meters of the real processor's DSP outputs: one themed meter per output, the
// precedence of stored settings, theme and the outputs' own ranges, ballistics presets,
// grouping, placement, and feeding from the zones while audio runs on another thread.

#include "gui-components/LevelMeterManager.h"
#include "look-and-feels/VyrMeterLookAndFeel.h"
#include "processor/FrameworkProcessor.h"
#include "processor/GlobalSettingsStore.h"

#include "look-and-feels/ScopedTestTheme.h"
#include "support/MessagePump.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
    // Finds a meter by its bargraphID property, or returns nullptr when no meter carries that id.
    VisualMeter* meterOf (LevelMeterManager& manager, const juce::String& id)
    {
        for (const auto& meter : manager.getMeters())
            if (meter->getProperties()["bargraphID"].toString() == id)
                return meter.get();
        return nullptr;
    }

    // Wraps meter entries into a theme's components object. An empty string gives a theme with no
    // component entries.
    juce::String themeWithMeters (const juce::String& meterEntries)
    {
        return "{ \"components\": { " + meterEntries + " } }";
    }

    // Members are built in declaration order, so TempHome exists before the processor does. The
    // settings reference stays valid as long as the fixture does.
    struct Fixture
    {
        TempHome home;
        FrameworkProcessor processor;
        GlobalSettingsStore& settings = *processor.getSettingsStore();
    };
}

TEST (LevelMeterManager, OneMeterPerOutputWithItsProperties)
{
    Fixture f;
    // The theme disables vyr_mod_r and turns tapetone_gr vertical; every other output keeps its
    // defaults.
    ScopedTestTheme theme (themeWithMeters (R"(
        "vyr_mod_r": { "type": "meter", "enabled": false },
        "tapetone_gr": { "type": "meter", "orientation": "Vertical" })"));
    LevelMeterManager manager (f.processor);
    manager.createMeters();

    juce::StringArray ids;
    for (const auto& meter : manager.getMeters())
        ids.add (meter->getProperties()["bargraphID"].toString());
    EXPECT_FALSE (ids.contains ("vyr_mod_r")); // "enabled": false
    for (const char* id : { "meter1_left", "meter1_right", "tapetone_gr", "vyr_mod_l" })
        EXPECT_TRUE (ids.contains (id)) << id;

    auto* left = meterOf (manager, "meter1_left");
    ASSERT_NE (left, nullptr);
    EXPECT_EQ (left->getName(), left->getProperties()["bargraphName"].toString());
    EXPECT_EQ (left->getProperties()["bargraphType"].toString(), "vbargraph");
    EXPECT_EQ (left->getProperties()["bargraphUnit"].toString(), "dB");
    // -60 is the output's own lower bound, the same one the first range case falls back to.
    EXPECT_DOUBLE_EQ ((double) left->getProperties()["intrinsicMin"], -60.0);
    EXPECT_FALSE (left->getProperties().contains ("slotCellIndex"));
    EXPECT_FALSE (left->isHorizontal());
    EXPECT_TRUE (left->isVisible());
    // Without a look named by the theme, "Meter".
    EXPECT_NE (dynamic_cast<MeterLookAndFeel*> (&left->getLookAndFeel()), nullptr);

    // Orientation follows the bargraph type unless the theme's orientation overrides it.
    EXPECT_TRUE (meterOf (manager, "vyr_mod_l")->isHorizontal());    // an hbargraph
    EXPECT_FALSE (meterOf (manager, "tapetone_gr")->isHorizontal()); // an hbargraph turned vertical
}

TEST (LevelMeterManager, RangePrecedence)
{
    struct Case
    {
        const char* storedPreset;
        const char* entry;
        float minDb, maxDb;
    };
    // Precedence, as the rows trace it: a known stored preset wins ("Wide" gives -72 to 8 over the
    // theme's -48 to 12). An unknown preset falls through to the theme. A missing end is filled
    // from -60 to 0. A range whose min equals its max is refused, leaving the output's own range.
    const Case cases[] = {
        { "", "", -60.0f, 0.0f },                                      // the output's own range
        { "", R"("minDb": -48, "maxDb": 12)", -48.0f, 12.0f },         // the theme's
        { "", R"("maxDb": 6)", -60.0f, 6.0f },                         // missing end from -60..0
        { "Wide", R"("minDb": -48, "maxDb": 12)", -72.0f, 8.0f },      // the stored preset first
        { "NoSuchPreset", R"("minDb": -48, "maxDb": 12)", -48.0f, 12.0f },
        { "", R"("minDb": 0, "maxDb": 0)", -60.0f, 0.0f },             // an empty range is refused
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.storedPreset) + " / " + c.entry);
        Fixture f;
        f.settings.dbRangePreset = c.storedPreset;
        // The comma is added only for a non-empty entry. With "maxDb": 6 the theme reads
        // "meter1_left": { "type": "meter", "maxDb": 6 }.
        ScopedTestTheme theme (themeWithMeters (juce::String (R"("meter1_left": { "type": "meter")") + (*c.entry ? ", " : "") + c.entry + " }"));
        LevelMeterManager manager (f.processor);
        manager.createMeters();
        auto* meter = meterOf (manager, "meter1_left");
        ASSERT_NE (meter, nullptr);
        EXPECT_FLOAT_EQ (meter->getMinDb(), c.minDb);
        EXPECT_FLOAT_EQ (meter->getMaxDb(), c.maxDb);
    }
}

TEST (LevelMeterManager, BallisticsPrecedenceAndPeakBehaviour)
{
    struct Case
    {
        const char* storedPreset;
        const char* peakBehaviour;
        const char* entry;
        float attack, release, fall, hold;
        int mode;
    };
    // The stored preset overrides the theme's: stored BBC_PPM beats the theme's Fast and gives a
    // linear 8.57 dB/s fall with a 2000 ms hold. Peak behaviour "Hold" sets the hold to -1. The
    // theme's separate times apply when no preset is named. An unknown theme preset with
    // FollowBallistics gives a linear 11.76 dB/s fall.
    const Case cases[] = {
        { "", "", R"("ballisticsPreset": "Fast")", 0, 400, 0, 800, VisualMeter::Exponential },
        { "BBC_PPM", "", R"("ballisticsPreset": "Fast")", 10, 0, 8.57f, 2000, VisualMeter::Linear },
        { "VU", "Hold", "", 300, 300, 0, -1, VisualMeter::Exponential },
        { "", "", R"("attackTimeMs": 5, "releaseTimeMs": 700, "peakHoldTimeMs": 100)", 5, 700, 0, 100, VisualMeter::Exponential },
        { "", "Hold", "", 0, 1500, 0, -1, VisualMeter::Exponential },
        { "", "FollowBallistics", R"("ballisticsPreset": "Unknown")", 0, 0, 11.76f, 2000, VisualMeter::Linear },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.storedPreset) + " / " + c.peakBehaviour + " / " + c.entry);
        Fixture f;
        f.settings.ballisticsPreset = c.storedPreset;
        f.settings.peakBehavior = c.peakBehaviour;
        ScopedTestTheme theme (themeWithMeters (juce::String (R"("meter1_left": { "type": "meter")") + (*c.entry ? ", " : "") + c.entry + " }"));
        LevelMeterManager manager (f.processor);
        manager.createMeters();
        const auto& b = meterOf (manager, "meter1_left")->getBallistics();
        EXPECT_FLOAT_EQ (b.attackMs, c.attack);
        EXPECT_FLOAT_EQ (b.releaseMs, c.release);
        EXPECT_FLOAT_EQ (b.fallRateDbPerSecond, c.fall);
        EXPECT_FLOAT_EQ (b.peakHoldMs, c.hold);
        EXPECT_EQ (b.mode, c.mode);
    }
}

TEST (LevelMeterManager, ThemeOptionsAndColoursOnTheSharedLook)
{
    Fixture f;
    // The "meter" entry applies to every meter: the shared look, the peak colour and hiding the
    // clip indicator reach meter1_left too. Options under "meter1_left" apply only to that meter,
    // so the right meter is not inverted.
    ScopedTestTheme theme (themeWithMeters (R"(
        "meter": { "type": "meter", "lookAndFeel": "VyrMeter", "peakColor": "#FF123456", "showClipIndicator": false },
        "meter1_left": { "type": "meter", "inverted": true, "showValueText": true, "warningThreshold": -9, "criticalThreshold": -2 })"));
    LevelMeterManager manager (f.processor);
    manager.createMeters();

    auto* left = meterOf (manager, "meter1_left");
    auto* right = meterOf (manager, "meter1_right");
    ASSERT_TRUE (left != nullptr && right != nullptr);
    EXPECT_TRUE (left->inverted);
    EXPECT_TRUE (left->showValueText);
    EXPECT_FALSE (left->showClipIndicator);
    EXPECT_FLOAT_EQ (left->getWarningThresholdDb(), -9.0f);
    EXPECT_FLOAT_EQ (left->getCriticalThresholdDb(), -2.0f);
    EXPECT_FALSE (right->inverted);
    // Both meters share one look-and-feel instance rather than one each.
    EXPECT_EQ (&left->getLookAndFeel(), &right->getLookAndFeel());
    EXPECT_NE (dynamic_cast<VyrMeterLookAndFeel*> (&left->getLookAndFeel()), nullptr);
    // The theme's "#FF123456" becomes ARGB 0xff123456 on the shared look.
    EXPECT_EQ (left->getLookAndFeel().findColour (VisualMeter::peakColourId).getARGB(), 0xff123456u);
}

TEST (LevelMeterManager, AnInvertedMeterStartsFromItsOutputsValue)
{
    // The gain-reduction output reads 0 dB before any audio: its inverted meter starts empty,
    // not full from the -100 dB of a meter nobody has fed yet.
    Fixture f;
    ScopedTestTheme theme (themeWithMeters (R"("tapetone_gr": { "type": "meter", "inverted": true })"));
    LevelMeterManager manager (f.processor);
    manager.createMeters();
    auto* gr = meterOf (manager, "tapetone_gr");
    ASSERT_NE (gr, nullptr);
    // One ballistics step with no audio fed in.
    gr->advanceBallistics();
    EXPECT_FLOAT_EQ (gr->getDisplayedLevel(), 0.0f);
    EXPECT_FLOAT_EQ (gr->getPeakHoldLevel(), 0.0f);
}

TEST (LevelMeterManager, GroupsByChannel)
{
    Fixture f;
    // An empty theme still gives every output a meter with its defaults.
    ScopedTestTheme theme (themeWithMeters (""));
    LevelMeterManager manager (f.processor);
    manager.createMeters();

    // Groups are keyed by the id without its channel suffix, and each member's second value is its
    // channel label.
    const auto groups = manager.groupMetersByChannel();
    const auto labelsOf = [&] (const char* group)
    {
        juce::StringArray labels;
        if (auto it = groups.find (group); it != groups.end())
            for (const auto& member : it->second)
                labels.add (member.second);
        return labels.joinIntoString (",");
    };
    EXPECT_EQ (labelsOf ("meter1"), "L,R");
    EXPECT_EQ (labelsOf ("tapetone"), "G");
    EXPECT_EQ (labelsOf ("vyr_mod"), "L,R");
    // Only the three output families form groups.
    EXPECT_EQ (groups.size(), 3u);
}

TEST (LevelMeterManager, Placement)
{
    Fixture f;
    // The level meters and GR placed by the theme (one at a fractional x); the two modulation
    // meters unplaced, stacked from the right as rotated horizontal bars.
    ScopedTestTheme theme (themeWithMeters (R"(
        "meter": { "type": "meter", "width": 8, "height": 200 },
        "meter1_left": { "type": "meter", "x": 772, "y": 38 },
        "meter1_right": { "type": "meter", "x": 786.5, "y": 38, "width": 10 },
        "tapetone_gr": { "type": "meter", "x": 803, "y": 38 })"));
    LevelMeterManager manager (f.processor);
    manager.createMeters();
    // Theme coordinates are offset by the content area's top, so y 38 becomes 56 + 38 = 94.
    manager.layoutMeters ({ 0, 56, 836, 394 });

    EXPECT_EQ (meterOf (manager, "meter1_left")->getBounds(), juce::Rectangle<int> (772, 94, 8, 200));
    // x 786.5 is placed at 786, and the leftover 0.5 is applied as a translation-only transform.
    // The integer x of meter1_left keeps an identity transform.
    EXPECT_EQ (meterOf (manager, "meter1_right")->getBounds(), juce::Rectangle<int> (786, 94, 10, 200));
    EXPECT_TRUE (meterOf (manager, "meter1_right")->getTransform().isOnlyTranslation());
    EXPECT_FLOAT_EQ (meterOf (manager, "meter1_right")->getTransform().getTranslationX(), 0.5f);
    EXPECT_TRUE (meterOf (manager, "meter1_left")->getTransform().isIdentity());

    // Unplaced hbargraphs: x from right - width - 10, each one 200 + 10 further left, rotated.
    EXPECT_EQ (meterOf (manager, "vyr_mod_l")->getBounds(), juce::Rectangle<int> (818, 56, 200, 8));
    EXPECT_EQ (meterOf (manager, "vyr_mod_r")->getBounds(), juce::Rectangle<int> (608, 56, 200, 8));
}

TEST (LevelMeterManager, PushesOnlyMovesAboveATenthOfADecibel)
{
    Fixture f;
    ScopedTestTheme theme (themeWithMeters (""));
    LevelMeterManager manager (f.processor);
    manager.createMeters();

    // Finds the zone the processor writes meter1_left's value to, so the test can set it directly;
    // pollZones reads it from there.
    double* zone = nullptr;
    for (const auto& output : f.processor.getParameterBridge().getOutputs())
        if (output.id == "meter1_left")
            zone = output.zone;
    ASSERT_NE (zone, nullptr);
    auto* meter = meterOf (manager, "meter1_left");

    struct Step { double zoneDb; float meterDb; };
    // From -100: -20 is pushed; small steps are not, until they add up to more than 0.1 dB.
    const Step steps[] = { { -20.0, -20.0f }, { -20.05, -20.0f }, { -20.09, -20.0f }, { -20.15, -20.15f }, { -20.2, -20.15f }, { -6.0, -6.0f } };
    for (const auto& s : steps)
    {
        *zone = s.zoneDb;
        manager.pollZones();
        EXPECT_FLOAT_EQ (meter->getLevelDb(), s.meterDb) << s.zoneDb;
    }
}

TEST (LevelMeterManager, FedFromTheProcessorWhileAudioRunsElsewhere)
{
    Fixture f;
    ScopedTestTheme theme (themeWithMeters (""));
    // The play configuration and prepareToPlay come before the thread starts calling processBlock.
    f.processor.setPlayConfigDetails (2, 2, 48000.0, 512);
    f.processor.prepareToPlay (48000.0, 512);
    LevelMeterManager manager (f.processor);
    manager.createMeters();

    // A 1 kHz sine at half scale on the left, silence on the right: the left meter settles
    // near -6 dBFS (the tape stage may colour it by a few dB), the right one stays low.
    std::atomic<bool> stop { false };
    // The thread renders 512-sample blocks until stop is set, pausing 2 ms between blocks. The
    // meters are fed only through the message loop pumped below.
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        double phase = 0.0;
        while (! stop)
        {
            for (int i = 0; i < 512; ++i)
            {
                buffer.setSample (0, i, (float) (0.5 * std::sin (phase)));
                buffer.setSample (1, i, 0.0f);
                // The phase advances by 2π·1000/48000 per sample, so one cycle takes 48 samples.
                phase += 2.0 * juce::MathConstants<double>::pi * 1000.0 / 48000.0;
            }
            f.processor.processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    auto* left = meterOf (manager, "meter1_left");
    auto* right = meterOf (manager, "meter1_right");
    // The message loop is pumped until the left meter shows more than -12 dB, then for another 300
    // ms so its peak can settle.
    const bool settled = MessagePump::until ([&] { return left->getDisplayedLevelDb() > -12.0f; });
    MessagePump::until ([] { return false; }, 300);
    // The audio thread is stopped and joined before the checks and before releaseResources, so the
    // processor is no longer running blocks when it is released.
    stop = true;
    audio.join();

    EXPECT_TRUE (settled);
    // Half scale is 20·log10(0.5), about -6.02 dB; the 4 dB tolerance allows for the tape stage.
    EXPECT_NEAR (left->getPeakDb(), -6.0f, 4.0f);
    EXPECT_LT (right->getPeakDb(), -40.0f);
    f.processor.releaseResources();
}
