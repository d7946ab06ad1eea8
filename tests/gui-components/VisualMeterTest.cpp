// The level meter's ballistics against closed forms (time constants, dB per second) with an
// injected clock, its latches (clip, held peak), its clicks, its tooltip and its fallback drawing.

#include "gui-components/FrameClockTimer.h"
#include "gui-components/MeterBallisticsPreset.h"
#include "gui-components/VisualMeter.h"
#include "look-and-feels/SimpleMeterLookAndFeel.h"
#include "look-and-feels/VyrMeterLookAndFeel.h"

#include "look-and-feels/LookTestSupport.h"
#include "support/ImageDifference.h"
#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr double tickSeconds = 1.0 / 60.0;

    struct ClockedMeter : VisualMeter
    {
        explicit ClockedMeter (bool horizontal = false) : VisualMeter (horizontal)
        {
            millisecondClock = [this] { return nowMs; };
        }

        void ticks (int n)
        {
            for (int i = 0; i < n; ++i)
            {
                nowMs += 1000.0 * tickSeconds;
                advanceBallistics();
            }
        }

        void usePreset (const juce::String& id)
        {
            const auto p = MeterBallisticsPreset::forID (id);
            setBallistics (p.attackMs, p.releaseMs, p.fallRateDbPerSecond, p.peakHoldMs, p.mode);
        }

        double nowMs = 1.0e6;
    };
}

TEST (VisualMeter, PresetCoefficientsMatchTheirTimeConstants)
{
    // Independent closed forms: a linear fall of F dB/s multiplies the bar by 10^(-F/20) per
    // second; an exponential release of R ms reaches e^-2.2 (about -19 dB) of the way in R ms.
    struct Case { const char* id; double attack, release, fall; };
    const Case cases[] = {
        { "IEC_Digital", 1.0, 0.0, std::pow (10.0, -11.76 / 20.0 * tickSeconds) },  // 0.977687
        { "BBC_PPM", 1.0 - std::exp (-2.2 * tickSeconds / 0.010), 0.0, std::pow (10.0, -8.57 / 20.0 * tickSeconds) }, // fall 0.983690
        { "VU", 0.115048, 0.884952, 1.0 },
        { "DigitalPeak", 1.0, 0.975852, 1.0 },
        { "SomethingElse", 1.0, 0.0, 0.977687 }, // unknown IDs fall like IEC_Digital
    };
    for (const auto& c : cases)
    {
        ClockedMeter meter;
        meter.usePreset (c.id);
        const auto& b = meter.getBallistics();
        EXPECT_NEAR (b.attackCoefficient, c.attack, 2e-6) << c.id;
        EXPECT_NEAR (b.releaseCoefficient, c.release, 2e-6) << c.id;
        EXPECT_NEAR (b.fallFactor, c.fall, 2e-6) << c.id;
    }
}

TEST (VisualMeter, BarFollowsTheClosedForms)
{
    // Exponential: from full scale to silence, after one release time the bar is e^-2.2 high.
    ClockedMeter exponential;
    exponential.usePreset ("DigitalPeak"); // release 1500 ms = 90 ticks
    exponential.setLevelDb (0.0f);
    exponential.ticks (1);
    EXPECT_FLOAT_EQ (exponential.getDisplayedLevel(), 1.0f); // no attack: one tick
    exponential.setLevelDb (-100.0f);
    exponential.ticks (90);
    EXPECT_NEAR (exponential.getDisplayedLevel(), std::exp (-2.2), 1e-4);

    // Linear: one second of IEC fall multiplies the bar by 10^(-11.76/20).
    ClockedMeter linear;
    linear.usePreset ("IEC_Digital");
    linear.setLevelDb (0.0f);
    linear.ticks (1);
    linear.setLevelDb (-100.0f);
    linear.ticks (60);
    EXPECT_NEAR (linear.getDisplayedLevel(), std::pow (10.0, -11.76 / 20.0), 1e-4);

    // VU attack: 300 ms (18 ticks) from silence to full scale reaches 1 - e^-2.2.
    ClockedMeter vu;
    vu.usePreset ("VU");
    vu.setLevelDb (0.0f);
    vu.ticks (18);
    EXPECT_NEAR (vu.getDisplayedLevel(), 1.0 - std::exp (-2.2), 1e-4);

    // Linear without fall rate or release time drops to the target in one tick.
    ClockedMeter instant;
    instant.setBallistics (0.0f, 0.0f, 0.0f, 2000.0f, VisualMeter::Linear);
    EXPECT_FLOAT_EQ (instant.getBallistics().fallFactor, 0.0f);
    instant.setLevelDb (0.0f);
    instant.ticks (1);
    instant.setLevelDb (-30.0f);
    instant.ticks (1);
    EXPECT_FLOAT_EQ (instant.getDisplayedLevel(), 0.5f);
}

// The shared clock ticks with the display of the editor, anywhere from 30 to 144 times a
// second, and a meter's timer fires at most once per tick: the bar must follow the closed forms
// in elapsed time whatever the tick rate. The meter runs on its own timer here; the check is
// made at the time of its last ballistics step, read through its clock.
TEST (VisualMeter, BarFollowsTheClosedFormsAtAnyDisplayRate)
{
    struct Case
    {
        const char* preset;
        float fromDb, toDb;
        double seconds;
        double (*closedForm) (double seconds);
    };
    const Case cases[] = {
        // Exponential release of 1500 ms from full scale: e^-2.2 after one release time.
        { "DigitalPeak", 0.0f, -100.0f, 1.5, [] (double t) { return std::exp (-2.2 * t / 1.5); } },
        // Linear fall of 11.76 dB per second from full scale.
        { "IEC_Digital", 0.0f, -100.0f, 1.0, [] (double t) { return std::pow (10.0, -11.76 / 20.0 * t); } },
        // Attack of 300 ms from silence to full scale.
        { "VU", -100.0f, 0.0f, 0.3, [] (double t) { return 1.0 - std::exp (-2.2 * t / 0.3); } },
    };
    for (const double ticksPerSecond : { 30.0, 60.0, 144.0 })
    {
        for (const auto& c : cases)
        {
            FrameClockTimer::ManualClock clock;
            const auto runFor = [&] (double seconds)
            {
                for (long i = 0; i < std::lround (seconds * ticksPerSecond); ++i)
                    clock.tickAfter (1000.0 / ticksPerSecond);
            };
            VisualMeter meter (false);
            double lastStepMs = 0.0;
            meter.millisecondClock = [&] { return lastStepMs = FrameClockTimer::nowMs(); };
            const auto p = MeterBallisticsPreset::forID (c.preset);
            meter.setBallistics (p.attackMs, p.releaseMs, p.fallRateDbPerSecond, p.peakHoldMs, p.mode);

            meter.setLevelDb (c.fromDb);
            runFor (0.25);
            // A running meter counts a new level from its last step (it cannot know better when
            // it came); a resting one from the moment it is woken.
            const double changeMs = meter.isTicking() ? lastStepMs : FrameClockTimer::nowMs();
            meter.setLevelDb (c.toDb);
            runFor (c.seconds);

            const double elapsed = (lastStepMs - changeMs) / 1000.0;
            EXPECT_GT (elapsed, c.seconds - 0.05) << c.preset << " at " << ticksPerSecond << " ticks/s";
            EXPECT_NEAR (meter.getDisplayedLevel(), c.closedForm (elapsed), 1e-4)
                << c.preset << " at " << ticksPerSecond << " ticks/s, " << elapsed << " s after the change";
        }
    }
}

TEST (VisualMeter, ClipLatchesStrictlyAboveZeroUntilClicked)
{
    SimpleMeterLookAndFeel look;
    ClockedMeter meter;
    meter.setLookAndFeel (&look);
    meter.setSize (8, 100);
    meter.setDbRange (-60.0f, 6.0f);

    meter.setLevelDb (0.0f);
    meter.ticks (1);
    EXPECT_FALSE (meter.isClipped());
    meter.setLevelDb (0.1f);
    meter.ticks (1);
    EXPECT_TRUE (meter.isClipped());
    meter.setLevelDb (-40.0f);
    meter.ticks (200);
    EXPECT_TRUE (meter.isClipped());

    // A click elsewhere re-arms the peak but leaves the light; a click on the light clears only it.
    meter.mouseDown (LookTestSupport::mouseAt (meter, { 4.0f, 90.0f }));
    EXPECT_TRUE (meter.isClipped());
    EXPECT_FLOAT_EQ (meter.getPeakDb(), -40.0f);
    EXPECT_FLOAT_EQ (meter.getPeakHoldLevel(), meter.getDisplayedLevel());
    meter.setLevelDb (-10.0f);
    meter.setLevelDb (-40.0f);
    meter.mouseDown (LookTestSupport::mouseAt (meter, { 4.0f, 2.0f }));
    EXPECT_FALSE (meter.isClipped());
    EXPECT_FLOAT_EQ (meter.getPeakDb(), -10.0f);
    meter.setLookAndFeel (nullptr);
}

TEST (VisualMeter, PeakHoldTimes)
{
    struct Case { float holdMs; int ticksAfterDrop; bool stillHeld; };
    const Case cases[] = {
        { -1.0f, 600, true },   // held until reset
        { 0.0f, 1, false },     // follows the target every tick
        { 500.0f, 29, true },   // 483 ms after the drop
        { 500.0f, 31, false },  // 517 ms: falling
    };
    for (const auto& c : cases)
    {
        ClockedMeter meter;
        meter.setBallistics (0.0f, 300.0f, 0.0f, c.holdMs, VisualMeter::Exponential);
        meter.setLevelDb (-6.0f);
        meter.ticks (1);
        const float held = meter.getPeakHoldLevel();
        EXPECT_FLOAT_EQ (held, 0.9f);
        meter.setLevelDb (-60.0f);
        meter.ticks (c.ticksAfterDrop);
        EXPECT_EQ (meter.getPeakHoldLevel() == held, c.stillHeld) << c.holdMs << " ms, " << c.ticksAfterDrop << " ticks";
    }
}

TEST (VisualMeter, RangeTooltipAndInversion)
{
    ClockedMeter meter;
    EXPECT_EQ (meter.getTooltip(), "-inf dB");
    meter.setLevelDb (-12.34f);
    meter.ticks (1);
    EXPECT_EQ (meter.getTooltip(), "-12.3 dB");

    // A range with max not above min is refused; the meter keeps its previous range.
    meter.setDbRange (0.0f, 0.0f);
    meter.setDbRange (6.0f, -60.0f);
    EXPECT_FLOAT_EQ (meter.getMinDb(), -60.0f);
    EXPECT_FLOAT_EQ (meter.getMaxDb(), 0.0f);
    meter.setDbRange (-24.0f, 0.0f);
    EXPECT_FLOAT_EQ (meter.getBallistics().rangeDb, 24.0f);

    // An inverted meter at the bottom of its scale shows a full bar.
    ClockedMeter inverted;
    inverted.inverted = true;
    inverted.setLevelDb (-60.0f);
    inverted.ticks (1);
    EXPECT_FLOAT_EQ (inverted.getDisplayedLevel(), 1.0f);
}

TEST (VisualMeter, WithoutMeterLookAGreenBarOnGrey)
{
    ClockedMeter meter;
    meter.setSize (10, 100);
    meter.setLevelDb (-15.0f); // three quarters of -60..0
    meter.ticks (1);
    const auto image = LookTestSupport::paintAtZoom (meter, 1.0f, juce::Colours::black);
    EXPECT_EQ (LookTestSupport::countNear (image, { 5, 0, 1, 100 }, juce::Colour (0xff008000)), 75);
    EXPECT_EQ (LookTestSupport::countNear (image, { 5, 0, 1, 100 }, juce::Colour (0xff555555)), 25);
}

namespace
{
    juce::Image paintMeter (VisualMeter& meter)
    {
        juce::Image image (juce::Image::ARGB, meter.getWidth(), meter.getHeight(), true);
        juce::Graphics g (image);
        meter.paintEntireComponent (g, false);
        return image;
    }
}

// Meters used to repaint on every tick; they now repaint only when what they draw moved, so an
// idle editor costs nothing. The renderer itself is the reference: whenever a tick asks for no
// repaint, painting now gives the pixels on screen (those of the last requested repaint) up to
// the renderer's own edge resolution, 1/256 of a pixel: a step or two of one channel.
TEST (VisualMeter, RepaintsOnlyWhenTheDrawingChanges)
{
    VyrMeterLookAndFeel look;
    for (const bool horizontal : { false, true })
    {
        ClockedMeter meter (horizontal);
        meter.setLookAndFeel (&look);
        meter.showValueText = true;
        meter.setSize (horizontal ? 200 : 24, horizontal ? 24 : 200);
        meter.setVisible (true);
        auto& recorder = RepaintRecorder::attachTo (meter);
        auto shown = paintMeter (meter);
        int largestDrift = 0;

        int ticksWithRepaint = 0, ticksWithout = 0;
        const auto tickAndCheck = [&] (int n)
        {
            for (int i = 0; i < n; ++i)
            {
                recorder.clear();
                meter.nowMs += 1000.0 * tickSeconds;
                meter.tick();
                // A paint without a pending repaint draws what the last one drew, so it records
                // nothing new in the meter.
                const auto now = paintMeter (meter);
                if (recorder.any())
                {
                    ++ticksWithRepaint;
                    shown = now;
                }
                else
                {
                    ++ticksWithout;
                    largestDrift = std::max (largestDrift, ImageDifference::largestChannelDifference (now, shown));
                }
            }
        };

        tickAndCheck (30); // silence from the start: nothing moves, the timer rests
        EXPECT_EQ (ticksWithRepaint, 0);
        EXPECT_FALSE (meter.isTicking());

        meter.setLevelDb (-12.0f);
        tickAndCheck (1); // the bar jumps up (no attack time)
        EXPECT_EQ (ticksWithRepaint, 1);

        ticksWithRepaint = ticksWithout = 0;
        meter.setLevelDb (-12.00001f); // far below a renderer step (1/256 pixel) of this bar
        tickAndCheck (30);
        EXPECT_EQ (ticksWithRepaint, 0);

        meter.setLevelDb (0.5f); // over 0 dB: the bar rises and the clip light comes on
        tickAndCheck (1);
        EXPECT_EQ (ticksWithRepaint, 1);
        EXPECT_TRUE (meter.isClipped());

        // Release after the peak hold: the bar and the peak line fall for a while, then rest.
        ticksWithRepaint = ticksWithout = 0;
        meter.setLevelDb (-100.0f);
        tickAndCheck (60 * 15);
        EXPECT_GT (ticksWithRepaint, 100) << "the fall was not drawn";
        EXPECT_GT (ticksWithout, 60) << "the meter kept repainting once at rest";
        ticksWithRepaint = 0;
        tickAndCheck (60);
        EXPECT_EQ (ticksWithRepaint, 0);
        EXPECT_LE (largestDrift, 2) << "the screen fell behind what the meter would draw";
        EXPECT_FALSE (meter.isTicking()) << "a meter at rest kept its timer";
        EXPECT_EQ (meter.getDisplayedLevel(), 0.0f);
        EXPECT_EQ (meter.getTooltip(), "-inf dB");

        // What it needs to move again wakes it.
        meter.setLevelDb (-20.0f);
        EXPECT_TRUE (meter.isTicking());

        meter.setLookAndFeel (nullptr);
    }
}
