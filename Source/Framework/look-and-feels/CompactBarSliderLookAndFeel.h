#pragma once

#include "ThemedLookAndFeel.h"

/** A slider drawn as a short bar along the bottom of its bounds, filled from the left in
    proportion to its position, with its display name above and its editable value inside
    the bar. Draws from the slider's theme definition, looked up on every call. */
class CompactBarSliderLookAndFeel : public Theme::ThemedLookAndFeel
{
public:
    struct Layout
    {
        juce::Rectangle<int> textArea;
        juce::Rectangle<int> barArea;
    };

    void setFontSize (float height) override            { fontSize = height; }
    void setTextColour (juce::Colour colour) override    { textColour = colour; }
    void setTypeface (juce::Typeface::Ptr face) override { typeface = face; }

    static Theme::SliderDefinition getDefinition (const juce::Slider& slider);
    static Layout computeLayout (juce::Rectangle<int> bounds, const Theme::SliderDefinition& definition);
    juce::Font getTextFont (const Theme::SliderDefinition& definition) const;
    static juce::Justification getTextJustification (const Theme::SliderDefinition& definition);

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float startAngle, float endAngle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Font getLabelFont (juce::Label&) override;

    float fontSize = 15.0f;
    juce::Colour textColour { 0xFFFFFFFF };
    juce::Typeface::Ptr typeface;
};
