// The spectrum analyser component over the real analyser unit: a sine's peak lands at its
// frequency on the plot, the margins and labels, the red outline without an analyser, the
// display modes and the refresh-rate limits.

#include "gui-components/FrameClockTimer.h"
#include "gui-components/SpectrumAnalyzerComponent.h"
#include "dsp-engine/SpectrumAnalyzerDSP.h"
#include "look-and-feels/ScopedTestTheme.h"
#include "processor/FrameworkProcessor.h"
#include "support/ImageDifference.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using GUIComponents::SpectrumAnalyzerComponent;

namespace
{
    juce::String analyserTheme (const juce::String& extra)
    {
        return R"({ "spectrumAnalyzers": { "default": { "x": 0, "y": 0, "width": 400, "height": 200,
            "backgroundColor": "#FF000000", "gridColor": "#00000000", "lineColor": "#FFFFFFFF",
            "fillColor": "#FF00FF00", "labelColor": "#FF888888")" + extra + "} } }";
    }

    /** An analyser unit that has heard a sine on both channels. */
    std::unique_ptr<SpectrumAnalyzerDSP> analyserOfSine (double frequency, double amplitude)
    {
        auto unit = std::make_unique<SpectrumAnalyzerDSP>();
        unit->init (44100);
        std::vector<double> left (8192), right;
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (double) i / 44100.0);
        right = left;
        double* channels[] = { left.data(), right.data() };
        unit->compute ((int) left.size(), channels, channels);
        return unit;
    }

    juce::Image paint (SpectrumAnalyzerComponent& c) { return c.createComponentSnapshot (c.getLocalBounds(), false, 1.0f); }

    bool isGreen (juce::Colour c) { return c.getGreen() > 100 && c.getRed() == 0 && c.getBlue() == 0; }

    /** The middle of the highest run of green columns: the curve's peak; -1 without green. */
    float peakColumn (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
        {
            int first = -1, last = -1;
            for (int x = 0; x < image.getWidth(); ++x)
                if (isGreen (image.getPixelAt (x, y)))
                {
                    first = first < 0 ? x : first;
                    last = x;
                }
            if (first >= 0)
                return (float) (first + last) * 0.5f;
        }
        return -1.0f;
    }
}

TEST (SpectrumAnalyzerComponent, ASinesPeakLandsAtItsFrequencyOnTheLogAxis)
{
    for (double frequency : { 100.0, 1000.0, 8000.0 })
    {
        ScopedTestTheme theme (analyserTheme (R"(, "displayMode": "filled", "fillColorBottom": "#FF00FF00",
            "showFrequencyLabels": false, "showDbLabels": false)"));
        auto unit = analyserOfSine (frequency, 0.5);
        SpectrumAnalyzerComponent analyser;
        analyser.setAnalyser (unit.get());
        analyser.initialise();
        analyser.refresh();
        ASSERT_TRUE (unit->getEngine().hasNewData.load());

        // 20 Hz to 20 kHz is ten octaves across the 400 pixels with no label margins.
        const double expectedX = 400.0 * std::log2 (frequency / 20.0) / std::log2 (1000.0);
        EXPECT_NEAR (peakColumn (paint (analyser)), expectedX, 5.0) << frequency;
    }
}

TEST (SpectrumAnalyzerComponent, PlotMarginsAndLabels)
{
    auto unit = analyserOfSine (1000.0, 0.5);
    {
        ScopedTestTheme theme (analyserTheme (""));
        SpectrumAnalyzerComponent analyser;
        analyser.setAnalyser (unit.get());
        analyser.initialise();
        EXPECT_EQ (analyser.getPlotArea(), juce::Rectangle<float> (35, 5, 360, 175)); // 35 / 20 / 5 / 5
        EXPECT_FLOAT_EQ (analyser.frequencyToX (20.0f, analyser.getPlotArea()), 35.0f);
        EXPECT_FLOAT_EQ (analyser.frequencyToX (20000.0f, analyser.getPlotArea()), 395.0f);
        EXPECT_FLOAT_EQ (analyser.frequencyToX (5.0f, analyser.getPlotArea()), 35.0f); // clamped
        EXPECT_FLOAT_EQ (analyser.levelToY (0.0f, analyser.getPlotArea()), 5.0f);
        EXPECT_FLOAT_EQ (analyser.levelToY (-72.0f, analyser.getPlotArea()), 180.0f);

        // Labels in the margins: grey pixels left of the plot and below it.
        const auto image = paint (analyser);
        int leftGrey = 0, bottomGrey = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x)
            {
                const auto p = image.getPixelAt (x, y);
                const bool grey = p.getRed() > 40 && p.getRed() == p.getGreen() && p.getGreen() == p.getBlue();
                leftGrey += grey && x < 33 ? 1 : 0;
                bottomGrey += grey && x >= 35 && y > 181 ? 1 : 0;
            }
        EXPECT_GT (leftGrey, 20);
        EXPECT_GT (bottomGrey, 20);
    }
    {
        ScopedTestTheme theme (analyserTheme (R"(, "showDbLabels": false, "showFrequencyLabels": false)"));
        SpectrumAnalyzerComponent analyser;
        analyser.setAnalyser (unit.get());
        analyser.initialise();
        EXPECT_EQ (analyser.getPlotArea(), juce::Rectangle<float> (0, 5, 395, 195));
    }

    struct Label { float frequency; const char* text; };
    for (const auto& c : { Label { 20, "20" }, Label { 50, "50" }, Label { 500, "500" }, Label { 1000, "1k" },
                           Label { 2500, "2.5k" }, Label { 10000, "10k" }, Label { 20000, "20k" } })
        EXPECT_EQ (SpectrumAnalyzerComponent::formatFrequencyLabel (c.frequency), c.text);
}

TEST (SpectrumAnalyzerComponent, WithoutAnAnalyserItDrawsARedOutlineAndIdles)
{
    ScopedTestTheme theme (analyserTheme (R"(, "gridColor": "#FFFFFFFF")"));
    SpectrumAnalyzerComponent analyser;
    analyser.initialise();
    EXPECT_EQ (analyser.getAnalyser(), nullptr);
    analyser.refresh();
    const auto image = paint (analyser);
    for (const auto& p : { juce::Point<int> (0, 0), { 1, 100 }, { 399, 199 }, { 200, 198 } })
        EXPECT_EQ (image.getPixelAt (p.x, p.y), juce::Colour (0xffff0000)) << p.toString();
    EXPECT_EQ (image.getPixelAt (200, 100), juce::Colour (0xff000000)); // no grid, no curve
    EXPECT_EQ (image.getPixelAt (2, 100), juce::Colour (0xff000000));
}

TEST (SpectrumAnalyzerComponent, FindsTheAnalyserInTheProcessorsGraph)
{
    TempHome home;
    ScopedTestTheme theme (analyserTheme (""));
    FrameworkProcessor processor;
    SpectrumAnalyzerComponent analyser;
    analyser.setProcessor (&processor);
    analyser.initialise();
    EXPECT_NE (analyser.getAnalyser(), nullptr);
}

TEST (SpectrumAnalyzerComponent, DisplayModesAndTheFlatFill)
{
    using Mode = SpectrumAnalyzerComponent::DisplayMode;
    struct Case { const char* text; Mode mode; };
    for (const auto& c : { Case { "line", Mode::Line }, Case { "Bars", Mode::Bars }, Case { "FilledLine", Mode::FilledLine },
                           Case { "filled_line", Mode::FilledLine }, Case { "filled", Mode::Filled }, Case { "dots", Mode::Filled } })
        EXPECT_EQ (SpectrumAnalyzerComponent::parseDisplayMode (c.text), c.mode) << c.text;

    // A bottom colour with alpha 0 gives a flat fill in the fill colour; bars fill in it too.
    auto unit = analyserOfSine (1000.0, 0.9);
    for (const char* mode : { "filled", "bars" })
    {
        ScopedTestTheme theme (analyserTheme (juce::String (R"(, "displayMode": ")") + mode
                                              + R"(", "fillColorBottom": "#00FF0000", "showFrequencyLabels": false, "showDbLabels": false)"));
        SpectrumAnalyzerComponent analyser;
        analyser.setAnalyser (unit.get());
        analyser.initialise();
        analyser.refresh();
        const auto image = paint (analyser);
        const int x = (int) peakColumn (image);
        ASSERT_GE (x, 0) << mode;
        EXPECT_TRUE (isGreen (image.getPixelAt (x, 195))) << mode; // down to the bottom
        if (juce::String (mode) == "filled")
        {
            EXPECT_EQ (image.getPixelAt (x, 195), juce::Colour (0xff00ff00)); // not faded
        }
    }
}

TEST (SpectrumAnalyzerComponent, RefreshRateIsHeldBetween10And120HzAndReachesTheEngine)
{
    auto unit = analyserOfSine (1000.0, 0.5);
    struct Case { const char* rate; int intervalMs; float engineRate; };
    for (const auto& c : { Case { "500", 8, 120.0f }, Case { "5", 100, 10.0f }, Case { "30", 33, 30.0f } })
    {
        ScopedTestTheme theme (analyserTheme (juce::String (R"(, "refreshRateHz": )") + c.rate));
        SpectrumAnalyzerComponent analyser;
        analyser.setAnalyser (unit.get());
        analyser.initialise();
        EXPECT_EQ (analyser.getTimerIntervalMs(), c.intervalMs) << c.rate;
        EXPECT_FLOAT_EQ (unit->getEngine().getSettings().refreshRate, c.engineRate) << c.rate;
    }
}

// The engine reports new data on every tick once it has a spectrum, so the analyser used to
// repaint 60 times a second forever; it now repaints only while its curve moves on screen.
// A tick reported as still must leave the rendering as it was (up to the renderer's 1/256
// pixel edges).
TEST (SpectrumAnalyzerComponent, RepaintsOnlyWhileTheCurveMoves)
{
    ScopedTestTheme theme (analyserTheme (R"(, "displayMode": "filledLine")"));
    auto unit = analyserOfSine (1000.0, 0.5);
    SpectrumAnalyzerComponent analyser;
    analyser.setAnalyser (unit.get());
    analyser.initialise();

    juce::Image shown;
    int moving = 0, still = 0, largestDrift = 0;
    for (int tick = 0; tick < 600 && still < 60; ++tick)
    {
        const bool moved = analyser.refresh();
        const auto now = paint (analyser);
        if (moved)
        {
            ++moving;
            still = 0;
            shown = now;
        }
        else
        {
            ++still;
            ASSERT_TRUE (shown.isValid()) << "the first spectrum was not drawn";
            largestDrift = std::max (largestDrift, ImageDifference::largestChannelDifference (now, shown));
        }
    }
    EXPECT_GE (moving, 1);
    EXPECT_EQ (still, 60) << "the curve never came to rest without new audio";
    EXPECT_LE (largestDrift, 2);

    // New audio moves it again.
    std::vector<double> left (8192), right;
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 5000.0 * (double) i / 44100.0);
    right = left;
    double* channels[] = { left.data(), right.data() };
    unit->compute ((int) left.size(), channels, channels);
    EXPECT_TRUE (analyser.refresh());
}

// The shared clock ticks with the display (30 to 144 times a second), not at the analyser's
// refresh rate: after the audio stops, the levels fall as 0.85^(23.4375 t) of their height above
// the floor in t seconds (the engine's fall over one second), whatever the tick rate.
TEST (SpectrumAnalyzerComponent, LevelsFallByElapsedTimeAtAnyDisplayRate)
{
    ScopedTestTheme theme (analyserTheme ({}));
    for (const double ticksPerSecond : { 30.0, 60.0, 144.0 })
    {
        FrameClockTimer::ManualClock clock;
        auto unit = analyserOfSine (1000.0, 0.5);
        auto& engine = unit->getEngine();
        auto settings = engine.getSettings();
        settings.latestOnly = true; // every update analyses the newest samples
        engine.setSettings (settings);
        SpectrumAnalyzerComponent analyser;
        analyser.setAnalyser (unit.get());
        analyser.initialise();

        // Runs the clock; returns the time of the analyser's last update (it publishes at each).
        const auto runFor = [&] (double seconds)
        {
            double lastUpdateMs = -1.0;
            for (long i = 0; i < std::lround (seconds * ticksPerSecond); ++i)
            {
                engine.hasNewData = false;
                clock.tickAfter (1000.0 / ticksPerSecond);
                if (engine.hasNewData)
                    lastUpdateMs = clock.getNowMs();
            }
            return lastUpdateMs;
        };

        const double loudMs = runFor (0.1);
        ASSERT_GT (loudMs, 0.0);
        const auto loud = engine.getDisplayLevels();
        const auto band = (size_t) (std::max_element (loud.begin(), loud.end()) - loud.begin());
        ASSERT_GT (loud[band], -12.0f);

        std::vector<double> silence (8192, 0.0), right (8192, 0.0);
        double* channels[] = { silence.data(), right.data() };
        unit->compute ((int) silence.size(), channels, channels);
        const double lastMs = runFor (0.5);

        const double t = (lastMs - loudMs) / 1000.0;
        const double expected = -72.0 + (loud[band] + 72.0) * std::pow (0.85, 23.4375 * t);
        EXPECT_NEAR (engine.getDisplayLevels()[band], expected, 0.01) << ticksPerSecond << " ticks/s, " << t << " s";
    }
}
