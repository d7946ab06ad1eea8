/*
 * Gives the "SimpleMeter" look: the constructor sets a dark flat palette over the base meter's
 * colours, and the overrides pass the geometry and painting to SimpleMeterDrawing. Peak and
 * warning share one orange, so the bar has no warning band. Level drawing asks SimpleMeterDrawing
 * to honour inversion, and the peak-hold bounds match it.
 */
#include "SimpleMeterLookAndFeel.h"

#include "SimpleMeterDrawing.h"
#include "gui-components/VisualMeter.h"

SimpleMeterLookAndFeel::SimpleMeterLookAndFeel()
{
    setColour (VisualMeter::backgroundColourId, juce::Colour (0xff0a0a0a));
    setColour (VisualMeter::peakColourId, juce::Colour (0xffff8c45));
    setColour (VisualMeter::warningColourId, juce::Colour (0xffff8c45));
    setColour (VisualMeter::criticalColourId, juce::Colour (0xfff44336));
    setColour (VisualMeter::peakHoldColourId, juce::Colour (0xffffffff));
    setColour (VisualMeter::clipIndicatorColourId, juce::Colour (0xfff44336));
    setColour (VisualMeter::textColourId, juce::Colour (0xb0ffffff));
    setColour (VisualMeter::tickMarkColourId, juce::Colour (0xff444444));
    setColour (VisualMeter::outlineColourId, juce::Colour (0xff333333));
    setColour (VisualMeter::rmsColourId, juce::Colour (0xff8b4500));
    setColour (VisualMeter::overColourId, juce::Colour (0xffff3333));
    setColour (VisualMeter::glowColourId, juce::Colour (0x4dffffff));
}

juce::Rectangle<float> SimpleMeterLookAndFeel::getMeterArea (juce::Rectangle<float> bounds, const VisualMeter& meter)
{
    return SimpleMeterDrawing::meterArea (bounds, meter);
}

// On an inverted vertical meter the hold line is 2 pixels high, centred at the proportion measured
// from the top: in an area 100 high, 0.25 puts it from 24 to 26. Other meters use the base
// placement.
juce::Rectangle<float> SimpleMeterLookAndFeel::getPeakHoldBounds (juce::Rectangle<float> a, float p, const VisualMeter& meter)
{
    if (! meter.isHorizontal() && meter.isInverted())
        return { a.getX(), a.getY() + p * a.getHeight() - 1.0f, a.getWidth(), 2.0f };
    return VisualMeterLookAndFeelMethods::getPeakHoldBounds (a, p, meter);
}

juce::Rectangle<float> SimpleMeterLookAndFeel::getClipIndicatorBounds (juce::Rectangle<float> bounds, const VisualMeter& meter)
{
    return SimpleMeterDrawing::clipIndicatorBounds (bounds, meter);
}

void SimpleMeterLookAndFeel::drawMeterBackground (juce::Graphics& g, juce::Rectangle<float> bounds, const VisualMeter&)
{
    SimpleMeterDrawing::drawBackground (*this, g, bounds);
}

void SimpleMeterLookAndFeel::drawMeterLevel (juce::Graphics& g, juce::Rectangle<float> area, float level, float rms, const VisualMeter& meter)
{
    // True lets inverted vertical meters fill from the top.
    SimpleMeterDrawing::drawLevel (*this, g, area, level, rms, meter, true);
}

void SimpleMeterLookAndFeel::drawPeakHold (juce::Graphics& g, juce::Rectangle<float> bounds, float, const VisualMeter&)
{
    // The proportion is not used; only the given bounds are filled.
    SimpleMeterDrawing::drawPeakHold (*this, g, bounds);
}

void SimpleMeterLookAndFeel::drawClipIndicator (juce::Graphics& g, juce::Rectangle<float> bounds, bool clipped, const VisualMeter&)
{
    SimpleMeterDrawing::drawClipIndicator (*this, g, bounds, clipped);
}
