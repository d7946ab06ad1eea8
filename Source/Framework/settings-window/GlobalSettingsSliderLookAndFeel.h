#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace GlobalSettingsLAF
{
    /** The settings window's horizontal slider: a thin track, a blue fill up to the value and a
        white thumb, with a small boxed value text. */
    class SliderLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                               float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
        juce::Label* createSliderTextBox (juce::Slider&) override;
    };
}
