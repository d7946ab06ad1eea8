/*
 * Gives the text-drawn slider looks their common plumbing. Both slider styles reduce their
 * position to a 0..1 proportion and hand it to the subclass's drawControl. The layout gives the
 * whole component to drawing. The value box is built hidden and click-transparent, so typing can
 * still be wired to it without it ever showing. Two static helpers share hover and palette lookups
 * with the subclasses.
 */
#include "VyrTextControlLookAndFeel.h"

VyrTextControlLookAndFeel::VyrTextControlLookAndFeel()
    : Theme::ThemedTextLookAndFeel (12.0f, juce::Colours::white)
{
}

void VyrTextControlLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                  float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    // sliderPos is a pixel position; e.g. x 10, width 200 and sliderPos 60 give 0.25. A zero width
    // gives 0 instead of dividing by zero.
    const auto proportion = width != 0 ? (sliderPos - (float) x) / (float) width : 0.0f;
    drawControl (g, { x, y, width, height }, proportion, slider);
}

void VyrTextControlLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                  float sliderPosProportional, float, float, juce::Slider& slider)
{
    drawControl (g, { x, y, width, height }, sliderPosProportional, slider);
}

juce::Label* VyrTextControlLookAndFeel::createSliderTextBox (juce::Slider&)
{
    auto* label = new juce::Label();
    label->setVisible (false);
    label->setInterceptsMouseClicks (false, false);
    label->setColour (juce::Label::textColourId, textColour);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setJustificationType (getValueBoxJustification());
    return label;
}

juce::Slider::SliderLayout VyrTextControlLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = { 0, 0, slider.getWidth(), slider.getHeight() };
    layout.textBoxBounds = {};
    return layout;
}

bool VyrTextControlLookAndFeel::isHovered (const juce::Slider& slider, bool includeButtonDown)
{
    // isMouseOver (false) ignores the slider's child components.
    return slider.isMouseOver (false) || (includeButtonDown && slider.isMouseButtonDown());
}

juce::Colour VyrTextControlLookAndFeel::paletteOr (const juce::String& name, juce::Colour fallback)
{
    return Theme::Lookups::paletteColour (name).value_or (fallback);
}
