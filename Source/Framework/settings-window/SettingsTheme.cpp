#include "SettingsTheme.h"

#if __has_include("theme/ThemeManager.h") && __has_include("theme/ThemeAccessors.h")
 #define VYR_SETTINGS_WINDOW_HAS_THEME_MANAGER 1
 #include "theme/ThemeAccessors.h"
 #include "theme/ThemeManager.h"
#else
 #define VYR_SETTINGS_WINDOW_HAS_THEME_MANAGER 0
 #include "editor/EditorThemeSystem.h"
#endif

#if __has_include("look-and-feels/ArrowGlyph.h")
 #define VYR_SETTINGS_WINDOW_HAS_ARROW_GLYPH 1
 #include "look-and-feels/ArrowGlyph.h"
#else
 #define VYR_SETTINGS_WINDOW_HAS_ARROW_GLYPH 0
#endif

namespace SettingsTheme
{
#if VYR_SETTINGS_WINDOW_HAS_THEME_MANAGER
    juce::Colour colour (ColourKey key, juce::Colour fallback)
    {
        auto& manager = Theme::ThemeManager::getInstance();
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
        if (! manager.global.productLogo.has_value() || manager.global.productLogo->name.isEmpty())
            return {};
        auto* asset = manager.assets.findAsset (manager.global.productLogo->name);
        if (asset == nullptr)
            return {};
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
        return width.has_value() ? *width : 1.5f;
    }

    static juce::String submenuArrowStyle() { return Theme::getSubmenuArrowStyle(); }
#else
    juce::Colour colour (ColourKey, juce::Colour fallback)           { return fallback; }
    std::optional<juce::Font> font (FontKey)                         { return std::nullopt; }
    juce::Font uiFont (float height)                                 { return juce::Font (height); }
    juce::Font systemFont()                                          { return juce::Font (14.0f); }
    std::optional<juce::Colour> paletteColour (const juce::String&)  { return std::nullopt; }
    std::unique_ptr<juce::Drawable> createProductLogo()              { return {}; }
    static float submenuArrowStrokeWidth()                           { return 1.5f; }
    static juce::String submenuArrowStyle()                          { return "chevron"; }

    void setPaletteColour (const juce::String& name, juce::Colour colour)
    {
        Theme::ThemeManager::getInstance().setPaletteColour (name, colour);
    }
#endif

    void drawSubmenuArrow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
    {
#if VYR_SETTINGS_WINDOW_HAS_ARROW_GLYPH
        drawArrowGlyph (g, area, colour, parseArrowStyle (submenuArrowStyle()), submenuArrowStrokeWidth());
#else
        juce::ignoreUnused (submenuArrowStyle());
        juce::Path chevron;
        chevron.startNewSubPath (area.getX() + area.getWidth() * 0.3f, area.getY());
        chevron.lineTo (area.getX() + area.getWidth() * 0.7f, area.getCentreY());
        chevron.lineTo (area.getX() + area.getWidth() * 0.3f, area.getBottom());
        g.setColour (colour);
        g.strokePath (chevron, juce::PathStrokeType (submenuArrowStrokeWidth()));
#endif
    }
}
