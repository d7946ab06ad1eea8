#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VisualMeter;

/** What a look-and-feel implements to draw a VisualMeter. The meter asks for the geometry of
    its parts and lets the look paint each one: background, level (with the RMS level), peak
    hold, clip indicator, scale and value text, in that order. Bounds are the meter's local
    bounds; the meter area is what getMeterArea returned. */
class VisualMeterLookAndFeelMethods
{
public:
    virtual ~VisualMeterLookAndFeelMethods() = default;

    virtual juce::Rectangle<float> getMeterArea (juce::Rectangle<float> bounds, const VisualMeter&) = 0;
    /** A 2-pixel line across the bar at the proportion. */
    virtual juce::Rectangle<float> getPeakHoldBounds (juce::Rectangle<float> meterArea, float peakHoldProportion, const VisualMeter&);
    /** Empty when the meter shows no clip indicator. */
    virtual juce::Rectangle<float> getClipIndicatorBounds (juce::Rectangle<float> bounds, const VisualMeter&) = 0;
    /** Empty when the meter shows no value text. */
    virtual juce::Rectangle<float> getPeakLabelBounds (juce::Rectangle<float> bounds, const VisualMeter&) = 0;

    virtual void drawMeterBackground (juce::Graphics&, juce::Rectangle<float> bounds, const VisualMeter&) = 0;
    /** Level and RMS level are proportions 0..1 of the meter's range, already mirrored for an inverted meter. */
    virtual void drawMeterLevel (juce::Graphics&, juce::Rectangle<float> meterArea, float level, float rmsLevel, const VisualMeter&) = 0;
    virtual void drawPeakHold (juce::Graphics&, juce::Rectangle<float> peakHoldBounds, float peakHoldProportion, const VisualMeter&) = 0;
    virtual void drawClipIndicator (juce::Graphics&, juce::Rectangle<float> clipBounds, bool clipped, const VisualMeter&) = 0;
    virtual void drawPeakLabel (juce::Graphics&, juce::Rectangle<float> labelBounds, float levelDb, const VisualMeter&) = 0;
    /** The value text drawPeakLabel shows for a level; the meter compares it to skip repaints. */
    virtual juce::String getPeakLabelText (float levelDb, const VisualMeter&) { return juce::String (levelDb, 1); }
    virtual void drawScale (juce::Graphics&, juce::Rectangle<float> meterArea, const VisualMeter&) = 0;

    /** Inside the clip indicator: left and top edges inclusive, right and bottom exclusive. */
    virtual bool hitTestClipIndicator (juce::Point<int> position, juce::Rectangle<float> bounds, const VisualMeter&);
    /** The same test against the value text. */
    virtual bool hitTestPeakLabel (juce::Point<int> position, juce::Rectangle<float> bounds, const VisualMeter&);
};
