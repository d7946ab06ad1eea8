/*
 * Converts a FontSpec into a juce::Font. It uses the given typeface, or the embedded regular face,
 * or a named system family when neither exists, then applies the height and only the italic flag.
 */
#include "FontSpec.h"

#include "EmbeddedFonts.h"

namespace Theme
{
    juce::Font FontSpec::toFont (juce::Typeface::Ptr typeface) const
    {
        if (typeface == nullptr)
        {
            typeface = EmbeddedFonts::interRegular();
            if (typeface == nullptr)
                return juce::Font ("Comic Sans MS", size, style & (juce::Font::bold | juce::Font::italic));
        }

        auto font = juce::Font (typeface).withHeight (size);
        if ((style & juce::Font::italic) != 0)
            font.setStyleFlags (juce::Font::italic);
        return font;
    }
}
