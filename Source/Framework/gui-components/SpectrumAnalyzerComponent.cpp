/*
 * Finds the DSP graph's spectrum analyser, styles itself from the theme and draws the analyser
 * engine's spectrum inside margins left for a logarithmic frequency grid, a dB grid and their
 * labels. setProcessor must come before initialise, which picks the analyser, applies the theme
 * and starts the timer. Each tick runs refresh: the engine advances by the real time since the
 * last tick, and a repaint is asked for only when the curve's points land on different renderer
 * steps. paint then rebuilds the path inside getPlotArea, and the grid and labels use the same
 * frequency and dB range from currentRange.
 */
#include "SpectrumAnalyzerComponent.h"

#include "DrawnPositionGrid.h"

#include "ThemeStyleEntry.h"
#include "TrailFade.h"
#include "dsp-engine/DSPGraphProcessor.h"
#include "dsp-engine/SpectrumAnalyzerDSP.h"
#include "processor/FrameworkProcessor.h"

namespace GUIComponents
{
    SpectrumAnalyzerComponent::SpectrumAnalyzerComponent()
    {
        // The component only displays, so clicks pass through to whatever lies beneath it.
        setInterceptsMouseClicks (false, false);
        Theme::ThemeManager::getInstance().addListener (this);
    }

    SpectrumAnalyzerComponent::~SpectrumAnalyzerComponent()
    {
        // Stopped first so no refresh runs while the component is being torn down.
        stopTimer();
        Theme::ThemeManager::getInstance().removeListener (this);
    }

    // Matching ignores case. Both "filledline" and "filled_line" give FilledLine, and any other
    // text, including empty text, falls back to Filled.
    SpectrumAnalyzerComponent::DisplayMode SpectrumAnalyzerComponent::parseDisplayMode (const juce::String& text)
    {
        const auto mode = text.toLowerCase();
        if (mode == "line")
            return DisplayMode::Line;
        if (mode == "bars")
            return DisplayMode::Bars;
        if (mode == "filledline" || mode == "filled_line")
            return DisplayMode::FilledLine;
        return DisplayMode::Filled;
    }

    void SpectrumAnalyzerComponent::restartTimer()
    {
        // The rate is truncated before dividing. For example, 60 Hz gives a 16 ms interval and 120
        // Hz gives 8 ms, while anything below 1 Hz stops the timer.
        if ((int) refreshRateHz <= 0)
            stopTimer();
        else
            startTimer (1000 / (int) refreshRateHz);
    }

    void SpectrumAnalyzerComponent::initialise()
    {
        // Only a DSPGraphProcessor is searched, and the search stops at the first analyser in the
        // map's iteration order. If none is found, analyser keeps any value given through
        // setAnalyser.
        if (processor != nullptr)
            if (auto* graph = dynamic_cast<DSPGraphProcessor*> (processor->getDSPProcessor()))
                for (const auto& [name, instance] : graph->getDSPMap())
                    if (auto* found = dynamic_cast<SpectrumAnalyzerDSP*> (instance.get()))
                    {
                        analyser = found;
                        break;
                    }
        // applyTheme restarts the timer only when the style sets a rate, so the restart here also
        // covers the default 60 Hz.
        applyTheme();
        restartTimer();
    }

    void SpectrumAnalyzerComponent::themeChanged()
    {
        JUCE_ASSERT_MESSAGE_THREAD
        applyTheme();
    }

    void SpectrumAnalyzerComponent::applyTheme()
    {
        const auto& theme = Theme::ThemeManager::getInstance();
        const auto style = findStyleEntry (theme.spectrumAnalyzers, getName());

        // Bounds change only when the style gives both x and y. A missing size falls back to 400
        // by 200.
        if (style.x.has_value() && style.y.has_value())
            setBounds ((int) *style.x, (int) *style.y, (int) style.width.value_or (400.0f), (int) style.height.value_or (200.0f));
        if (style.displayMode) displayMode = parseDisplayMode (*style.displayMode);
        fillColour = theme.resolveColour (style.fillColor, fillColour);
        // The fallback is the fill colour just resolved, made fully transparent. Without this key,
        // the bottom colour keeps its previous value.
        if (style.fillColorBottom)
            fillColourBottom = theme.resolveColour (style.fillColorBottom, fillColour.withAlpha ((juce::uint8) 0));
        lineColour = theme.resolveColour (style.lineColor, lineColour);
        backgroundColour = theme.resolveColour (style.backgroundColor, backgroundColour);
        gridColour = theme.resolveColour (style.gridColor, gridColour);
        labelColour = theme.resolveColour (style.labelColor, labelColour);
        if (style.lineThickness) lineThickness = *style.lineThickness;
        if (style.showFrequencyGrid) showFrequencyGrid = *style.showFrequencyGrid;
        if (style.showDbGrid) showDbGrid = *style.showDbGrid;
        if (style.showFrequencyLabels) showFrequencyLabels = *style.showFrequencyLabels;
        if (style.showDbLabels) showDbLabels = *style.showDbLabels;
        // The clamped rate, 10 to 120 Hz, goes to the timer and also into a copy of the engine's
        // settings, which is written back so the engine runs at the same pace.
        if (style.refreshRateHz)
        {
            refreshRateHz = clampRefreshRate (*style.refreshRateHz);
            restartTimer();
            if (analyser != nullptr)
            {
                auto& engine = analyser->getEngine();
                auto settings = engine.getSettings();
                settings.refreshRate = refreshRateHz;
                engine.setSettings (settings);
            }
        }
        if (style.leftMargin) leftMargin = (int) *style.leftMargin;
        if (style.rightMargin) rightMargin = (int) *style.rightMargin;
        if (style.topMargin) topMargin = (int) *style.topMargin;
        if (style.bottomMargin) bottomMargin = (int) *style.bottomMargin;
        repaint();
    }

    bool SpectrumAnalyzerComponent::refresh()
    {
        if (analyser == nullptr)
            return false;
        auto& engine = analyser->getEngine();
        const double now = FrameClockTimer::nowMs();
        if (std::isnan (lastRefreshMs))
            engine.update(); // the first: one refresh interval
        else
            engine.update ((now - lastRefreshMs) / 1000.0);
        // Stored even when no new data came, so the next elapsed time counts from this tick. For
        // example, ticks at 1000 ms and 1017 ms give update (0.017).
        lastRefreshMs = now;
        if (! engine.hasNewData.load())
            return false;

        // The engine's flag stays set once it has a spectrum: compare where the curve is drawn.
        const DrawnPositionGrid grid (*this);
        const auto points = engine.getPathPoints (getPlotArea());
        // requestedCurve holds x and y interleaved, so its size is twice the point count. A
        // different count counts as a move; after resized clears it, 0 differs from 2n.
        bool moved = points.size() * 2 != requestedCurve.size();
        requestedCurve.resize (points.size() * 2);
        for (size_t i = 0; i < points.size(); ++i)
        {
            const int x = grid.step (points[i].x), y = grid.step (points[i].y);
            // Once a move is found, the comparisons are skipped, but every step is still written
            // so requestedCurve matches this curve completely.
            moved = moved || requestedCurve[2 * i] != x || requestedCurve[2 * i + 1] != y;
            requestedCurve[2 * i] = x;
            requestedCurve[2 * i + 1] = y;
        }
        if (moved)
            repaint();
        return moved;
    }

    void SpectrumAnalyzerComponent::resized()
    {
        spectrumPath.clear();
        // Clearing forces the next refresh to treat the curve as moved, so a curve measured at the
        // old size is not compared against the new one.
        requestedCurve.clear(); // JUCE repaints a resized component itself
    }

    SpectrumAnalyzerComponent::Range SpectrumAnalyzerComponent::currentRange() const
    {
        // Without an analyser the defaults hold: 20 Hz to 20 kHz and -72 to 0 dB.
        Range range;
        if (analyser != nullptr)
        {
            const auto settings = analyser->getEngine().getSettings();
            range = { settings.minFrequency, settings.maxFrequency, settings.minDb, settings.maxDb };
        }
        return range;
    }

    juce::Rectangle<float> SpectrumAnalyzerComponent::getPlotArea() const
    {
        const int width = getWidth(), height = getHeight();
        // Each margin is limited by what is left, so the plot never gets a negative size. For
        // example, a 400 by 200 component with all labels gives (35, 5, 360, 175), and a 30 px
        // wide one gives left 30 and width 0.
        const int left = showDbLabels ? juce::jmin (width, leftMargin) : 0;
        const int w = width - left;
        const int h = showFrequencyLabels ? height - juce::jmin (height, bottomMargin) : height;
        const int top = juce::jmin (h, topMargin);
        return juce::Rectangle<int> (left, top, w - juce::jmin (w, rightMargin), h - top).toFloat();
    }

    float SpectrumAnalyzerComponent::frequencyToX (float frequency, juce::Rectangle<float> plot) const
    {
        const auto range = currentRange();
        // The frequency is clamped, then placed by log2 within the range. With 20 Hz to 20 kHz,
        // 1000 Hz lands at log2(50) / log2(1000), about 0.57 of the width.
        const float f = juce::jlimit (range.minFrequency, range.maxFrequency, frequency);
        return plot.getX() + (std::log2 (f) - std::log2 (range.minFrequency))
                                 / (std::log2 (range.maxFrequency) - std::log2 (range.minFrequency)) * plot.getWidth();
    }

    float SpectrumAnalyzerComponent::levelToY (float level, juce::Rectangle<float> plot) const
    {
        const auto range = currentRange();
        // The mapping is linear in dB with maxDb at the top and no clamping. With -72 to 0 dB, -36
        // lands halfway down.
        return plot.getY() + (range.maxDb - level) / (range.maxDb - range.minDb) * plot.getHeight();
    }

    juce::String SpectrumAnalyzerComponent::formatFrequencyLabel (float frequency)
    {
        if (frequency >= 1000.0f)
        {
            // A plain number: "1k", "2.5k", never "1.0k".
            const float kilo = frequency / 1000.0f;
            // Only an exact multiple of 1000 counts as whole. For example, 1500 gives 1.5 with one
            // decimal place; below 1000 the value is truncated to an integer.
            const bool whole = kilo == std::floor (kilo);
            return (whole ? juce::String ((int) kilo) : juce::String (kilo, 1)) + "k";
        }
        return juce::String ((int) frequency);
    }

    void SpectrumAnalyzerComponent::drawGrid (juce::Graphics& g)
    {
        // Without an analyser the range is only the defaults, so no grid is drawn.
        if (analyser == nullptr)
            return;
        const auto plot = getPlotArea();
        const auto range = currentRange();
        g.setColour (gridColour);
        // Lines are 1 px rectangles at truncated positions, and only grid values inside the
        // current range are drawn.
        if (showFrequencyGrid && plot.getHeight() > 0.0f)
            for (float f : gridFrequencies)
                if (f >= range.minFrequency && f <= range.maxFrequency)
                    g.fillRect (juce::Rectangle<float> ((float) (int) frequencyToX (f, plot), plot.getY(), 1.0f, plot.getHeight()));
        if (showDbGrid && plot.getWidth() > 0.0f)
            for (float level : gridLevels)
                if (level >= range.minDb && level <= range.maxDb)
                    g.fillRect (juce::Rectangle<float> (plot.getX(), (float) (int) levelToY (level, plot), plot.getWidth(), 1.0f));
    }

    void SpectrumAnalyzerComponent::fillSpectrum (juce::Graphics& g, juce::Rectangle<float> plot)
    {
        // A gradient is used only when the bottom colour has some alpha. With the default fully
        // transparent bottom, the fill is one flat colour.
        if (fillColourBottom.getAlpha() > 0)
            g.setGradientFill (juce::ColourGradient::vertical (fillColour, plot.getY(), fillColourBottom, plot.getBottom()));
        else
            g.setColour (fillColour);
        g.fillPath (spectrumPath);
    }

    void SpectrumAnalyzerComponent::drawSpectrum (juce::Graphics& g)
    {
        if (analyser == nullptr)
        {
            // A red 2 px outline marks a component that found no analyser.
            g.setColour (juce::Colour (0xffff0000));
            g.drawRect (getLocalBounds(), 2);
            return;
        }

        auto& engine = analyser->getEngine();
        const auto plot = getPlotArea();
        const bool filled = displayMode == DisplayMode::Filled || displayMode == DisplayMode::FilledLine;
        // The filled flag is passed to the engine for both fill modes. The path is kept in
        // spectrumPath; an empty one, such as before any spectrum exists, leaves only the
        // background and grid.
        spectrumPath = engine.createPath (plot, filled);
        if (spectrumPath.isEmpty())
            return;

        const juce::PathStrokeType stroke (lineThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
        switch (displayMode)
        {
            case DisplayMode::Filled:
                fillSpectrum (g, plot);
                break;
            case DisplayMode::Line:
                g.setColour (lineColour);
                g.strokePath (spectrumPath, stroke);
                break;
            case DisplayMode::Bars:
            {
                const auto points = engine.getPathPoints (plot);
                if (points.empty())
                    break;
                // Each bar takes its share of the width less a 1 px gap, and is at least 1 px
                // wide. For example, 360 px over 90 points gives 3 px bars.
                const float barWidth = juce::jmax (1.0f, plot.getWidth() / (float) points.size() - 1.0f);
                g.setColour (fillColour);
                for (const auto& p : points)
                {
                    // Bars are drawn down from the point to the plot's bottom edge, so points at
                    // or below that edge draw nothing.
                    const float depth = plot.getBottom() - p.y;
                    if (depth > 0.0f)
                        g.fillRect (p.x - barWidth / 2.0f, p.y, barWidth, depth);
                }
                break;
            }
            case DisplayMode::FilledLine:
            {
                fillSpectrum (g, plot);
                // A second path built with filled false gives the outline stroked over the fill.
                const auto outline = engine.createPath (plot, false);
                if (! outline.isEmpty())
                {
                    g.setColour (lineColour);
                    g.strokePath (outline, stroke);
                }
                break;
            }
        }
    }

    void SpectrumAnalyzerComponent::drawLabels (juce::Graphics& g)
    {
        if (analyser == nullptr)
            return;
        const auto range = currentRange();
        const float width = (float) getWidth(), height = (float) getHeight();
        // Positions are worked out from the component size and the raw margins rather than
        // getPlotArea, using the same log2 and linear mappings.
        const int l = showDbLabels ? leftMargin : 0;
        const int b = showFrequencyLabels ? bottomMargin : 0;
        const int t = topMargin, r = rightMargin;

        g.setColour (labelColour);
        g.setFont (g.getCurrentFont().withHeight (10.0f));

        if (showFrequencyLabels)
            for (float f : gridFrequencies)
            {
                if (f < range.minFrequency || f > range.maxFrequency)
                    continue;
                const float x = (float) l + (std::log2 (f) - std::log2 (range.minFrequency))
                                                / (std::log2 (range.maxFrequency) - std::log2 (range.minFrequency))
                                                * (width - (float) r - (float) l);
                // Each label is 40 px wide, centred on its frequency, and sits 2 px below the plot
                // inside the bottom margin.
                g.drawText (formatFrequencyLabel (f), (int) x - 20, (int) height - b + 2, 40, bottomMargin - 4,
                            juce::Justification::centredTop, false);
            }

        if (showDbLabels)
            for (float v : gridLevels)
            {
                if (v < range.minDb || v > range.maxDb)
                    continue;
                // The -6 centres a 12 px label on its line. For example, with height 200, b 20, t
                // 5 and -72 to 0 dB, -36 gives 92.5, truncated to 92, minus 6: 86.
                const int y = (int) ((range.maxDb - v) / (range.maxDb - range.minDb) * (height - (float) b - (float) t) + (float) t) - 6;
                g.drawText (juce::String ((int) v), 2, y, leftMargin - 4, 12, juce::Justification::centredRight, false);
            }
    }

    void SpectrumAnalyzerComponent::paint (juce::Graphics& g)
    {
        // The order matters: background first, then the grid, the spectrum over the grid, and the
        // labels on top.
        g.fillAll (backgroundColour);
        drawGrid (g);
        drawSpectrum (g);
        drawLabels (g);
    }
}
