// The scrolling bar graph over the processor's real outputs: value ranges, the ring, the
// fills and the markers.

#include "gui-components/FrameClockTimer.h"
#include "gui-components/ScrollingBarGraphComponent.h"
#include "look-and-feels/ScopedTestTheme.h"
#include "processor/FrameworkProcessor.h"
#include "support/ImageDifference.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>

using GUIComponents::ScrollingBarGraphComponent;

namespace
{
    // Builds a theme with one 100x100 graph at the origin, a ring of 5 steps, a black background
    // and green, orange and blue lines for the first three sources; extra is pasted into the
    // object as it stands, so it must start with a comma.
    juce::String graphTheme (const juce::String& ids, const juce::String& extra = {})
    {
        return R"({ "scrollingBarGraphs": { "default": { "x": 0, "y": 0, "width": 100, "height": 100,
            "bargraphIDs": )" + ids + R"(, "historyLength": 5, "backgroundColor": "#FF000000",
            "lineColor": "#FF00FF00", "lineColorSecondary": "#FFFF8C45", "lineColorTertiary": "#FF0000FF")"
               + extra + "} } }";
    }

    // Three sources, so the tertiary-only features (own range, hanging fill) come into play.
    const juce::String threeSources = R"([ "vyr_mod_l", "vyr_mod_r", "tapetone_gr" ])";

    // Members are built in declaration order, so the temporary home, theme and processor all exist
    // before the constructor body initialises the graph; the graph is destroyed first.
    struct GraphOnProcessor
    {
        explicit GraphOnProcessor (const juce::String& themeText) : theme (themeText)
        {
            graph.setProcessor (&processor);
            graph.initialise();
        }

        // Writes the value straight into the processor output that the graph samples on each step.
        void set (const char* id, double value) { *processor.getParameterBridge().findOutput (id)->zone = value; }
        // Snapshot at scale 1, so pixel coordinates match the 100x100 local bounds.
        juce::Image paint() { return graph.createComponentSnapshot (graph.getLocalBounds(), false, 1.0f); }

        TempHome home;
        ScopedTestTheme theme;
        FrameworkProcessor processor;
        ScrollingBarGraphComponent graph;
    };
}

TEST (ScrollingBarGraph, MapsEachSourceThroughItsRange)
{
    // Normalised sources map -1..1 (0 gives 0.5, 3 clamps to 1); otherwise minDb..maxDb, -60..0,
    // applies (-30 gives 0.5, -100 and 6 clamp); source index 2 keeps its own -24..0 even when
    // normalised (-12 gives 0.5).
    struct Case { bool normalized; size_t source; float value, proportion; };
    const Case cases[] = {
        { true, 0, -1.0f, 0.0f }, { true, 0, 0.0f, 0.5f }, { true, 1, 1.0f, 1.0f }, { true, 0, 3.0f, 1.0f },
        { false, 0, -30.0f, 0.5f }, { false, 1, -100.0f, 0.0f }, { false, 0, 6.0f, 1.0f },
        { true, 2, -12.0f, 0.5f }, { true, 2, -48.0f, 0.0f }, { false, 3, 0.0f, 1.0f }, // own range -24..0
    };
    for (const auto& c : cases)
    {
        // The normalised flag is theme-wide, so each case loads its own theme before building a
        // graph.
        ScopedTestTheme theme (juce::String (R"({ "scrollingBarGraphs": { "default": { "minDb": -60, "maxDb": 0,
            "normalized": )") + (c.normalized ? "true" : "false") + "} } }");
        ScrollingBarGraphComponent graph;
        graph.initialise();
        EXPECT_FLOAT_EQ (graph.normaliseValue (c.value, c.source), c.proportion) << c.value << " source " << c.source;
    }
}

TEST (ScrollingBarGraph, MarkersFollowTheLineColourUnlessGivenAndSitAtTheRightEdge)
{
    GraphOnProcessor g (graphTheme (threeSources, R"(, "normalized": true, "showMarker": true, "markerSize": 3,
        "markerColorSecondary": "#FFFFFFFF")"));
    // No primary marker colour is given, so the first marker takes the primary line colour, green.
    EXPECT_EQ (g.graph.getMarkerColour(), juce::Colour (0xff00ff00));

    g.set ("vyr_mod_l", 1.0);   // top
    g.set ("vyr_mod_r", 0.0);   // middle
    g.set ("tapetone_gr", -24.0); // bottom of its own range
    g.graph.scrollOneStep();
    const auto image = g.paint();
    // Column 98 lies inside the 3-pixel markers at the right edge; rows 1, 50 and 98 are the top,
    // middle and bottom for values 1, 0 and -24. The second marker takes its given white and the
    // third the tertiary line colour.
    EXPECT_EQ (image.getPixelAt (98, 1), juce::Colour (0xff00ff00));
    EXPECT_EQ (image.getPixelAt (98, 50), juce::Colour (0xffffffff));
    EXPECT_EQ (image.getPixelAt (98, 98), juce::Colour (0xff0000ff));
    EXPECT_EQ (image.getPixelAt (95, 50), juce::Colour (0xff000000)); // only 3 pixels left of the edge
}

TEST (ScrollingBarGraph, TheTertiaryFillHangsFromTheTopAndNeedsThreeSources)
{
    // Zero line thickness leaves only the fill, and equal top and bottom colours make it a uniform
    // red.
    const juce::String fill = R"(, "tertiaryShowFill": true, "tertiaryFillColor": "#FFFF0000",
        "tertiaryFillColorBottom": "#FFFF0000", "lineThickness": 0)";
    GraphOnProcessor g (graphTheme (threeSources, fill));
    g.set ("tapetone_gr", -12.0); // halfway down
    // Five steps fill the ring of 5, so every column holds the value.
    for (int i = 0; i < 5; ++i)
        g.graph.scrollOneStep();
    auto image = g.paint();
    // The fill runs from the top down to the halfway value, so y = 10 is red and y = 90 is
    // background.
    EXPECT_EQ (image.getPixelAt (50, 10), juce::Colour (0xffff0000));
    EXPECT_EQ (image.getPixelAt (50, 90), juce::Colour (0xff000000));

    // The same fill settings with only two sources draw no tertiary fill.
    GraphOnProcessor two (graphTheme (R"([ "vyr_mod_l", "vyr_mod_r" ])", fill));
    image = two.paint();
    EXPECT_EQ (image.getPixelAt (50, 10), juce::Colour (0xff000000));
}

TEST (ScrollingBarGraph, AMissingOutputDrawsAFlatLineAtTheBottom)
{
    // An id with no matching output reads as the bottom of the range, so the 2-pixel line runs
    // along the bottom row and leaves y = 90 black.
    GraphOnProcessor g (graphTheme (R"([ "no_such_output" ])", R"(, "lineThickness": 2, "fadeEnd": 1)"));
    g.graph.scrollOneStep();
    const auto image = g.paint();
    EXPECT_EQ (image.getPixelAt (50, 99), juce::Colour (0xff00ff00));
    EXPECT_EQ (image.getPixelAt (50, 90), juce::Colour (0xff000000));
}

TEST (ScrollingBarGraph, ANewHistoryLengthRestartsTheRingAndNewIdsKeepIt)
{
    GraphOnProcessor g (graphTheme (threeSources));
    g.graph.scrollOneStep();
    g.graph.scrollOneStep();
    // Each step moves the write index on by one.
    EXPECT_EQ (g.graph.getWriteIndex(), 2u);

    auto& manager = Theme::ThemeManager::getInstance();
    // Reloading the theme reaches the live graph; changing only the ids keeps the write index and
    // changes the source count.
    ASSERT_TRUE (manager.loadThemeFromString (graphTheme (R"([ "vyr_mod_l" ])")));
    EXPECT_EQ (g.graph.getWriteIndex(), 2u);
    EXPECT_EQ (g.graph.getNumSources(), 1u);

    // Any new history length restarts the ring at 0; "0" is raised to 1.
    for (const char* length : { "8", "0" })
    {
        ASSERT_TRUE (manager.loadThemeFromString (graphTheme (threeSources, juce::String (R"(, "historyLength": )") + length)));
        EXPECT_EQ (g.graph.getWriteIndex(), 0u);
    }
    EXPECT_EQ (g.graph.getHistoryLength(), 1); // never an empty ring
    // A step and a paint on the one-slot ring must still run.
    g.graph.scrollOneStep();
    g.paint();
}

TEST (ScrollingBarGraph, RefreshRateIsHeldBetween10And120Hz)
{
    // The rate is clamped to 10..120 Hz and the interval is 1000 / rate truncated: 0 becomes 10 Hz
    // and 100 ms, 30 gives 33 ms, 1000 becomes 120 Hz and 8 ms.
    for (const auto& [rate, interval] : { std::pair { "0", 100 }, std::pair { "30", 33 }, std::pair { "1000", 8 } })
    {
        GraphOnProcessor g (graphTheme (threeSources, juce::String (R"(, "refreshRateHz": )") + rate));
        EXPECT_EQ (g.graph.getTimerIntervalMs(), interval) << rate;
    }
}

// The graph used to repaint on every tick; it now repaints only when a step changed what it
// draws. A step reported as unchanged must leave the rendering as it was (up to the
// renderer's 1/256-pixel edge resolution).
TEST (ScrollingBarGraph, RepaintsOnlyWhenAStepChangesTheDrawing)
{
    // Every fill and marker is turned on, so a change in any of them has to be reported.
    GraphOnProcessor g (graphTheme (threeSources, R"(, "normalized": true, "showFill": true, "showMarker": true,
        "tertiaryShowFill": true)"));
    g.graph.setVisible (true);
    auto shown = g.paint();

    struct Phase { const char* what; double left, right, gainReduction; int steps, repaints; };
    // Held values fill the ring of 5 in 5 changed steps, then stop; a move of 1e-7 changes
    // nothing; moving one primary or the tertiary source scrolls the new value through all 5
    // slots.
    const Phase phases[] = {
        { "outputs at rest fill the ring of 5, then stop repainting", 0.25, -0.5, -6.0, 12, 5 },
        { "a move below a renderer step changes nothing drawn", 0.25 + 1.0e-7, -0.5, -6.0, 6, 0 },
        { "a move of a pixel scrolls through the ring", 0.27, -0.5, -6.0, 12, 5 },
        { "the third source alone moving", 0.27, -0.5, -3.0, 12, 5 },
    };
    for (const auto& phase : phases)
    {
        int repaints = 0;
        for (int i = 0; i < phase.steps; ++i)
        {
            g.set ("vyr_mod_l", phase.left);
            g.set ("vyr_mod_r", phase.right);
            g.set ("tapetone_gr", phase.gainReduction);
            // scrollOneStep reports whether the step changed what is drawn.
            const bool changed = g.graph.scrollOneStep();
            const auto now = g.paint();
            // A changed step becomes the new reference; an unchanged one must match it within 2
            // per channel.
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

// The shared clock ticks with the display (30 to 144 times a second); the graph scrolls by one
// step per interval, so its time span holds, whatever the tick rate.
TEST (ScrollingBarGraph, ScrollsOncePerIntervalAtAnyDisplayRate)
{
    for (const double ticksPerSecond : { 30.0, 60.0, 144.0 })
    {
        for (const double intervalMs : { 33.0, 50.0 })
        {
            FrameClockTimer::ManualClock clock;
            // A 1000-step ring keeps the write index from wrapping, so it counts the steps: at
            // most about 61 in two seconds at 33 ms.
            GraphOnProcessor g (graphTheme (threeSources, R"(, "historyLength": 1000, "scrollSpeedMs": )"
                                                              + juce::String (intervalMs)));
            const double start = clock.getNowMs();
            // Two seconds of ticks: at 30 ticks/s and 33 ms that is 60 ticks, 2000 ms, and
            // floor(2000 / 33) = 60 expected steps, give or take one.
            for (int i = 0; i < 2 * (int) ticksPerSecond; ++i)
                clock.tickAfter (1000.0 / ticksPerSecond);
            // The graph's timer may have last fired a tick before the end.
            EXPECT_NEAR ((double) g.graph.getWriteIndex(), std::floor ((clock.getNowMs() - start) / intervalMs), 1.0)
                << ticksPerSecond << " ticks/s, " << intervalMs << " ms";
        }
    }
}
