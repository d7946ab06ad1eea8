#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the modals take from the theme: the box colour, the optional UI typeface and the
    UI font. */
namespace ModalStyle
{
    /** The theme's top-bar background, else #FF141414. */
    juce::Colour panelColour();

    /** The theme's own UI typeface, or null. */
    juce::Typeface::Ptr typeface();

    /** The UI font at a height. */
    juce::Font uiFont (float height, bool bold);
}
