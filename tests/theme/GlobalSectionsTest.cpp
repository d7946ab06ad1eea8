// The "global", "topBar" and "globalSettings" sections: built-in defaults, the palette's own
// reading rules, and keys that the readers must ignore.

#include "theme/GlobalSectionParsers.h"
#include "theme/ThemeParser.h"

#include <gtest/gtest.h>

using namespace Theme;

namespace
{
    // Wraps an ARGB number as a literal ColourValue, so expectations compare against the parser's
    // ColourValue type and not against a bare juce::Colour.
    ColourValue literal (juce::uint32 argb)  { return ColourValue::literal (juce::Colour (argb)); }
    // Builds a palette reference with no alpha given. Fields whose default names a palette entry
    // compare equal to this, not to the entry's colour.
    ColourValue ref (const char* name)       { return ColourValue::reference (name); }

    // Uses EXPECT_TRUE rather than ASSERT_TRUE, since a fatal gtest assertion cannot return a
    // value from this function. On a failed parse the test goes on with whatever sections holds,
    // and the streamed text names the failing input.
    ThemeSections parse (const juce::String& text)
    {
        ThemeSections sections;
        EXPECT_TRUE (Parsers::parseTheme ({}, text, sections)) << text;
        return sections;
    }
}

TEST (GlobalSections, AThemeWithoutTheSectionsKeepsTheBuiltInDefaults)
{
    // The second text gives each section a value that is not an object: a number, a string and
    // null. The readers skip these, so both texts must yield the same defaults.
    for (const char* text : { "{}", R"({"global": 5, "topBar": "tall", "globalSettings": null})" })
    {
        const auto s = parse (text);
        const ThemeGlobal& g = s.global;
        EXPECT_EQ (g.palette.size(), 7u);
        EXPECT_EQ (g.palette.at ("primary"), juce::Colour (0xffd9a35a));
        EXPECT_EQ (g.palette.at ("textSecondary"), juce::Colour (0xb2ffffff));
        EXPECT_TRUE (g.paletteReferences.empty());
        // The third FontSpec argument is the style: 0 plain, 1 bold and 2 italic, as the "plain"
        // and "bold" readings and the toFont test below show.
        EXPECT_EQ (g.fontBody, FontSpec ("Inter", 14.0f, 0));
        EXPECT_EQ (g.fontHeading, FontSpec ("Inter", 18.0f, 1));
        EXPECT_EQ (g.fontMono, FontSpec ("Courier New", 13.0f, 0));
        EXPECT_FALSE (g.systemFont.has_value());
        EXPECT_EQ (g.colorTextSecondary, ref ("textSecondary"));
        EXPECT_EQ (g.canvasWidth, 800);
        EXPECT_EQ (g.canvasHeight, 600);
        EXPECT_EQ (g.canvasBackground, ref ("background"));
        EXPECT_EQ (g.edgePadding, 0);
        // Each optional converts to its has_value() here, so the check fails if any one of the
        // three was set.
        EXPECT_FALSE (g.backgroundGradientTop || g.productLogo || g.panelSpacing);

        const TopBarTheme& t = s.topBar;
        EXPECT_EQ (t.height, 56);
        EXPECT_EQ (t.buttonColor, literal (0x99ffffff));
        EXPECT_EQ (t.presetBackgroundColor, literal (0x00000000));
        EXPECT_EQ (t.presetBarWidth, 301);
        EXPECT_EQ (t.buttonSize, 20.0f);
        EXPECT_EQ (t.pluginNameFont, FontSpec ("Inter", 18.0f, 0));
        EXPECT_FALSE (t.dropdownItemHeight || t.cornerImage || t.backdropEnabled);

        const GlobalSettingsTheme& gs = s.globalSettings;
        EXPECT_FALSE (gs.fontH1 || gs.fontCaption || gs.colorH1 || gs.linkColor);
    }
}

TEST (GlobalSections, PaletteLiteralsAreTakenAsWrittenAndReferencesResolveInNameOrder)
{
    // Literal entries are read first, then references are resolved one by one in name order, each
    // seeing only entries already resolved. Here z is a literal and y finds z, but x is handled
    // before y and finds nothing.
    const auto s = parse (R"({ "global": { "palette": {
        "x": "y", "y": "z", "z": "#FF112233",
        "short": "#123", "six": "#D74949",
        "levelLow": "accentPrimary", "accentPrimary": "#FFD74949",
        "primary": "#FFFFFFFF", "self": "primary", "ghost": "nowhere", "num": 5
    } } })");

    const auto& p = s.global.palette;
    EXPECT_EQ (p.at ("z"), juce::Colour (0xff112233));
    EXPECT_EQ (p.at ("y"), juce::Colour (0xff112233));
    EXPECT_EQ (p.at ("x"), juce::Colour (0x00000000)) << "x is resolved before y";
    // A '#' value is read as a plain hex number. Three or six digits are not expanded and leave
    // alpha at zero, so only eight digits give an opaque colour.
    EXPECT_EQ (p.at ("short"), juce::Colour (0x00000123));
    EXPECT_EQ (p.at ("six"), juce::Colour (0x00d74949));
    EXPECT_EQ (p.at ("levelLow"), juce::Colour (0xffd74949));
    // self points at primary, which this theme overrides, so self takes the theme's white and not
    // the built-in primary.
    EXPECT_EQ (p.at ("self"), juce::Colour (0xffffffff));
    // A reference to a missing name, or a value that is not a string, falls back to transparent
    // black.
    EXPECT_EQ (p.at ("ghost"), juce::Colour (0x00000000));
    EXPECT_EQ (p.at ("num"), juce::Colour (0x00000000));
    EXPECT_EQ (p.at ("foreground"), juce::Colour (0xff3e3e3e)) << "unnamed built-ins stay";

    // References are kept by entry name, together with the name they point at. Literal entries
    // such as z are not kept.
    EXPECT_EQ (s.global.paletteReferences.size(), 6u);
    EXPECT_EQ (s.global.paletteReferences.at ("levelLow"), "accentPrimary");
    EXPECT_EQ (s.global.paletteReferences.count ("z"), 0u);
}

TEST (GlobalSections, KeysAreReadByKindAndUnknownKeysIgnored)
{
    // Values are read by the kind each key expects: numbers from strings, booleans from numbers
    // and strings from numbers. "text@50" is a reference at 50 percent alpha, and a font string
    // splits as family-size-style.
    const auto s = parse (R"({
        "global": { "canvasWidth": "836", "canvasHeight": 450.9, "productLogo": "AboutTabLogo",
                    "backgroundGradientBottom": "backgroundGradientBottom", "colorText": "text@50",
                    "systemFont": "Mono-12-bold", "backgroundGradientAlpha": null, "CanvasWidth": 1 },
        "topBar": { "paddingTop": 10, "paddingBottom": 10, "cornerImage": "SorbelLogo", "backdropEnabled": 1,
                    "pluginName": 7, "submenuArrowStrokeWidth": "1.5" },
        "globalSettings": { "fontH2": "InterBold-14-plain", "linkColor": "#FF6CB4EE", "colorH9": "#FFFFFFFF" }
    })");

    EXPECT_EQ (s.global.canvasWidth, 836);
    // A fractional number is truncated, not rounded: 450.9 gives 450.
    EXPECT_EQ (s.global.canvasHeight, 450);
    EXPECT_EQ (s.global.productLogo, AssetRef::named ("AboutTabLogo", AssetRef::kindImage));
    // The value only happens to equal the key's own name; it is read as a palette reference like
    // any other name.
    EXPECT_EQ (s.global.backgroundGradientBottom, ref ("backgroundGradientBottom"));
    EXPECT_EQ (s.global.colorText, ColourValue::reference ("text", 0.5f));
    EXPECT_EQ (s.global.systemFont, FontSpec ("Mono", 12.0f, 1));
    // A null value reads as zero.
    EXPECT_EQ (s.global.backgroundGradientAlpha, 0.0f);

    const auto corner = *s.topBar.cornerImage;
    EXPECT_EQ (corner.name, "SorbelLogo");
    EXPECT_EQ (corner.kind, AssetRef::kindImage);
    EXPECT_EQ (corner.frames, 0);
    EXPECT_TRUE (corner.vertical);
    EXPECT_EQ (s.topBar.backdropEnabled, true);
    EXPECT_EQ (s.topBar.pluginName, juce::String ("7"));
    EXPECT_EQ (s.topBar.submenuArrowStrokeWidth, 1.5f);
    // Keys that differ only in case, such as "CanvasWidth", or that a section does not know are
    // ignored. Fields nothing touched keep their defaults.
    EXPECT_EQ (s.topBar.height, 56);

    EXPECT_EQ (s.globalSettings.fontH2, FontSpec ("InterBold", 14.0f, 0));
    EXPECT_EQ (s.globalSettings.linkColor, literal (0xff6cb4ee));
    // The unknown "colorH9" sets nothing, so colorH1 stays empty.
    EXPECT_FALSE (s.globalSettings.colorH1.has_value());
}

TEST (GlobalSections, FontSpecToFontUsesTheGivenTypefaceOrEmbeddedInter)
{
    // With no typeface given, the family name is dropped and the font is Inter at the requested
    // height.
    const auto inter = FontSpec ("AnyFamily", 20.0f, 0).toFont (nullptr);
    EXPECT_EQ (inter.getTypefaceName(), "Inter");
    EXPECT_FLOAT_EQ (inter.getHeight(), 20.0f);
    EXPECT_FALSE (inter.isItalic());

    const auto italic = FontSpec ("AnyFamily", 20.0f, 2).toFont (nullptr);
    EXPECT_TRUE (italic.isItalic());
    EXPECT_FALSE (italic.isBold());
    EXPECT_FLOAT_EQ (italic.getHeight(), 20.0f);

    // With a typeface, asking for bold adds nothing: boldness is the typeface's.
    const auto given = FontSpec ("X", 9.0f, 1).toFont (inter.getTypefacePtr());
    EXPECT_EQ (given.getTypefacePtr(), inter.getTypefacePtr());
    EXPECT_FLOAT_EQ (given.getHeight(), 9.0f);
    EXPECT_FALSE (given.isBold());
}
