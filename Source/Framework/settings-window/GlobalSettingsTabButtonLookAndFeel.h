#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace GlobalSettingsLAF
{
    /** The settings window's sidebar buttons: a flat block, brighter while its tab is active,
        and the tab's name left-aligned. */
    class TabButtonLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                             bool shouldDrawButtonAsDown) override;
    };
}
