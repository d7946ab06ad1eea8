#include "ModalStyle.h"

// Until the theme system is in place the modals use their fixed fallbacks.

juce::Colour ModalStyle::panelColour()
{
    return juce::Colour (0xff141414);
}

juce::Typeface::Ptr ModalStyle::typeface()
{
    return nullptr;
}

juce::Font ModalStyle::uiFont (float height, bool bold)
{
    return juce::Font (height, bold ? juce::Font::bold : juce::Font::plain);
}
