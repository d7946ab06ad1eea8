/*
 * Supplies the meter look: the constructor fills every VisualMeter colour slot, and each layout
 * and drawing hook forwards to SimpleMeterDrawing. Each forwarding call passes this look, so the
 * shared drawing code reads those colours back from it. Geometry and painting therefore live in
 * SimpleMeterDrawing, while this class owns only the palette; changing a colour here changes every
 * meter that uses this look.
 */
#include "VyrMeterLookAndFeel.h"

#include "SimpleMeterDrawing.h"
#include "gui-components/VisualMeter.h"

// Colours are registered on the look itself, which is what SimpleMeterDrawing receives as its
// first argument.
VyrMeterLookAndFeel::VyrMeterLookAndFeel()
{
    setColour (VisualMeter::backgroundColourId, juce::Colour (0xff0d0d0d));
    setColour (VisualMeter::peakColourId, juce::Colour (0xff00ced1));
    setColour (VisualMeter::warningColourId, juce::Colour (0xff00ffff));
    setColour (VisualMeter::criticalColourId, juce::Colour (0xffff3366));
    setColour (VisualMeter::peakHoldColourId, juce::Colour (0xffffffff));
    setColour (VisualMeter::clipIndicatorColourId, juce::Colour (0xffff00ff));
    setColour (VisualMeter::textColourId, juce::Colour (0xffaaaaaa));
    setColour (VisualMeter::tickMarkColourId, juce::Colour (0xff444444));
    setColour (VisualMeter::outlineColourId, juce::Colour (0xff333333));
    setColour (VisualMeter::rmsColourId, juce::Colour (0xff008b8b));
    setColour (VisualMeter::overColourId, juce::Colour (0xffff3333));
    setColour (VisualMeter::glowColourId, juce::Colour (0x4dffffff));
}

juce::Rectangle<float> VyrMeterLookAndFeel::getMeterArea (juce::Rectangle<float> bounds, const VisualMeter& meter)
{
    return SimpleMeterDrawing::meterArea (bounds, meter);
}

juce::Rectangle<float> VyrMeterLookAndFeel::getClipIndicatorBounds (juce::Rectangle<float> bounds, const VisualMeter& meter)
{
    return SimpleMeterDrawing::clipIndicatorBounds (bounds, meter);
}

// The meter argument is unused; the background depends only on the bounds and the look's colours.
void VyrMeterLookAndFeel::drawMeterBackground (juce::Graphics& g, juce::Rectangle<float> bounds, const VisualMeter&)
{
    SimpleMeterDrawing::drawBackground (*this, g, bounds);
}

void VyrMeterLookAndFeel::drawMeterLevel (juce::Graphics& g, juce::Rectangle<float> area, float level, float rms, const VisualMeter& meter)
{
    SimpleMeterDrawing::drawLevel (*this, g, area, level, rms, meter, false);
}

// The held proportion is ignored: only the bounds reach the shared drawing.
void VyrMeterLookAndFeel::drawPeakHold (juce::Graphics& g, juce::Rectangle<float> bounds, float, const VisualMeter&)
{
    SimpleMeterDrawing::drawPeakHold (*this, g, bounds);
}

void VyrMeterLookAndFeel::drawClipIndicator (juce::Graphics& g, juce::Rectangle<float> bounds, bool clipped, const VisualMeter&)
{
    SimpleMeterDrawing::drawClipIndicator (*this, g, bounds, clipped);
}
