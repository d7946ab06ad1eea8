#pragma once

#include "SliderStyleCache.h"
#include "ThemedTextLookAndFeel.h"

/** Common ground of the looks that draw a parameter slider as text (dropdown field, value
    with a word, on/off toggle): the whole slider is the drawing area, the value box never
    takes space and never shows, and both slider styles draw the same text. */
class VyrTextControlLookAndFeel : public Theme::ThemedTextLookAndFeel
{
public:
    VyrTextControlLookAndFeel();

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

protected:
    /** Draws the control for the slider's current value; proportion is its position 0..1. */
    virtual void drawControl (juce::Graphics&, juce::Rectangle<int> area, float proportion, juce::Slider&) = 0;

    virtual juce::Justification getValueBoxJustification() const  { return juce::Justification::centredLeft; }

    /** Hovered: the mouse over the slider itself, or (when clicks count) a button down on it. */
    static bool isHovered (const juce::Slider& slider, bool includeButtonDown);

    /** A palette colour, or the fallback when the palette lacks it or holds 0x00000000. */
    static juce::Colour paletteOr (const juce::String& name, juce::Colour fallback);
};
