#pragma once

#include "MeterLookAndFeel.h"

/** "SimpleMeter": flat bars with a zone above 0 dB in the over colour and a bright tip, a clip
    strip at the bar's end; an inverted vertical meter fills from the top. */
class SimpleMeterLookAndFeel : public MeterLookAndFeel
{
public:
    SimpleMeterLookAndFeel();

    juce::Rectangle<float> getMeterArea (juce::Rectangle<float> bounds, const VisualMeter&) override;
    juce::Rectangle<float> getPeakHoldBounds (juce::Rectangle<float> area, float proportion, const VisualMeter&) override;
    juce::Rectangle<float> getClipIndicatorBounds (juce::Rectangle<float> bounds, const VisualMeter&) override;
    void drawMeterBackground (juce::Graphics&, juce::Rectangle<float> bounds, const VisualMeter&) override;
    void drawMeterLevel (juce::Graphics&, juce::Rectangle<float> area, float level, float rmsLevel, const VisualMeter&) override;
    void drawPeakHold (juce::Graphics&, juce::Rectangle<float> bounds, float proportion, const VisualMeter&) override;
    void drawClipIndicator (juce::Graphics&, juce::Rectangle<float> bounds, bool clipped, const VisualMeter&) override;
};
