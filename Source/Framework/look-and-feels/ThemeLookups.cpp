/*
 * Thin accessors that forward theme questions to the ThemeManager singleton, so look-and-feels do
 * not touch its members directly.
 */
#include "ThemeLookups.h"

#include "theme/ThemeAccessors.h"

namespace Theme::Lookups
{
    SliderDefinition sliderDefinition (const juce::String& lookupID)
    {
        return ThemeManager::getInstance().getSliderDefinition (lookupID);
    }

    juce::Colour resolveColour (const std::optional<ColourValue>& value, juce::Colour fallback)
    {
        return ThemeManager::getInstance().resolveColour (value, fallback);
    }

    juce::Font font (const FontSpec& spec)
    {
        return ThemeManager::getInstance().getFont (spec);
    }

    std::optional<juce::Colour> paletteColour (const juce::String& name)
    {
        const auto& palette = ThemeManager::getInstance().global.palette;
        const auto entry = palette.find (name);
        // An entry whose ARGB value is zero counts as missing, like an absent name, so callers
        // fall back to their own colour.
        if (entry == palette.end() || entry->second.getARGB() == 0)
            return std::nullopt;
        return entry->second;
    }

    juce::Colour settingsWindowBackground (juce::Colour fallback)
    {
        auto& manager = ThemeManager::getInstance();
        // The window background colour from the global settings is resolved the same way as any
        // other theme colour, with the given fallback.
        return manager.resolveColour (manager.globalSettings.windowBackground, fallback);
    }

    std::optional<FontSpec> bodyFont()
    {
        return ThemeManager::getInstance().global.fontBody;
    }

    juce::Typeface::Ptr registeredTypeface (const juce::String& name)
    {
        return ThemeManager::getInstance().assets.getTypeface (name);
    }

    juce::Font uiFont (float height, bool bold)
    {
        return getUIFont (height, bold);
    }

    juce::String lookupIDOf (const juce::Component& component)
    {
        // The "themeLookupID" property overrides the component's name; without it, the name is the
        // ID.
        return component.getProperties().getWithDefault ("themeLookupID", component.getName()).toString();
    }
}
