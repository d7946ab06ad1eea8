#include "FontSpec.h"

#include "EmbeddedResources.h"

namespace Theme
{
    juce::Font FontSpec::toFont (juce::Typeface::Ptr typeface) const
    {
        if (typeface == nullptr)
        {
            int bytes = 0;
            const char* data = EmbeddedResources::getNamedResource ("Inter_18ptRegular_ttf", bytes);
            if (data != nullptr && bytes > 0)
                typeface = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (bytes));

            if (typeface == nullptr)
                return juce::Font ("Comic Sans MS", size, style & (juce::Font::bold | juce::Font::italic));
        }

        auto font = juce::Font (typeface).withHeight (size);
        if ((style & juce::Font::italic) != 0)
            font.setStyleFlags (juce::Font::italic);
        return font;
    }
}
