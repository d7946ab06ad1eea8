#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace GlobalSettingsLAF
{
    /** Text and toggle buttons of the settings tabs: flat dark boxes with a thin border that
        lighten faintly under the mouse; toggles as a tick box and their text. */
    class ButtonLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
        void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    };
}
