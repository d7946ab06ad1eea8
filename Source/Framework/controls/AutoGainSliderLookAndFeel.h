#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The loudness popup's correction slider: a thin outlined bar filled from its centre (0 dB)
    to the value, with a centre line. */
class AutoGainSliderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float,
                                     juce::Slider::SliderStyle, juce::Slider&) override {}
    void drawLinearSliderThumb (juce::Graphics&, int, int, int, int, float, float, float,
                                juce::Slider::SliderStyle, juce::Slider&) override {}

    /** Grey, dimmed when disabled, near white under the mouse or while dragged. */
    static juce::Colour barColour (const juce::Slider&);
};
