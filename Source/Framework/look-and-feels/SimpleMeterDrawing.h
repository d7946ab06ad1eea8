#pragma once

// The flat meter geometry and drawing that "SimpleMeter" and "VyrMeter" share: square bars,
// a zone above 0 dB in the over colour, a bright tip, a clip strip at the bar's end.

#include <juce_gui_basics/juce_gui_basics.h>

class VisualMeter;

namespace SimpleMeterDrawing
{
    juce::Rectangle<float> meterArea (juce::Rectangle<float> bounds, const VisualMeter&);
    juce::Rectangle<float> clipIndicatorBounds (juce::Rectangle<float> bounds, const VisualMeter&);
    void drawBackground (const juce::LookAndFeel&, juce::Graphics&, juce::Rectangle<float> bounds);
    /** With honourInverted, an inverted vertical meter fills from the top without an over zone. */
    void drawLevel (const juce::LookAndFeel&, juce::Graphics&, juce::Rectangle<float> area, float level, float rms,
                    const VisualMeter&, bool honourInverted);
    void drawPeakHold (const juce::LookAndFeel&, juce::Graphics&, juce::Rectangle<float> bounds);
    void drawClipIndicator (const juce::LookAndFeel&, juce::Graphics&, juce::Rectangle<float> bounds, bool clipped);
}
