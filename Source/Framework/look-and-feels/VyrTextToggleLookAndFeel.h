#pragma once

#include "VyrTextControlLookAndFeel.h"

/** A two-state parameter drawn as "Off — On" with the active word highlighted. */
class VyrTextToggleLookAndFeel : public VyrTextControlLookAndFeel
{
public:
    void themeChanged() override;

    /** The two words: "Off" and "On", replaced by the theme's and then the slider's
        "toggleTextOff" / "toggleTextOn". */
    static std::pair<juce::String, juce::String> wordsFor (const juce::Slider& slider, const Theme::SliderDefinition& definition);

    /** The inactive and active colours (the active one hovered or not). */
    static std::pair<juce::Colour, juce::Colour> coloursFor (const juce::Slider& slider, const Theme::SliderDefinition& definition);

    static Theme::SliderStyleCache& styleCache();

    static const juce::String separator;

protected:
    void drawControl (juce::Graphics&, juce::Rectangle<int> area, float proportion, juce::Slider&) override;
    juce::Justification getValueBoxJustification() const override  { return juce::Justification::centred; }
};
