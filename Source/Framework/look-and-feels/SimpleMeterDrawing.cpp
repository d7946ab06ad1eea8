/*
 * Computes flat meter geometry and paints its parts with colours taken from the given
 * look-and-feel. When a clip indicator is shown, meterArea and clipIndicatorBounds carve the same
 * 6-pixel strip from the meter's end: the right for horizontal meters, the top for vertical ones.
 * Levels are proportions of the area's length. Each painter returns early when its rectangle has
 * no width or height.
 */
#include "SimpleMeterDrawing.h"

#include "gui-components/VisualMeter.h"

namespace SimpleMeterDrawing
{
    juce::Rectangle<float> meterArea (juce::Rectangle<float> b, const VisualMeter& meter)
    {
        if (meter.showClipIndicator)
        {
            if (meter.isHorizontal())
                b.removeFromRight (juce::jmin (6.0f, b.getWidth()));
            else
                b.removeFromTop (juce::jmin (6.0f, b.getHeight()));
        }
        return b;
    }

    juce::Rectangle<float> clipIndicatorBounds (juce::Rectangle<float> b, const VisualMeter& meter)
    {
        // An empty rectangle here makes drawClipIndicator draw nothing.
        if (! meter.showClipIndicator)
            return {};
        if (meter.isHorizontal())
            return { b.getX() + b.getWidth() - 6.0f, b.getY(), 6.0f, b.getHeight() };
        return { b.getX(), b.getY(), b.getWidth(), 6.0f };
    }

    void drawBackground (const juce::LookAndFeel& look, juce::Graphics& g, juce::Rectangle<float> b)
    {
        if (b.getWidth() > 0.0f && b.getHeight() > 0.0f)
        {
            g.setColour (look.findColour (VisualMeter::backgroundColourId));
            g.fillRect (b);
        }
    }

    void drawLevel (const juce::LookAndFeel& look, juce::Graphics& g, juce::Rectangle<float> a, float level, float rms,
                    const VisualMeter& meter, bool honourInverted)
    {
        const float minDb = meter.getMinDb(), maxDb = meter.getMaxDb();
        // Nothing is drawn for silence, an empty area or a dB range that is not positive; the last
        // check also guards the division below.
        if (level <= 0.0f || a.getWidth() <= 0.0f || a.getHeight() <= 0.0f || maxDb - minDb <= 0.0f)
            return;

        const float x = a.getX(), y = a.getY(), w = a.getWidth(), h = a.getHeight();
        // For example, with -60 to +6 dB, z = 60 / 66, about 0.91: below that the bar is in the
        // peak colour, above it in the over colour.
        const float z = -minDb / (maxDb - minDb); // where 0 dB lies
        const auto peak = look.findColour (VisualMeter::peakColourId);
        const auto over = look.findColour (VisualMeter::overColourId);
        const auto glow = look.findColour (VisualMeter::glowColourId);

        // The RMS bar is drawn first at half alpha, so the peak bar covers it; it appears only
        // when it is shorter than the peak.
        if (rms > 0.0f && level > rms)
        {
            g.setColour (look.findColour (VisualMeter::rmsColourId).withAlpha (0.5f));
            if (meter.isHorizontal())
                g.fillRect (juce::Rectangle<float> (x, y, juce::jmax (rms * w, 0.0f), h));
            else
                g.fillRect (juce::Rectangle<float> (x, y + h - rms * h, w, rms * h));
        }

        if (meter.isHorizontal())
        {
            g.setColour (peak);
            g.fillRect (juce::Rectangle<float> (x, y, juce::jmax (juce::jmin (z, level) * w, 0.0f), h));
            if (level > z)
            {
                g.setColour (over);
                g.fillRect (juce::Rectangle<float>::leftTopRightBottom (x + z * w, y, x + level * w, y + h));
            }
            // The glow is the last 4 pixels of the bar, or the whole bar when it is shorter than
            // that.
            const float barWidth = juce::jmax (level * w, 0.0f);
            const float tip = juce::jmin (barWidth, 4.0f);
            g.setColour (glow);
            g.fillRect (juce::Rectangle<float> (x + barWidth - tip, y, tip, h));
            return;
        }

        // An inverted vertical meter fills down from the top in the peak colour only, with no over
        // zone.
        if (honourInverted && meter.isInverted())
        {
            const float barHeight = juce::jmax (level * h, 0.0f);
            g.setColour (peak);
            g.fillRect (juce::Rectangle<float> (x, y, w, barHeight));
            if (barHeight > 0.0f)
            {
                const float tip = juce::jmin (barHeight, 4.0f);
                g.setColour (glow);
                g.fillRect (juce::Rectangle<float> (x, y + barHeight - tip, w, tip));
            }
            return;
        }

        // A normal vertical meter grows up from the bottom; z and level are measured from there.
        const float bottom = y + h;
        g.setColour (peak);
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (x, bottom - juce::jmin (z, level) * h, x + w, bottom));
        const float barTop = bottom - level * h;
        if (level > z)
        {
            g.setColour (over);
            g.fillRect (juce::Rectangle<float>::leftTopRightBottom (x, barTop, x + w, bottom - z * h));
        }
        g.setColour (glow);
        g.fillRect (juce::Rectangle<float> (x, barTop, w, juce::jmin (bottom - barTop, 4.0f)));
    }

    void drawPeakHold (const juce::LookAndFeel& look, juce::Graphics& g, juce::Rectangle<float> b)
    {
        if (b.getWidth() <= 0.0f || b.getHeight() <= 0.0f)
            return;
        const auto colour = look.findColour (VisualMeter::peakHoldColourId);
        // A solid core at 0.8 alpha, then a 0.3 alpha halo one pixel wider on each side painted
        // over it.
        g.setColour (colour.withAlpha (0.8f));
        g.fillRect (b);
        g.setColour (colour.withAlpha (0.3f));
        g.fillRect (juce::Rectangle<float> (b.getX() - 1.0f, b.getY(), b.getWidth() + 2.0f, b.getHeight()));
    }

    void drawClipIndicator (const juce::LookAndFeel& look, juce::Graphics& g, juce::Rectangle<float> b, bool clipped)
    {
        if (b.getWidth() <= 0.0f || b.getHeight() <= 0.0f)
            return;
        // When unlit, the strip is the background colour brightened slightly, so it stays visible.
        g.setColour (clipped ? look.findColour (VisualMeter::clipIndicatorColourId)
                             : look.findColour (VisualMeter::backgroundColourId).brighter (0.15f));
        g.fillRect (b);
    }
}
