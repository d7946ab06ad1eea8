#pragma once

#include "ThemedLookAndFeel.h"
#include "VisualMeterLookAndFeelMethods.h"

/** "Meter": a gradient bar (peak colour to critical colour through the warning colour at the
    warning threshold) with a circular clip light, a dB scale and an optional value text.
    Shared by every meter that names it; it keeps no per-meter state. */
class MeterLookAndFeel : public Theme::ThemedLookAndFeel,
                         public VisualMeterLookAndFeelMethods
{
public:
    MeterLookAndFeel();

    juce::Rectangle<float> getMeterArea (juce::Rectangle<float> bounds, const VisualMeter&) override;
    juce::Rectangle<float> getClipIndicatorBounds (juce::Rectangle<float> bounds, const VisualMeter&) override;
    juce::Rectangle<float> getPeakLabelBounds (juce::Rectangle<float> bounds, const VisualMeter&) override;
    void drawMeterBackground (juce::Graphics&, juce::Rectangle<float> bounds, const VisualMeter&) override;
    void drawMeterLevel (juce::Graphics&, juce::Rectangle<float> area, float level, float rmsLevel, const VisualMeter&) override;
    void drawPeakHold (juce::Graphics&, juce::Rectangle<float> bounds, float proportion, const VisualMeter&) override;
    void drawClipIndicator (juce::Graphics&, juce::Rectangle<float> bounds, bool clipped, const VisualMeter&) override;
    void drawPeakLabel (juce::Graphics&, juce::Rectangle<float> bounds, float levelDb, const VisualMeter&) override;
    juce::String getPeakLabelText (float levelDb, const VisualMeter&) override { return peakLabelText (levelDb); }
    void drawScale (juce::Graphics&, juce::Rectangle<float> area, const VisualMeter&) override;

    /** The value text of a meter: one decimal above -60 dB, else "-inf". */
    static juce::String peakLabelText (float levelDb);
};
