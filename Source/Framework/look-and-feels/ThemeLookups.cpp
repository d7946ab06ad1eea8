#include "ThemeLookups.h"

#include "theme/ThemeAccessors.h"

#include <type_traits>

namespace Theme::Lookups
{
    namespace
    {
        template <typename Manager, typename = void>
        struct HasSliderDefinitions : std::false_type {};

        template <typename Manager>
        struct HasSliderDefinitions<Manager, std::void_t<decltype (std::declval<Manager&>().getSliderDefinition (juce::String()))>>
            : std::true_type {};

        template <typename Manager>
        SliderDefinition definitionFrom (Manager& manager, const juce::String& lookupID)
        {
            // The layered definitions arrive with the manager's accessors; until then, the defaults.
            if constexpr (HasSliderDefinitions<Manager>::value)
                return manager.getSliderDefinition (lookupID);
            else
                return juce::ignoreUnused (manager, lookupID), SliderDefinition {};
        }
    }

    SliderDefinition sliderDefinition (const juce::String& lookupID)
    {
        return definitionFrom (ThemeManager::getInstance(), lookupID);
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
        if (entry == palette.end() || entry->second.getARGB() == 0)
            return std::nullopt;
        return entry->second;
    }

    juce::Colour settingsWindowBackground (juce::Colour fallback)
    {
        auto& manager = ThemeManager::getInstance();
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
        return component.getProperties().getWithDefault ("themeLookupID", component.getName()).toString();
    }
}
