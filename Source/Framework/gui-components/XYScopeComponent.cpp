/*
 * Plots two processor outputs against each other as a trail. resolveSources finds the outputs'
 * zones by the theme's IDs. On each timer tick, readOutputs samples both zones and the sampler
 * says how many samples are due. Each sample goes into the ring buffer history at writeIndex, and
 * the repaint filter decides from the newest point's drawn grid position whether to repaint.
 * Drawing reads the ring from writeIndex, oldest first.
 */
#include "XYScopeComponent.h"

#include "DrawnPositionGrid.h"
#include "ThemeStyleEntry.h"
#include "TrailFade.h"
#include "dsp-engine/BargraphZone.h"
#include "processor/FrameworkProcessor.h"

namespace GUIComponents
{
    XYScopeComponent::XYScopeComponent()
    {
        // The scope takes no clicks, so they reach whatever lies beneath it.
        setInterceptsMouseClicks (false, false);
        Theme::ThemeManager::getInstance().addListener (this);
    }

    XYScopeComponent::~XYScopeComponent()
    {
        stopTimer();
        Theme::ThemeManager::getInstance().removeListener (this);
    }

    void XYScopeComponent::resolveSources()
    {
        // Both zones are cleared first, so an ID that no longer matches any output reads as 0
        // rather than keeping an old zone. One output can feed both axes.
        xZone = yZone = nullptr;
        if (processor == nullptr)
            return;
        for (const auto& output : processor->getParameterBridge().getOutputs())
        {
            if (output.id == xSourceID)
                xZone = output.zone;
            if (output.id == ySourceID)
                yZone = output.zone;
        }
    }

    void XYScopeComponent::restartTimer()
    {
        // The rate is truncated to int. Below 1 Hz the timer stops; otherwise the interval is 1000
        // divided by the rate. For example, 60 Hz gives 16 ms and 7 Hz gives 142 ms.
        if ((int) refreshRateHz < 1)
            stopTimer();
        else
            startTimer (1000 / (int) refreshRateHz);
    }

    void XYScopeComponent::initialise()
    {
        // Sources are resolved before the theme and again inside it when the theme names them. The
        // ring is sized only after applyTheme, so it uses the theme's length. Slots start at (0,
        // 0), which plots at the centre.
        resolveSources();
        applyTheme();
        history.assign ((size_t) juce::jmax (1, historyLength), {});
        writeIndex = 0;
        repaintFilter.restart();
        restartTimer();
        sampler.restart (FrameClockTimer::nowMs());
        // Taking the first reading now means the first tick interpolates from the present values
        // instead of from the origin.
        lastReading = readOutputs();
    }

    void XYScopeComponent::themeChanged()
    {
        JUCE_ASSERT_MESSAGE_THREAD
        applyTheme();
    }

    void XYScopeComponent::applyTheme()
    {
        const auto& theme = Theme::ThemeManager::getInstance();
        const auto style = findStyleEntry (theme.xyScopes, getName());

        if (style.x.has_value() && style.y.has_value())
            setBounds ((int) *style.x, (int) *style.y, (int) style.width.value_or (100.0f), (int) style.height.value_or (100.0f));
        if (style.bargraphX) xSourceID = *style.bargraphX;
        if (style.bargraphY) ySourceID = *style.bargraphY;
        if ((style.bargraphX || style.bargraphY) && processor != nullptr)
            resolveSources();
        // A trail needs at least one point; zero or less would leave nothing to draw or divide by.
        if (style.historyLength) historyLength = juce::jmax (1, *style.historyLength);
        if (style.sampleRateMs) sampleIntervalMs = *style.sampleRateMs;
        // A colour the theme leaves out keeps its current value, because the fallback is the field
        // itself.
        lineColour = theme.resolveColour (style.lineColor, lineColour);
        backgroundColour = theme.resolveColour (style.backgroundColor, backgroundColour);
        gridColour = theme.resolveColour (style.gridColor, gridColour);
        markerColour = theme.resolveColour (style.markerColor, markerColour);
        if (style.lineThickness) lineThickness = *style.lineThickness;
        if (style.pointSize) pointSize = *style.pointSize;
        if (style.fadeStart) fadeStart = *style.fadeStart;
        if (style.fadeEnd) fadeEnd = *style.fadeEnd;
        if (style.fadeCurve) fadeCurve = *style.fadeCurve;
        if (style.showGrid) showGrid = *style.showGrid;
        if (style.showMarker) showMarker = *style.showMarker;
        if (style.markerSize) markerSize = *style.markerSize;
        if (style.connectPoints) connectPoints = *style.connectPoints;
        if (style.refreshRateHz)
        {
            refreshRateHz = clampRefreshRate (*style.refreshRateHz);
            restartTimer();
        }

        // Resizing keeps the surviving slots, but writeIndex restarts at 0. The ring's
        // oldest-first order then begins at slot 0.
        if (history.size() != (size_t) historyLength)
        {
            history.resize ((size_t) historyLength);
            writeIndex = 0;
        }
        repaintFilter.restart(); // sources, size or ring may have changed
        repaint();
    }

    juce::Point<float> XYScopeComponent::readOutputs() const
    {
        // The audio thread writes the zones while this reads them.
        return { xZone != nullptr ? (float) BargraphZone::load (*xZone) : 0.0f,
                 yZone != nullptr ? (float) BargraphZone::load (*yZone) : 0.0f };
    }

    bool XYScopeComponent::takeSample()
    {
        return addSample (readOutputs());
    }

    bool XYScopeComponent::addSample (juce::Point<float> sample)
    {
        if (history.empty())
            return false;
        // The slot written is the oldest one, so afterwards writeIndex points at the new oldest
        // sample.
        history[writeIndex] = sample;
        writeIndex = (writeIndex + 1) % history.size();

        const DrawnPositionGrid grid (*this);
        const auto drawn = mapToPlot (sample);
        // The newest point is reduced to the drawn grid's steps, so changes too small to move a
        // pixel-grid step can be told apart from real movement by the filter.
        newestDrawn.assign ({ grid.step (drawn.x), grid.step (drawn.y) });
        return repaintFilter.add (newestDrawn, history.size());
    }

    void XYScopeComponent::timerCallback()
    {
        const auto reading = readOutputs();
        // The outputs are read once per tick. Each due sample then lies at fraction i between the
        // previous tick's reading and this one.
        const int due = sampler.samplesDue (FrameClockTimer::nowMs(), (double) sampleIntervalMs, (int) history.size());
        bool changed = false;
        for (int i = 0; i < due; ++i)
            changed = addSample (lastReading + (reading - lastReading) * sampler.fractionOf (i)) || changed;
        lastReading = reading;
        // Repainting only a trail that moved on screen: outputs at rest cost no paint.
        if (changed)
            repaint();
    }

    void XYScopeComponent::resized()
    {
        // A new size moves every drawn position, so the filter's memory of the old ones is
        // dropped.
        plotArea = getLocalBounds().toFloat();
        repaintFilter.restart();
    }

    // Values are clamped to -1..1 and y is flipped. In a 100 x 100 plot at 0,0: (0,0) maps to
    // (50,50), (1,1) to (100,0), and (-1,-1) to (0,100). A value of 2 plots as 1.
    juce::Point<float> XYScopeComponent::mapToPlot (juce::Point<float> value) const
    {
        const float px = juce::jlimit (-1.0f, 1.0f, value.x);
        const float py = juce::jlimit (-1.0f, 1.0f, value.y);
        return { plotArea.getX() + (px + 1.0f) * 0.5f * plotArea.getWidth(),
                 plotArea.getY() + plotArea.getHeight() - (py + 1.0f) * 0.5f * plotArea.getHeight() };
    }

    juce::Colour XYScopeComponent::fadedColour (int i) const
    {
        // i is the sample's age index, from 0 for the oldest up to the newest.
        return lineColour.withAlpha (trailFadeAlpha (i, historyLength, fadeStart, fadeEnd, fadeCurve));
    }

    void XYScopeComponent::drawTrace (juce::Graphics& g)
    {
        const size_t size = history.size();
        if (size == 0)
            return;
        const int n = (int) size;
        if (connectPoints)
        {
            // This draws n - 1 segments in oldest-to-newest order. With size 4 and writeIndex 1,
            // the slots are visited 1, 2, 3, 0. Each segment takes the fade of its older end.
            for (int i = 0; i + 1 < n; ++i)
            {
                const auto a = mapToPlot (history[(writeIndex + (size_t) i) % size]);
                const auto b = mapToPlot (history[(writeIndex + (size_t) i + 1) % size]);
                g.setColour (fadedColour (i));
                g.drawLine ({ a, b }, lineThickness);
            }
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                const auto p = mapToPlot (history[(writeIndex + (size_t) i) % size]);
                g.setColour (fadedColour (i));
                g.fillEllipse (juce::Rectangle<float> (pointSize, pointSize).withCentre (p));
            }
        }
    }

    void XYScopeComponent::paint (juce::Graphics& g)
    {
        // The plot area is recomputed here too, so a paint that arrives before resized still maps
        // correctly.
        plotArea = getLocalBounds().toFloat();
        g.fillAll (backgroundColour);

        if (showGrid)
        {
            g.setColour (gridColour);
            // The grid is a 1 px cross through the centre, skipped on an axis of zero size.
            if (getHeight() > 0)
                g.fillRect ((int) (plotArea.getWidth() * 0.5f + plotArea.getX()), 0, 1, getHeight());
            if (getWidth() > 0)
                g.fillRect (0, (int) (plotArea.getY() + plotArea.getHeight() * 0.5f), getWidth(), 1);
        }

        drawTrace (g);

        if (showMarker && ! history.empty())
        {
            // The newest sample sits just before writeIndex, wrapping to the last slot when
            // writeIndex is 0. The marker is a square of side 2 × markerSize.
            const size_t newest = writeIndex == 0 ? history.size() - 1 : writeIndex - 1;
            g.setColour (markerColour);
            g.fillRect (juce::Rectangle<float> (2.0f * markerSize, 2.0f * markerSize).withCentre (mapToPlot (history[newest])));
        }
    }
}
