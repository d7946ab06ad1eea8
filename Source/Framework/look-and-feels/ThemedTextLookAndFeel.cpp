/*
 * Picks a slider's value font from the theme definition first, then from the settings the theme
 * pushed into this look.
 */
#include "ThemedTextLookAndFeel.h"

namespace Theme
{
    ThemedTextLookAndFeel::ThemedTextLookAndFeel (float defaultFontSize, juce::Colour defaultTextColour)
        : fontSize (defaultFontSize), textColour (defaultTextColour)
    {
    }

    // An explicit textFont wins over a pushed typeface, because it belongs to this slider's own
    // definition.
    juce::Font ThemedTextLookAndFeel::textFontFor (const SliderDefinition& definition) const
    {
        if (definition.textFont.has_value())
            return Lookups::font (*definition.textFont);
        if (typeface != nullptr)
            return juce::Font (typeface).withHeight (fontSize);
        return Lookups::uiFont (fontSize, false);
    }
}
