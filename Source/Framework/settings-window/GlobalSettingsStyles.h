#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Fonts, colours and label styles of the global settings window, read from the theme's
    "globalSettings" section on every call (nothing is cached, so the window follows theme
    and palette changes), each with a fixed fallback. */
namespace GlobalSettingsLAF
{
    juce::Font getSectionTitleFont();
    juce::Font getRowLabelFont();
    juce::Font getControlFont();
    juce::Font getCaptionFont();
    /** The theme's system font at the given height. */
    juce::Font getSettingsFont (float height);

    void styleSectionTitle (juce::Label& label, juce::Justification justification);
    void styleRowLabel (juce::Label& label, juce::Justification justification);
    void styleCaption (juce::Label& label, juce::Justification justification);
    void styleLabel (juce::Label& label, float height, juce::Colour colour, juce::Justification justification);

    /** White with an exact alpha byte. */
    inline juce::Colour whiteAt (juce::uint8 alpha) { return juce::Colour (0xffffffffu).withAlpha (alpha); }

    // The section's colours, each with its fallback.
    juce::Colour windowBackground();    // 0xff0a0a0a
    juce::Colour sidebarBackground();   // 0xff040404
    juce::Colour colorH1();             // white
    juce::Colour colorH2();             // white at 204
    juce::Colour colorBody();           // white at 178
    juce::Colour colorCaption();        // white at 153
    juce::Colour colorControl();        // white
    juce::Colour controlBackground();   // 0xff0a0a0a
    juce::Colour controlBorder();       // white at 51
    juce::Colour controlHighlight();    // white at 26
    juce::Colour linkColour();          // 0xff6cb4ee
    juce::Colour tabActiveBackground(); // 0xff151515
    juce::Colour tabInactiveBackground(); // 0xff040404
    juce::Colour tabActiveText();       // white
    juce::Colour tabInactiveText();     // white at 153
}
