/*
 * Each reader fetches the theme manager singleton on every call, so results follow the theme
 * loaded at that moment; colours and fonts are picked out of its global settings section through
 * member pointers.
 */
#include "SettingsTheme.h"

#include "look-and-feels/ArrowGlyph.h"
#include "theme/ThemeAccessors.h"
#include "theme/ThemeManager.h"

namespace SettingsTheme
{
    juce::Colour colour (ColourKey key, juce::Colour fallback)
    {
        auto& manager = Theme::ThemeManager::getInstance();
        // The key is a pointer to a member of the section, so this one function reads any of its
        // optional colours.
        return manager.resolveColour (manager.globalSettings.*key, fallback);
    }

    std::optional<juce::Font> font (FontKey key)
    {
        auto& manager = Theme::ThemeManager::getInstance();
        const auto& spec = manager.globalSettings.*key;
        if (! spec.has_value())
            return std::nullopt;
        return manager.getFont (spec);
    }

    juce::Font uiFont (float height)      { return getUIFont (height, false); }
    juce::Font systemFont()               { return Theme::getSystemFont(); }

    std::optional<juce::Colour> paletteColour (const juce::String& name)
    {
        const auto& palette = Theme::ThemeManager::getInstance().global.palette;
        const auto entry = palette.find (name);
        if (entry == palette.end())
            return std::nullopt;
        return entry->second;
    }

    void setPaletteColour (const juce::String& name, juce::Colour colour)
    {
        Theme::ThemeManager::getInstance().setPaletteColour (name, colour);
    }

    std::unique_ptr<juce::Drawable> createProductLogo()
    {
        auto& manager = Theme::ThemeManager::getInstance();
        // An absent logo entry, an empty name or a name with no matching asset all give null.
        if (! manager.global.productLogo.has_value() || manager.global.productLogo->name.isEmpty())
            return {};
        auto* asset = manager.assets.findAsset (manager.global.productLogo->name);
        if (asset == nullptr)
            return {};
        // A vector asset is copied, so the caller owns its drawable and the asset keeps the
        // original; failing that, a valid image is wrapped in a new drawable image.
        if (asset->drawable != nullptr)
            return asset->drawable->createCopy();
        if (asset->image.isValid())
        {
            auto image = std::make_unique<juce::DrawableImage>();
            image->setImage (asset->image);
            return image;
        }
        return {};
    }

    static float submenuArrowStrokeWidth()
    {
        const auto& width = Theme::ThemeManager::getInstance().topBar.submenuArrowStrokeWidth;
        // Without a width in the theme's top bar section, the arrow is stroked at 1.5.
        return width.has_value() ? *width : 1.5f;
    }

    static juce::String submenuArrowStyle() { return Theme::getSubmenuArrowStyle(); }

    void drawSubmenuArrow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
    {
        drawArrowGlyph (g, area, colour, parseArrowStyle (submenuArrowStyle()), submenuArrowStrokeWidth());
    }
}
