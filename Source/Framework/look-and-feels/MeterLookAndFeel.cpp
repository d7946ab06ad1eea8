/*
 * Draws a default level meter. The constructor sets the palette. The bounds methods split the
 * component into the meter area, the clip LED and the peak label. drawMeterLevel fills a bar with
 * a gradient from the peak colour to the critical colour, with stops at the meter's warning and
 * critical thresholds. Level and RMS are multiplied directly by the area's size, while thresholds
 * and scale ticks are in dB and are mapped with (db - minDb) / (maxDb - minDb). Vertical meters
 * grow up from the bottom, horizontal ones to the right.
 */
#include "MeterLookAndFeel.h"

#include "gui-components/VisualMeter.h"
#include "theme/ThemeAccessors.h"

MeterLookAndFeel::MeterLookAndFeel()
{
    setColour (VisualMeter::backgroundColourId, juce::Colour (0xff1a1a1a));
    setColour (VisualMeter::peakColourId, juce::Colour (0xff4caf50));
    setColour (VisualMeter::warningColourId, juce::Colour (0xffffeb3b));
    setColour (VisualMeter::criticalColourId, juce::Colour (0xfff44336));
    setColour (VisualMeter::peakHoldColourId, juce::Colour (0xffffffff));
    setColour (VisualMeter::clipIndicatorColourId, juce::Colour (0xffff0000));
    setColour (VisualMeter::textColourId, juce::Colour (0xffcccccc));
    setColour (VisualMeter::tickMarkColourId, juce::Colour (0xff666666));
    setColour (VisualMeter::outlineColourId, juce::Colour (0xff333333));
    setColour (VisualMeter::rmsColourId, juce::Colour (0xff2e7d32));
}

juce::Rectangle<float> MeterLookAndFeel::getMeterArea (juce::Rectangle<float> b, const VisualMeter& meter)
{
    // Insets 2 on each side and clamps at zero, e.g. a 30 by 3 bounds becomes 26 by 0.
    juce::Rectangle<float> area (b.getX() + 2.0f, b.getY() + 2.0f, juce::jmax (b.getWidth() - 4.0f, 0.0f),
                                 juce::jmax (b.getHeight() - 4.0f, 0.0f));
    // The clip LED's 10-unit strip comes off the end the bar grows toward: the right for
    // horizontal meters, the top for vertical ones.
    if (meter.showClipIndicator)
    {
        if (meter.isHorizontal())
            area.removeFromRight (juce::jmin (10.0f, area.getWidth()));
        else
            area.removeFromTop (juce::jmin (10.0f, area.getHeight()));
    }
    return area;
}

juce::Rectangle<float> MeterLookAndFeel::getClipIndicatorBounds (juce::Rectangle<float> b, const VisualMeter& meter)
{
    if (! meter.showClipIndicator)
        return {};
    // A 6 by 6 square that ends 2 units from the right edge and is centred vertically, or starts 2
    // from the top and is centred horizontally; either way it falls inside the strip that
    // getMeterArea removed.
    if (meter.isHorizontal())
        return { b.getX() + b.getWidth() - 8.0f, b.getY() + b.getHeight() / 2.0f - 3.0f, 6.0f, 6.0f };
    return { b.getX() + b.getWidth() / 2.0f - 3.0f, b.getY() + 2.0f, 6.0f, 6.0f };
}

juce::Rectangle<float> MeterLookAndFeel::getPeakLabelBounds (juce::Rectangle<float> b, const VisualMeter& meter)
{
    if (! meter.showValueText)
        return {};
    // Horizontal: up to 40 wide at the left, full height. Vertical: up to 14 high at the bottom,
    // full width.
    if (meter.isHorizontal())
        return { b.getX(), b.getY(), juce::jmin (b.getWidth(), 40.0f), b.getHeight() };
    const float h = juce::jmin (b.getHeight(), 14.0f);
    return { b.getX(), b.getY() + b.getHeight() - h, b.getWidth(), h };
}

void MeterLookAndFeel::drawMeterBackground (juce::Graphics& g, juce::Rectangle<float> b, const VisualMeter&)
{
    g.setColour (findColour (VisualMeter::backgroundColourId));
    g.fillRoundedRectangle (b, 2.0f);
    g.setColour (findColour (VisualMeter::outlineColourId));
    g.drawRoundedRectangle (b, 2.0f, 1.0f);
}

void MeterLookAndFeel::drawMeterLevel (juce::Graphics& g, juce::Rectangle<float> a, float level, float rms, const VisualMeter& meter)
{
    // A zero or negative level draws nothing, not even the RMS bar.
    if (level <= 0.0f)
        return;

    const float x = a.getX(), y = a.getY(), w = a.getWidth(), h = a.getHeight();
    const float minDb = meter.getMinDb(), maxDb = meter.getMaxDb();
    const auto norm = [=] (float db) { return (db - minDb) / (maxDb - minDb); };
    const bool horizontal = meter.isHorizontal();

    // The vertical gradient runs from the peak colour at the bottom to the critical colour at the
    // top.
    juce::ColourGradient gradient = horizontal
        ? juce::ColourGradient (findColour (VisualMeter::peakColourId), x, y, findColour (VisualMeter::criticalColourId), x + w, y, false)
        : juce::ColourGradient (findColour (VisualMeter::peakColourId), x, y + h, findColour (VisualMeter::criticalColourId), x, y, false);
    // Threshold stops are clamped to 0..1: with minDb -60, maxDb 6 and a warning threshold of -12,
    // the stop is 48/66, about 0.727.
    gradient.addColour (juce::jlimit (0.0, 1.0, (double) norm (meter.getWarningThresholdDb())), findColour (VisualMeter::warningColourId));
    gradient.addColour (juce::jlimit (0.0, 1.0, (double) norm (meter.getCriticalThresholdDb())), findColour (VisualMeter::criticalColourId));

    // The RMS bar is drawn first, under the level bar, and only when it is positive and smaller
    // than the level.
    if (rms > 0.0f && level > rms)
    {
        g.setColour (findColour (VisualMeter::rmsColourId).withAlpha (0.6f));
        if (horizontal)
            g.fillRect (juce::Rectangle<float> (x, y, juce::jmax (rms * w, 0.0f), h));
        else
            g.fillRect (juce::Rectangle<float> (x, y + h - rms * h, w, rms * h));
    }

    const auto bar = horizontal ? juce::Rectangle<float> (x, y, juce::jmax (level * w, 0.0f), h)
                                : juce::Rectangle<float> (x, y + h - level * h, w, level * h);
    g.setGradientFill (gradient);
    g.fillRect (bar);

    // A 10% white band covers the first 30% of the bar's thickness: the top of a horizontal bar,
    // the left of a vertical one.
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    if (horizontal)
        g.fillRect (juce::Rectangle<float> (x, y, bar.getWidth(), 0.3f * h));
    else
        g.fillRect (juce::Rectangle<float> (x, bar.getY(), 0.3f * w, bar.getHeight()));
}

void MeterLookAndFeel::drawPeakHold (juce::Graphics& g, juce::Rectangle<float> b, float, const VisualMeter&)
{
    g.setColour (findColour (VisualMeter::peakHoldColourId));
    g.fillRect (b);
}

void MeterLookAndFeel::drawClipIndicator (juce::Graphics& g, juce::Rectangle<float> b, bool clipped, const VisualMeter&)
{
    if (clipped)
    {
        g.setColour (findColour (VisualMeter::clipIndicatorColourId));
        g.fillEllipse (b);
        return;
    }
    g.setColour (findColour (VisualMeter::backgroundColourId).brighter (0.2f));
    g.fillEllipse (b);
    g.setColour (findColour (VisualMeter::outlineColourId));
    g.drawEllipse (b, 1.0f);
}

juce::String MeterLookAndFeel::peakLabelText (float levelDb)
{
    // Levels at or below -60 dB read "-inf"; others get one decimal, e.g. -6.5 gives "-6.5".
    return levelDb > -60.0f ? juce::String (levelDb, 1) : juce::String ("-inf");
}

void MeterLookAndFeel::drawPeakLabel (juce::Graphics& g, juce::Rectangle<float> b, float levelDb, const VisualMeter& meter)
{
    g.setColour (findColour (VisualMeter::textColourId));
    g.setFont (getUIFont (10.0f, false));
    // The text comes from getPeakLabelText, not from peakLabelText directly, so a look that
    // overrides it keeps this font and colour.
    g.drawText (getPeakLabelText (levelDb, meter), b.toNearestInt(), juce::Justification::centred, false);
}

void MeterLookAndFeel::drawScale (juce::Graphics& g, juce::Rectangle<float> a, const VisualMeter& meter)
{
    const float minDb = meter.getMinDb(), maxDb = meter.getMaxDb();
    g.setColour (findColour (VisualMeter::tickMarkColourId));
    // Ticks outside minDb..maxDb are skipped. The rest are 1 by 3 marks at a truncated position:
    // with minDb -60, maxDb 0 and a 200-wide area at x 0, the -12 tick lands at 48/60 × 200 = 160.
    // Vertical ticks are measured up from the bottom.
    for (const float tick : { 0.0f, -3.0f, -6.0f, -12.0f, -18.0f, -24.0f, -36.0f, -48.0f })
    {
        if (tick < minDb || tick > maxDb)
            continue;
        const float n = (tick - minDb) / (maxDb - minDb);
        if (meter.isHorizontal())
            g.fillRect (juce::Rectangle<float> ((float) (int) (n * a.getWidth() + a.getX()), a.getY(), 1.0f, 3.0f));
        else
            g.fillRect (juce::Rectangle<float> (a.getX(), (float) (int) (a.getY() + a.getHeight() - n * a.getHeight()), 3.0f, 1.0f));
    }
}
