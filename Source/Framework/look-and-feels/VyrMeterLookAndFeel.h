#pragma once

#include "MeterLookAndFeel.h"

/** "VyrMeter", the default theme's meter: the flat geometry of "SimpleMeter" in the product's
    cyan palette; a vertical bar always fills from the bottom. */
class VyrMeterLookAndFeel : public MeterLookAndFeel
{
public:
    VyrMeterLookAndFeel();

    juce::Rectangle<float> getMeterArea (juce::Rectangle<float> bounds, const VisualMeter&) override;
    juce::Rectangle<float> getClipIndicatorBounds (juce::Rectangle<float> bounds, const VisualMeter&) override;
    void drawMeterBackground (juce::Graphics&, juce::Rectangle<float> bounds, const VisualMeter&) override;
    void drawMeterLevel (juce::Graphics&, juce::Rectangle<float> area, float level, float rmsLevel, const VisualMeter&) override;
    void drawPeakHold (juce::Graphics&, juce::Rectangle<float> bounds, float proportion, const VisualMeter&) override;
    void drawClipIndicator (juce::Graphics&, juce::Rectangle<float> bounds, bool clipped, const VisualMeter&) override;
};
