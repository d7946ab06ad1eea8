#pragma once

#include "VyrTextControlLookAndFeel.h"

/** A value drawn as a number with a word for its strength ("Subtle", "Natural", "Strong",
    "Extreme"); dragged like a rotary control. */
class VyrTextSliderLookAndFeel : public VyrTextControlLookAndFeel
{
public:
    juce::Label* createSliderTextBox (juce::Slider&) override;
    void themeChanged() override;

    /** The number with its unit and, above the minimum, the strength word. */
    static juce::String valueText (const juce::Slider& slider);

    static Theme::SliderStyleCache& styleCache();

protected:
    void drawControl (juce::Graphics&, juce::Rectangle<int> area, float proportion, juce::Slider&) override;
};
