/*
 * Draws the settings window's horizontal sliders as a thin rounded track with a blue fill and a
 * round white thumb, and restyles the value box with the caption colour and control colours.
 */
#include "GlobalSettingsSliderLookAndFeel.h"

#include "GlobalSettingsStyles.h"

namespace GlobalSettingsLAF
{
void SliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float, float, juce::Slider::SliderStyle, juce::Slider&)
{
    // The 4-pixel track spans cy - 2 to cy + 2 and the 14-pixel thumb is centred on sliderPos, so
    // with x = 10 and sliderPos = 60 the fill is 50 wide and the thumb spans 53 to 67.
    const float cy = (float) y + (float) height * 0.5f;
    g.setColour (juce::Colour (0xff1a1a1a));
    g.fillRoundedRectangle ((float) x, cy - 2.0f, (float) width, 4.0f, 2.0f);
    g.setColour (juce::Colour (0xff4a9eff));
    // jmax keeps the fill width from going negative when sliderPos lies left of x.
    g.fillRoundedRectangle ((float) x, cy - 2.0f, juce::jmax (0.0f, sliderPos - (float) x), 4.0f, 2.0f);
    g.setColour (juce::Colour (0xffffffff));
    g.fillEllipse (sliderPos - 7.0f, cy - 7.0f, 14.0f, 14.0f);
}

juce::Label* SliderLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // The base class builds the editable label; only its font, alignment and colours change here.
    auto* label = LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (getSettingsFont (11.0f));
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, colorCaption());
    label->setColour (juce::Label::backgroundColourId, controlBackground());
    label->setColour (juce::Label::outlineColourId, controlBorder());
    return label;
}
}
