/*
 * Checks the accessors that hand out fonts, colours and the submenu arrow style. It covers the UI
 * font, values read from the embedded theme, and the fallbacks used when a theme leaves a value
 * out. Each theme-dependent test first loads its own theme into the shared ThemeManager singleton,
 * so results follow that load.
 */
#include "theme/EmbeddedFonts.h"
#include "theme/ThemeAccessors.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeSource.h"

#include <gtest/gtest.h>

namespace
{
    void loadTheme (const juce::String& text)
    {
        // An ASSERT inside a void helper returns only from the helper, so a failed load does not
        // stop the calling test.
        ASSERT_TRUE (Theme::ThemeManager::getInstance().loadThemeFromString (text));
    }
}

TEST (ThemeAccessors, TheUIFontIsEmbeddedInterAtAHeight)
{
    // The bool picks the embedded bold or regular Inter typeface, and the first argument is the
    // height.
    const auto bold = getUIFont (12.0f, true);
    EXPECT_EQ (bold.getTypefacePtr(), Theme::EmbeddedFonts::interBold());
    EXPECT_EQ (bold.getTypefacePtr()->getStyle(), "Bold");
    EXPECT_FLOAT_EQ (bold.getHeight(), 12.0f);
    const auto regular = getUIFont (15.0f, false);
    EXPECT_EQ (regular.getTypefacePtr(), Theme::EmbeddedFonts::interRegular());
    EXPECT_FLOAT_EQ (regular.getHeight(), 15.0f);
}

TEST (ThemeAccessors, TheEmbeddedThemesFontsArrowAndLevelColours)
{
    loadTheme (Theme::ThemeSource::getEmbeddedThemeText());
    // The embedded theme's own values; the colours come through palette references.
    EXPECT_EQ (Theme::getSubmenuArrowStyle(), "chevron");
    EXPECT_EQ (Theme::getLevelNormalColour(), juce::Colour (0xffd74949));   // refers to accentPrimary
    EXPECT_EQ (Theme::getLevelCriticalColour(), juce::Colour (0xff3fbad8)); // refers to accentSecondary

    // "AkzidenzLight-10-plain" names no registered typeface: Inter Regular at 10.
    const auto pluginName = Theme::getPluginNameFont();
    EXPECT_EQ (pluginName.getTypefacePtr(), Theme::EmbeddedFonts::interRegular());
    EXPECT_FLOAT_EQ (pluginName.getHeight(), 10.0f);
    // The preset font's height comes from the embedded theme.
    EXPECT_FLOAT_EQ (Theme::getPresetFont().getHeight(), 13.0f);
}

TEST (ThemeAccessors, FallbacksWhenTheThemeSaysNothing)
{
    loadTheme (R"({ "global": { "palette": { "levelNormal": "#FF010203" },
                                "systemFont": "ProtoNerdFont_Regular-15-plain" },
                    "assets": { "fonts": { "ProtoNerdFont_Regular": "ProtoNerdFont_Regular_ttf" } },
                    "topBar": { "presetFont": "InterBold-11-plain" } })");
    // No arrow style in the theme gives "chevron". The colour lookups read the global palette.
    EXPECT_EQ (Theme::getSubmenuArrowStyle(), "chevron");
    EXPECT_EQ (Theme::getLevelNormalColour(), juce::Colour (0xff010203));
    // Without warning or critical entries in the palette, fixed fallback colours are returned.
    EXPECT_EQ (Theme::getLevelWarningColour(), juce::Colour (0xffffff00));
    EXPECT_EQ (Theme::getLevelCriticalColour(), juce::Colour (0xffff0000));
    // "InterBold" resolves to the embedded bold typeface without any asset entry.
    EXPECT_EQ (Theme::getPresetFont().getTypefacePtr(), Theme::EmbeddedFonts::interBold());

    const auto system = Theme::getSystemFont();
    // A family named under assets.fonts resolves to the typeface the asset manager registered for
    // it, with the height from the text.
    EXPECT_EQ (system.getTypefacePtr(), Theme::ThemeManager::getInstance().assets.getTypeface ("ProtoNerdFont_Regular"));
    EXPECT_FLOAT_EQ (system.getHeight(), 15.0f);

    // No system font in the theme: Inter Regular at 14.
    loadTheme ("{}");
    EXPECT_EQ (Theme::getSystemFont().getTypefacePtr(), Theme::EmbeddedFonts::interRegular());
    EXPECT_FLOAT_EQ (Theme::getSystemFont().getHeight(), 14.0f);
}
