/*
 * Supplies fonts and level colours from the loaded theme, each with a fixed fallback. Every call
 * reads the ThemeManager singleton anew, so results follow whatever theme is current. Fonts fall
 * back to the embedded Inter faces and then to a last-resort font; colours fall back to fixed
 * values when the palette lacks the name.
 */
#include "ThemeAccessors.h"

#include "EmbeddedFonts.h"
#include "ThemeManager.h"

juce::Font getUIFont (float height, bool bold)
{
    // A null typeface from the embedded faces drops through to lastResort, which takes the style
    // flag instead of a typeface.
    if (auto typeface = bold ? Theme::EmbeddedFonts::interBold() : Theme::EmbeddedFonts::interRegular())
        return juce::Font (typeface).withHeight (height);
    return Theme::EmbeddedFonts::lastResort (height, bold ? juce::Font::bold : juce::Font::plain);
}

namespace Theme
{
    namespace
    {
        // A palette without the name yields the fallback, so a theme may leave out any level
        // colour.
        juce::Colour paletteColour (const char* name, juce::Colour fallback)
        {
            const auto& palette = ThemeManager::getInstance().global.palette;
            const auto entry = palette.find (name);
            return entry != palette.end() ? entry->second : fallback;
        }
    } // namespace

    juce::Font getSystemFont()
    {
        auto& manager = ThemeManager::getInstance();
        if (manager.global.systemFont.has_value())
        {
            auto font = manager.getFont (manager.global.systemFont);
            // A system font that the manager cannot resolve to a typeface is ignored in favour of
            // Inter at height 14.
            if (font.getTypefacePtr() != nullptr)
                return font;
        }
        if (auto inter = EmbeddedFonts::interRegular())
            return juce::Font (inter).withHeight (14.0f);
        return EmbeddedFonts::lastResort (14.0f, juce::Font::plain);
    }

    juce::Font getPluginNameFont()
    {
        const auto& manager = ThemeManager::getInstance();
        // Unlike the system font, a named plugin-name font is returned without checking its
        // typeface.
        if (manager.topBar.pluginNameFont.has_value())
            return manager.getFont (manager.topBar.pluginNameFont);
        return getUIFont (18.0f, false);
    }

    juce::Font getPresetFont()
    {
        const auto& manager = ThemeManager::getInstance();
        if (manager.topBar.presetFont.has_value())
            return manager.getFont (manager.topBar.presetFont);
        return getUIFont (14.0f, false);
    }

    juce::String getSubmenuArrowStyle()
    {
        const auto& style = ThemeManager::getInstance().topBar.submenuArrowStyle;
        return style.has_value() ? *style : juce::String ("chevron");
    }

    juce::Colour getLevelNormalColour()   { return paletteColour ("levelNormal", juce::Colour (0xff90ee90)); }
    juce::Colour getLevelWarningColour()  { return paletteColour ("levelWarning", juce::Colour (0xffffff00)); }
    juce::Colour getLevelCriticalColour() { return paletteColour ("levelCritical", juce::Colour (0xffff0000)); }
}
