#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the top bar's text buttons (the preset name): no background, the text
    upper-cased in the theme's preset font and button colours. */
class PresetButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};
