// The XY scope over the processor's real outputs: mapping, trail, marker, sources that do
// not exist, the history and refresh limits.

#include "gui-components/FrameClockTimer.h"
#include "gui-components/XYScopeComponent.h"
#include "look-and-feels/ScopedTestTheme.h"
#include "processor/FrameworkProcessor.h"
#include "support/ImageDifference.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>

using GUIComponents::XYScopeComponent;

namespace
{
    juce::String scopeTheme (const juce::String& extra)
    {
        // The raw string ends right after markerColor, so any extra must begin with a comma. The
        // closing braces are added after it.
        return R"({ "xyScopes": { "default": { "x": 0, "y": 0, "width": 100, "height": 100,
            "bargraphX": "vyr_mod_l", "bargraphY": "vyr_mod_r", "showGrid": false, "markerSize": 2,
            "backgroundColor": "#FF000000", "lineColor": "#FF00FF00", "markerColor": "#FFFF0000")"
               + extra + "} } }";
    }

    // Members are built in declaration order: home, then theme, then processor, then scope. So the
    // theme and the processor exist before the constructor initialises the scope, and they are
    // destroyed in reverse order.
    struct ScopeOnProcessor
    {
        explicit ScopeOnProcessor (const juce::String& extra) : theme (scopeTheme (extra))
        {
            scope.setProcessor (&processor);
            scope.initialise();
            // These point at the values behind the two outputs. Writing through them sets what the
            // next takeSample reads.
            x = processor.getParameterBridge().findOutput ("vyr_mod_l")->zone;
            y = processor.getParameterBridge().findOutput ("vyr_mod_r")->zone;
        }

        // Sets both axes, takes exactly one sample, and returns the rendering that results.
        juce::Image sample (double xValue, double yValue)
        {
            *x = xValue;
            *y = yValue;
            scope.takeSample();
            return scope.createComponentSnapshot (scope.getLocalBounds(), false, 1.0f);
        }

        TempHome home;
        ScopedTestTheme theme;
        FrameworkProcessor processor;
        XYScopeComponent scope;
        double* x = nullptr;
        double* y = nullptr;
    };

    // Looks for an exact match, so blended edge pixels of a near colour do not count.
    bool hasColour (const juce::Image& image, juce::Colour colour)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) == colour)
                    return true;
        return false;
    }
}

// x maps -1..1 onto 0..100 left to right, and y maps onto 100..0. (0.5, -0.5) gives 50 + 25 = 75
// and 50 + 25 = 75. (3, -7) clamps to (1, -1), which lands on the last pixel, 99.
TEST (XYScope, PlotsTheTwoOutputsWithThePositiveQuadrantUpAndRight)
{
    ScopeOnProcessor s (R"(, "historyLength": 3)");
    ASSERT_NE (s.x, nullptr);
    ASSERT_TRUE (s.scope.hasSources());

    struct Case { double x, y; int px, py; };
    for (const auto& c : { Case { 0.5, -0.5, 75, 75 }, Case { -0.5, 0.5, 25, 25 }, Case { 0.0, 0.0, 50, 50 },
                           Case { 3.0, -7.0, 99, 99 } /* clamped onto the border */ })
    {
        const auto image = s.sample (c.x, c.y);
        EXPECT_EQ (image.getPixelAt (c.px, c.py), juce::Colour (0xffff0000)) << c.x << ", " << c.y;
    }
}

TEST (XYScope, AnIdWithoutAnOutputLeavesItsAxisAtTheCentre)
{
    TempHome home;
    ScopedTestTheme theme (R"({ "xyScopes": { "default": { "x": 0, "y": 0, "bargraphX": "no_such_output",
        "bargraphY": "neither", "markerColor": "#FFFF0000", "showGrid": false, "markerSize": 2 } } })");
    FrameworkProcessor processor;
    XYScopeComponent scope;
    scope.setProcessor (&processor);
    scope.initialise();
    // Neither ID names an output, yet sampling and painting still work. The missing axes sit at 0,
    // so the marker lands at the centre, (50, 50), of the 100 by 100 default bounds.
    EXPECT_FALSE (scope.hasSources());
    scope.takeSample();
    const auto image = scope.createComponentSnapshot (scope.getLocalBounds(), false, 1.0f);
    EXPECT_EQ (scope.getBounds(), juce::Rectangle<int> (0, 0, 100, 100));
    EXPECT_EQ (image.getPixelAt (50, 50), juce::Colour (0xffff0000));
}

TEST (XYScope, ASinglePointDrawsOnlyTheMarkerAndNoLengthBelowOneIsKept)
{
    // A length of 1, 0 or -5 all leave a history of 1. A single point gives no segment, so the
    // line colour must appear nowhere.
    for (const char* length : { "1", "0", "-5" })
    {
        ScopeOnProcessor s (juce::String (R"(, "historyLength": )") + length);
        EXPECT_EQ (s.scope.getHistoryLength(), 1) << length;
        const auto image = s.sample (0.5, 0.5);
        // (0.5, 0.5) maps to x = 75 and y = 50 - 25 = 25.
        EXPECT_EQ (image.getPixelAt (75, 25), juce::Colour (0xffff0000));
        EXPECT_FALSE (hasColour (image, juce::Colour (0xff00ff00))) << length; // no segment
    }
}

TEST (XYScope, TheOldestSegmentFadesOut)
{
    ScopeOnProcessor s (R"(, "historyLength": 3, "showMarker": false, "lineThickness": 3)");
    // Three points on the middle row: segment 0 runs from pixel 0 to 50 and segment 1 from 50 to
    // 100. With the marker hidden, red must stay at 0.
    s.sample (-1.0, 0.0);
    s.sample (0.0, 0.0);
    const auto image = s.sample (1.0, 0.0);
    // t = i / (N - 1): segment 0 (alpha 0) spans the left half, segment 1 (alpha 128) the right.
    EXPECT_EQ (image.getPixelAt (25, 50), juce::Colour (0xff000000));
    EXPECT_NEAR (image.getPixelAt (75, 50).getGreen(), 128, 2);
    EXPECT_EQ (image.getPixelAt (75, 50).getRed(), 0);
}

TEST (XYScope, RefreshRateIsHeldBetween10And120Hz)
{
    struct Case { const char* rate; int intervalMs; };
    // The rate is clamped to 10..120 Hz, and the interval is 1000 / rate, truncated. 0 and 5
    // become 10 Hz, giving 100 ms. 60 Hz gives 16.67, cut to 16. 500 becomes 120 Hz, giving 8.33,
    // cut to 8.
    for (const auto& c : { Case { "0", 100 }, Case { "5", 100 }, Case { "60", 16 }, Case { "500", 8 } })
    {
        ScopeOnProcessor s (juce::String (R"(, "refreshRateHz": )") + c.rate);
        EXPECT_EQ (s.scope.getTimerIntervalMs(), c.intervalMs) << c.rate;
    }
}

// The scope used to repaint on every tick; it now repaints only when a sample changed what it
// draws. A sample reported as unchanged must leave the rendering as it was (up to the
// renderer's 1/256-pixel edge resolution).
TEST (XYScope, RepaintsOnlyWhenASampleChangesTheTrail)
{
    ScopeOnProcessor s (R"(, "historyLength": 4)");
    // Starts from a single sample at the origin, which is the rendering taken as shown.
    auto shown = s.sample (0.0, 0.0);

    struct Phase { const char* what; double x, y; int samples, repaints; };
    // With a ring of 4, a new resting point needs 4 samples to push out every older point. Each of
    // those changes the trail; the samples after that change nothing.
    const Phase phases[] = {
        { "outputs at rest fill the ring of 4, then stop repainting", 0.5, -0.25, 10, 4 },
        { "a move below a renderer step changes nothing drawn", 0.5 + 1.0e-7, -0.25, 5, 0 },
        { "a move of a pixel runs through the ring", 0.5, -0.2, 10, 4 },
        { "a move to the border", 1.0, -0.2, 10, 4 },
        { "a value beyond the border is drawn on it: nothing moves", 3.0, -0.2, 5, 0 },
    };
    for (const auto& phase : phases)
    {
        int repaints = 0;
        for (int i = 0; i < phase.samples; ++i)
        {
            *s.x = phase.x;
            *s.y = phase.y;
            const bool changed = s.scope.takeSample();
            const auto now = s.scope.createComponentSnapshot (s.scope.getLocalBounds(), false, 1.0f);
            // Only a sample reported as changed replaces the reference rendering. An unchanged one
            // must match it within 2 per channel.
            if (changed)
            {
                ++repaints;
                shown = now;
            }
            else
                EXPECT_LE (ImageDifference::largestChannelDifference (now, shown), 2) << phase.what;
        }
        EXPECT_EQ (repaints, phase.repaints) << phase.what;
    }
}

// The shared clock ticks with the display (30 to 144 times a second); the trail keeps one
// sample per interval, and so its time span, whatever the tick rate.
TEST (XYScope, SamplesOncePerIntervalAtAnyDisplayRate)
{
    for (const double ticksPerSecond : { 30.0, 60.0, 144.0 })
    {
        // Declared before the scope, so it outlives the scope within each pass.
        FrameClockTimer::ManualClock clock;
        // Samples every 16 ms. Two seconds of ticks give about 2000 / 16 = 125 samples at each
        // rate, well within the history of 1000.
        ScopeOnProcessor s (R"(, "historyLength": 1000, "sampleRateMs": 16)");
        const double start = clock.getNowMs();
        for (int i = 0; i < 2 * (int) ticksPerSecond; ++i)
            clock.tickAfter (1000.0 / ticksPerSecond);
        // The scope's timer may have last fired a tick before the end.
        EXPECT_NEAR ((double) s.scope.getWriteIndex(), std::floor ((clock.getNowMs() - start) / 16.0), 1.0)
            << ticksPerSecond << " ticks/s";
    }
}
