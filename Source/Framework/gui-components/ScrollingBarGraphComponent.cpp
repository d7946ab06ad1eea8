/*
 * Draws a scrolling history of one or more DSP bargraph outputs as lines, fills and end markers.
 * initialise resolves bargraph IDs to output zones, fills a ring of historyLength steps and starts
 * a timer. Each tick reads every zone, interpolates between the previous and current readings for
 * every scroll step that is due, and writes those steps at writeIndex. Sources 0 and 1 use the
 * main dB range, or a -1..1 range when normalized; any further source uses the tertiary range. A
 * repaint happens only when repaintFilter reports movement, and theme changes re-run applyTheme.
 */
#include "ScrollingBarGraphComponent.h"

#include "DrawnPositionGrid.h"
#include "ThemeStyleEntry.h"
#include "TrailFade.h"
#include "dsp-engine/BargraphZone.h"
#include "processor/FrameworkProcessor.h"

namespace GUIComponents
{
    namespace
    {
        // Example: -30 dB within -60..0 gives 0.5. An empty or inverted range gives 0, which
        // places the value at the bottom.
        float proportionIn (float value, float low, float high)
        {
            return high > low ? (juce::jlimit (low, high, value) - low) / (high - low) : 0.0f;
        }
    }

    // The component is transparent to the mouse. The theme listener added here is removed in the
    // destructor.
    ScrollingBarGraphComponent::ScrollingBarGraphComponent()
    {
        setInterceptsMouseClicks (false, false);
        Theme::ThemeManager::getInstance().addListener (this);
    }

    ScrollingBarGraphComponent::~ScrollingBarGraphComponent()
    {
        // The timer is stopped before the listener is removed, so no tick runs during teardown.
        stopTimer();
        Theme::ThemeManager::getInstance().removeListener (this);
    }

    // Builds one zone per source ID, in the same order, with nullptr where no output has that ID,
    // so the indexes of zones, sourceIDs and each step's values line up. Without a processor,
    // zones stays empty and no values are read.
    void ScrollingBarGraphComponent::resolveSources()
    {
        zones.clear();
        if (processor == nullptr)
            return;
        const auto& outputs = processor->getParameterBridge().getOutputs();
        for (const auto& id : sourceIDs)
        {
            auto found = std::find_if (outputs.begin(), outputs.end(), [&] (const auto& o) { return o.id == id; });
            zones.push_back (found != outputs.end() ? found->zone : nullptr);
        }
    }

    void ScrollingBarGraphComponent::restartTimer()
    {
        // Example: 60 Hz gives a 16 ms interval; below 1 Hz the graph stops updating.
        if ((int) refreshRateHz < 1)
            stopTimer();
        else
            startTimer (1000 / (int) refreshRateHz);
    }

    void ScrollingBarGraphComponent::fitHistory()
    {
        // Only new steps and new values start at minDb; values already in the ring keep their
        // readings.
        history.resize ((size_t) historyLength);
        for (auto& step : history)
            step.resize (sourceIDs.size(), minDb);
    }

    void ScrollingBarGraphComponent::initialise()
    {
        resolveSources();
        applyTheme();
        // Clearing the ring first means fitHistory refills every step with minDb.
        history.clear();
        fitHistory();
        repaintFilter.restart();
        writeIndex = 0;
        restartTimer();
        // The sampler counts due steps from this moment, and lastReadings is seeded with the
        // current values, so the first tick interpolates from real readings.
        sampler.restart (FrameClockTimer::nowMs());
        readOutputs (lastReadings);
    }

    void ScrollingBarGraphComponent::themeChanged()
    {
        // Theme notifications must arrive on the message thread, where paint and the timer also
        // run.
        JUCE_ASSERT_MESSAGE_THREAD
        applyTheme();
    }

    void ScrollingBarGraphComponent::applyTheme()
    {
        const auto& theme = Theme::ThemeManager::getInstance();
        // The style is looked up by the component's name. Each optional field overrides the
        // current value only when present; absent fields leave it unchanged.
        const auto style = findStyleEntry (theme.scrollingBarGraphs, getName());

        // Bounds are set only when both x and y are given, with a default size of 300 by 80.
        if (style.x.has_value() && style.y.has_value())
            setBounds ((int) *style.x, (int) *style.y, (int) style.width.value_or (300.0f), (int) style.height.value_or (80.0f));
        if (style.bargraphIDs)
        {
            // New IDs are resolved at once only when a processor is set; otherwise initialise
            // resolves them later.
            sourceIDs = *style.bargraphIDs;
            if (processor != nullptr)
                resolveSources();
        }
        // At least one step: zero or less would leave the ring empty and divide by zero in the fade.
        if (style.historyLength) historyLength = juce::jmax (1, *style.historyLength);
        if (style.scrollSpeedMs) scrollIntervalMs = *style.scrollSpeedMs;
        lineColour = theme.resolveColour (style.lineColor, lineColour);
        lineColourSecondary = theme.resolveColour (style.lineColorSecondary, lineColourSecondary);
        lineColourTertiary = theme.resolveColour (style.lineColorTertiary, lineColourTertiary);
        fillColour = theme.resolveColour (style.fillColor, fillColour);
        backgroundColour = theme.resolveColour (style.backgroundColor, backgroundColour);
        gridColour = theme.resolveColour (style.gridColor, gridColour);
        // The bottom fill colour changes only when the style names one; if it cannot be resolved,
        // it falls back to the fill colour at zero alpha.
        if (style.fillColorBottom)
            fillColourBottom = theme.resolveColour (style.fillColorBottom, fillColour.withAlpha ((juce::uint8) 0));
        if (style.lineThickness) lineThickness = *style.lineThickness;
        if (style.fadeStart) fadeStart = *style.fadeStart;
        if (style.fadeEnd) fadeEnd = *style.fadeEnd;
        if (style.fadeCurve) fadeCurve = *style.fadeCurve;
        if (style.minDb) minDb = *style.minDb;
        if (style.maxDb) maxDb = *style.maxDb;
        if (style.normalized) normalized = *style.normalized;
        if (style.showGrid) showGrid = *style.showGrid;
        if (style.showFill) showFill = *style.showFill;
        if (style.showMarker) showMarker = *style.showMarker;
        if (style.markerSize) markerSize = *style.markerSize;
        // An absent marker colour follows the line of the same rank.
        markerColour = style.markerColor ? theme.resolveColour (style.markerColor, markerColour) : lineColour;
        markerColourSecondary = style.markerColorSecondary ? theme.resolveColour (style.markerColorSecondary, markerColourSecondary)
                                                           : lineColourSecondary;
        markerColourTertiary = style.markerColorTertiary ? theme.resolveColour (style.markerColorTertiary, markerColourTertiary)
                                                         : lineColourTertiary;
        if (style.refreshRateHz)
        {
            // The rate is clamped and the timer restarted at once, so a theme change takes effect
            // without calling initialise.
            refreshRateHz = clampRefreshRate (*style.refreshRateHz);
            restartTimer();
        }
        if (style.tertiaryMinDb) tertiaryMinDb = *style.tertiaryMinDb;
        if (style.tertiaryMaxDb) tertiaryMaxDb = *style.tertiaryMaxDb;
        if (style.tertiaryShowFill) tertiaryShowFill = *style.tertiaryShowFill;
        if (style.tertiaryFillColor)
            tertiaryFillColour = theme.resolveColour (style.tertiaryFillColor, lineColourTertiary.withAlpha ((juce::uint8) 64));
        if (style.tertiaryFillColorBottom)
            tertiaryFillColourBottom = theme.resolveColour (style.tertiaryFillColorBottom, tertiaryFillColour.withAlpha ((juce::uint8) 0));

        // The ring is rebuilt only when its length changes, and writeIndex is reset so it stays
        // within the new size.
        if (history.size() != (size_t) historyLength)
        {
            fitHistory();
            writeIndex = 0;
        }
        repaintFilter.restart(); // sources, ranges or ring may have changed
        repaint();
    }

    void ScrollingBarGraphComponent::readOutputs (std::vector<float>& values) const
    {
        // One value per zone; an unresolved zone reads as minDb.
        values.resize (zones.size());
        for (size_t s = 0; s < zones.size(); ++s)
            values[s] = zones[s] != nullptr ? (float) BargraphZone::load (*zones[s]) : minDb; // written by the audio thread
    }

    bool ScrollingBarGraphComponent::scrollOneStep()
    {
        readOutputs (readings);
        return addStep (readings);
    }

    bool ScrollingBarGraphComponent::addStep (const std::vector<float>& values)
    {
        // With no ring or no sources, nothing is written and no repaint is requested.
        if (history.empty() || values.empty())
            return false;
        auto& step = history[writeIndex];
        step = values; // keeps the step's capacity: no allocation once warmed up
        const DrawnPositionGrid grid (*this);
        newestDrawn.resize (values.size());
        // newestDrawn holds each source's newest y passed through DrawnPositionGrid, and
        // repaintFilter.add decides from these values and the ring length whether a repaint is
        // needed.
        for (size_t s = 0; s < values.size(); ++s)
            newestDrawn[s] = grid.step (valueY (values[s], s));
        // Example: in a ring of 4, writeIndex 3 wraps to 0.
        writeIndex = (writeIndex + 1) % history.size();
        return repaintFilter.add (newestDrawn, history.size());
    }

    void ScrollingBarGraphComponent::timerCallback()
    {
        readOutputs (readings);
        if (lastReadings.size() != readings.size())
            lastReadings = readings; // sources changed: nothing to interpolate from
        // Each due step i gets a fraction f from the sampler and a value placed linearly between
        // the last and the current reading. For example, last -20, now -10 and f 0.5 give -15.
        const int due = sampler.samplesDue (FrameClockTimer::nowMs(), (double) scrollIntervalMs, (int) history.size());
        bool changed = false;
        for (int i = 0; i < due; ++i)
        {
            const float f = sampler.fractionOf (i);
            stepValues.resize (readings.size());
            for (size_t s = 0; s < readings.size(); ++s)
                stepValues[s] = lastReadings[s] + (readings[s] - lastReadings[s]) * f;
            // addStep is called before the || so every due step is written, even after an earlier
            // step has already reported a change.
            changed = addStep (stepValues) || changed;
        }
        // Swapping makes the current readings the next tick's starting point and reuses the old
        // buffer without allocating.
        std::swap (lastReadings, readings);
        // Repainting only a graph that moved on screen: outputs at rest cost no paint.
        if (changed)
            repaint();
    }

    float ScrollingBarGraphComponent::normaliseValue (float value, size_t source) const
    {
        // Sources from index 2 onwards always use the tertiary range, ignoring normalized. In
        // normalized mode -1..1 maps to 0..1, so 0.5 gives 0.75.
        if (source >= 2)
            return proportionIn (value, tertiaryMinDb, tertiaryMaxDb);
        if (normalized)
            return (juce::jlimit (-1.0f, 1.0f, value) + 1.0f) * 0.5f;
        return proportionIn (value, minDb, maxDb);
    }

    float ScrollingBarGraphComponent::stepX (int step) const
    {
        const int n = (int) history.size();
        // The first step sits at x 0 and the last at the right edge; for example, 5 steps over 200
        // px are 50 px apart. A single step is drawn at the right edge.
        return n > 1 ? (float) step * (float) getWidth() / (float) (n - 1) : (float) getWidth();
    }

    float ScrollingBarGraphComponent::valueY (float value, size_t source) const
    {
        // A normalised 1 maps to y 0 at the top, and 0 maps to the full height.
        return (1.0f - normaliseValue (value, source)) * (float) getHeight();
    }

    void ScrollingBarGraphComponent::drawGrid (juce::Graphics& g)
    {
        if (getWidth() <= 0)
            return;
        g.setColour (gridColour);
        // The grid lines sit at fixed dB levels inside [minDb, maxDb] and are placed using source
        // 0's mapping.
        for (float level : { 0.0f, -6.0f, -12.0f, -18.0f, -24.0f, -36.0f, -48.0f, -60.0f })
            if (level >= minDb && level <= maxDb)
                g.fillRect (0, (int) ((1.0f - normaliseValue (level, 0)) * (float) getHeight()), getWidth(), 1);
    }

    void ScrollingBarGraphComponent::drawTertiaryFill (juce::Graphics& g)
    {
        // The tertiary fill hangs from the top edge: the path starts at the top-left, follows the
        // third source and closes along the top. Steps with fewer than three values are skipped;
        // if none qualify, nothing is drawn.
        juce::Path path;
        path.startNewSubPath (0.0f, 0.0f);
        bool hasSegment = false;
        for (int i = 0; i < (int) history.size(); ++i)
        {
            const auto& step = history[ringIndex (i)];
            if (step.size() < 3)
                continue;
            path.lineTo (stepX (i), valueY (step[2], 2));
            hasSegment = true;
        }
        if (! hasSegment)
            return;
        path.lineTo ((float) getWidth(), 0.0f);
        path.closeSubPath();
        g.setGradientFill (juce::ColourGradient::vertical (tertiaryFillColour, 0.0f, tertiaryFillColourBottom, (float) getHeight()));
        g.fillPath (path);
    }

    void ScrollingBarGraphComponent::drawFill (juce::Graphics& g, size_t source, juce::Colour top, juce::Colour bottom)
    {
        const float height = (float) getHeight();
        juce::Path path;
        // The fill closes down to the bottom edge beneath the source's line, with a gradient from
        // the top colour at y 0 to the bottom colour at the full height.
        path.startNewSubPath (stepX (0), height);
        for (int i = 0; i < (int) history.size(); ++i)
        {
            const auto& step = history[ringIndex (i)];
            if (step.size() > source)
                path.lineTo (stepX (i), valueY (step[source], source));
        }
        path.lineTo ((float) getWidth(), height);
        path.closeSubPath();
        g.setGradientFill (juce::ColourGradient::vertical (top, 0.0f, bottom, height));
        g.fillPath (path);
    }

    void ScrollingBarGraphComponent::drawLine (juce::Graphics& g, size_t source, juce::Colour colour)
    {
        const int n = (int) history.size();
        // One segment per pair of consecutive ring positions. Its alpha comes from trailFadeAlpha
        // using the position i, so the fade follows the segment's place in the graph.
        for (int i = 0; i + 1 < n; ++i)
        {
            const auto& a = history[ringIndex (i)];
            const auto& b = history[ringIndex (i + 1)];
            if (a.size() <= source || b.size() <= source)
                continue;
            g.setColour (colour.withAlpha (trailFadeAlpha (i, historyLength, fadeStart, fadeEnd, fadeCurve)));
            g.drawLine (stepX (i), valueY (a[source], source), stepX (i + 1), valueY (b[source], source), lineThickness);
        }
    }

    void ScrollingBarGraphComponent::drawMarkers (juce::Graphics& g)
    {
        // The newest step sits just before writeIndex, wrapping to the last slot when writeIndex
        // is 0. Markers are squares of 2 × markerSize centred on the right edge, drawn tertiary
        // first and primary last so the primary marker ends up on top.
        const auto& newest = history[writeIndex == 0 ? history.size() - 1 : writeIndex - 1];
        const float width = (float) getWidth();
        auto mark = [&] (size_t source, juce::Colour colour)
        {
            if (source >= newest.size())
                return;
            g.setColour (colour);
            g.fillRect (width - markerSize, valueY (newest[source], source) - markerSize, 2.0f * markerSize, 2.0f * markerSize);
        };
        for (size_t s = 2; s < newest.size(); ++s)
            mark (s, markerColourTertiary);
        mark (1, markerColourSecondary);
        mark (0, markerColour);
    }

    // Paint order: background, grid, tertiary fill, fills, then lines from tertiary to primary, so
    // the primary line is drawn on top, and finally the markers.
    void ScrollingBarGraphComponent::paint (juce::Graphics& g)
    {
        g.fillAll (backgroundColour);
        if (showGrid)
            drawGrid (g);
        if (history.empty())
            return;

        const size_t numSources = sourceIDs.size();
        // The source count comes from sourceIDs while steps may hold fewer values; every drawing
        // helper checks a step's size before indexing it.
        if (tertiaryShowFill && numSources >= 3)
            drawTertiaryFill (g);
        if (showFill)
        {
            drawFill (g, 0, fillColour, fillColourBottom);
            if (numSources > 1)
            {
                // The secondary fill takes the secondary line's hue at the primary fill's shade.
                const float hue = lineColourSecondary.getHue();
                drawFill (g, 1,
                          juce::Colour (hue, fillColour.getSaturation(), fillColour.getBrightness(), fillColour.getFloatAlpha()),
                          juce::Colour (hue, fillColourBottom.getSaturation(), fillColourBottom.getBrightness(), fillColourBottom.getFloatAlpha()));
            }
        }

        for (size_t s = 2; s < numSources; ++s)
            drawLine (g, s, lineColourTertiary);
        if (numSources > 1)
            drawLine (g, 1, lineColourSecondary);
        drawLine (g, 0, lineColour);

        if (showMarker)
            drawMarkers (g);
    }
}
