#include "EmbeddedFonts.h"

#include "EmbeddedResource.h"

namespace Theme
{
juce::Typeface::Ptr EmbeddedFonts::interRegular()
{
    static const juce::Typeface::Ptr typeface = EmbeddedResource::find (interRegularResource).createTypeface();
    return typeface;
}

juce::Typeface::Ptr EmbeddedFonts::interBold()
{
    static const juce::Typeface::Ptr typeface = EmbeddedResource::find (interBoldResource).createTypeface();
    return typeface;
}

juce::String EmbeddedFonts::lastResortFamily()
{
    static const juce::String family = []
    {
        const juce::String wanted ("Comic Sans MS");
        return juce::Font::findAllTypefaceNames().contains (wanted) ? wanted
                                                                     : juce::Font::getDefaultSansSerifFontName();
    }();
    return family;
}

juce::Font EmbeddedFonts::lastResort (float height, int styleFlags)
{
    return juce::Font (lastResortFamily(), height, styleFlags);
}
} // namespace Theme
