#include "ThemeLookups.h"

#if __has_include("theme/ThemeAccessors.h")
 #include "theme/ThemeAccessors.h"
 #define VYR_LOOKS_HAVE_THEME_MANAGER 1
#else
 #define VYR_LOOKS_HAVE_THEME_MANAGER 0
#endif

#include <type_traits>

namespace Theme::Lookups
{
#if VYR_LOOKS_HAVE_THEME_MANAGER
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
#else
    // Before the theme manager is part of the build: the built-in defaults only.
    SliderDefinition sliderDefinition (const juce::String&)           { return {}; }

    juce::Colour resolveColour (const std::optional<ColourValue>& value, juce::Colour fallback)
    {
        if (! value.has_value() || value->getLiteral() == nullptr)
            return fallback;
        auto colour = *value->getLiteral();
        return value->alpha >= 0.0f ? colour.withAlpha (juce::jlimit (0.0f, 1.0f, value->alpha)) : colour;
    }

    juce::Font font (const FontSpec& spec)                              { return spec.toFont (nullptr); }
    std::optional<juce::Colour> paletteColour (const juce::String&)     { return std::nullopt; }
    juce::Colour settingsWindowBackground (juce::Colour fallback)       { return fallback; }
    std::optional<FontSpec> bodyFont()                                   { return std::nullopt; }
    juce::Typeface::Ptr registeredTypeface (const juce::String&)        { return nullptr; }

    juce::Font uiFont (float height, bool bold)
    {
        return FontSpec ("Inter", height, bold ? juce::Font::bold : juce::Font::plain).toFont (nullptr);
    }
#endif

    juce::String lookupIDOf (const juce::Component& component)
    {
        return component.getProperties().getWithDefault ("themeLookupID", component.getName()).toString();
    }
}
