// The theme compiled into the plug-in, read by the theme parser: the values the editor is
// built to expect of it.

#include "theme/ThemeParser.h"

#include "EmbeddedResources.h"

#include <gtest/gtest.h>

using namespace Theme;

namespace
{
    // Parses the embedded theme once and hands every test the same cached result by const
    // reference; C++11 makes the initialisation of the function-local static happen exactly once,
    // even if tests ran concurrently.
    const ThemeSections& embeddedTheme()
    {
        // Immediately invoked lambda so the static can be built from several statements; any
        // EXPECT failure inside is reported only in whichever test calls this first, and later
        // tests reuse whatever was parsed without reporting it again.
        static const ThemeSections sections = []
        {
            int size = 0;
            // The resource name is matched exactly, and size receives the resource's length in
            // bytes.
            const char* data = EmbeddedResources::getNamedResource ("Vyr_json", size);
            // EXPECT rather than ASSERT because googletest's ASSERT macros can only be used in
            // functions returning void, and this lambda returns a value.
            EXPECT_NE (data, nullptr);
            ThemeSections parsed;
            // The explicit byte count lets fromUTF8 read exactly size bytes, so the resource need
            // not end with a null byte.
            EXPECT_TRUE (Parsers::parseTheme ({}, juce::String::fromUTF8 (data, size), parsed));
            return parsed;
        }();
        return sections;
    }

    // Builds the expected value for a colour given directly in the theme; the uint32 is ARGB, so
    // 0xb2ffffff is white with alpha 0xb2 (178 of 255).
    ColourValue literal (juce::uint32 argb)  { return ColourValue::literal (juce::Colour (argb)); }
    // Builds the expected value for a colour given by palette name, which is compared as a
    // reference and not as the colour it resolves to.
    ColourValue ref (const char* name)       { return ColourValue::reference (name); }
}

TEST (EmbeddedTheme, GlobalSection)
{
    const auto& g = embeddedTheme().global;

    // Each palette entry is checked as a resolved colour, including those written as references,
    // so a wrong lookup shows up as a wrong ARGB value.
    const struct { const char* name; juce::uint32 argb; } palette[] {
        { "primary", 0xffffffff }, { "secondary", 0xffffffff }, { "accent", 0xffffffff },
        { "background", 0xffffffff }, { "text", 0xffffffff },
        { "foreground", 0xff3e3e3e }, { "textSecondary", 0xb2ffffff },          // built-ins the theme leaves
        { "meterGreen", 0x50ffffff }, { "meterYellow", 0xffffeb3b }, { "meterRed", 0xfff44336 },
        { "accentPrimary", 0xffd74949 }, { "accentSecondary", 0xff3fbad8 }, { "textBody", 0xff5d6668 },
        { "backgroundGradientBottom", 0xff110808 },
        { "levelLow", 0xffd74949 }, { "levelNormal", 0xffd74949 }, { "levelWarning", 0xffd74949 },
        { "levelCritical", 0xff3fbad8 }, { "peakNormal", 0xff3fbad8 }, { "peakWarning", 0xff3fbad8 },
        { "peakCritical", 0xff3fbad8 }, { "levelRMS", 0xff3fbad8 },
        { "levelLabel", 0xff808080 }, { "levelRMSLabel", 0xffa9a9a9 },
    };
    for (const auto& entry : palette)
    {
        // Checking the count first stops the test before at() could throw std::out_of_range for a
        // missing name; streaming the name labels which entry failed.
        ASSERT_EQ (g.palette.count (entry.name), 1u) << entry.name;
        EXPECT_EQ (g.palette.at (entry.name), juce::Colour (entry.argb)) << entry.name;
    }
    // The palette keeps the resolved colour, while paletteReferences keeps the name it came from:
    // levelLow resolves to 0xffd74949 above, the same value as accentPrimary.
    EXPECT_EQ (g.paletteReferences.at ("levelLow"), "accentPrimary");

    EXPECT_EQ (g.canvasWidth, 836);
    EXPECT_EQ (g.canvasHeight, 450);
    // The gradient top is an inline colour, while the bottom points at a palette entry that
    // resolves to 0xff110808 in the table above.
    EXPECT_EQ (g.backgroundGradientTop, literal (0xff0e0e0e));
    EXPECT_EQ (g.backgroundGradientBottom, ref ("backgroundGradientBottom"));
    EXPECT_EQ (g.productLogo, AssetRef::named ("AboutTabLogo", AssetRef::kindImage));
    EXPECT_EQ (g.colorPrimary, ref ("primary"));
    EXPECT_EQ (g.colorText, ref ("text"));
    EXPECT_EQ (g.fontBody, FontSpec ("ProtoNerdFont_Regular", 13.0f, 0));
    // The || makes the check fail if either image is set.
    EXPECT_FALSE (g.canvasBackgroundImage || g.canvasDitherImage);
}

TEST (EmbeddedTheme, TopBarSection)
{
    const auto& t = embeddedTheme().topBar;
    EXPECT_EQ (t.height, 62);
    EXPECT_EQ (t.paddingLeft, 0);
    EXPECT_EQ (t.paddingRight, 10);
    EXPECT_EQ (t.backgroundColor, literal (0xff070707));
    EXPECT_EQ (t.buttonColor, literal (0x80ffffff));
    EXPECT_EQ (t.buttonHoverColor, literal (0xffffffff));
    EXPECT_EQ (t.buttonDownColor, literal (0xffffffff));
    EXPECT_EQ (t.pluginNameFont, FontSpec ("AkzidenzLight", 10.0f, 0));
    // Alpha 0x00 makes this colour fully transparent even though its RGB is white.
    EXPECT_EQ (t.pluginNameColor, literal (0x00ffffff));
    EXPECT_EQ (t.presetFont, FontSpec ("Inter", 13.0f, 0));
    EXPECT_EQ (t.presetTextColor, ref ("textSecondary"));
    EXPECT_EQ (t.presetBackgroundColor, literal (0x00000000));
    EXPECT_EQ (t.presetBarWidth, 281);
    EXPECT_EQ (t.presetBarXOffset, 242);
    EXPECT_EQ (t.undoRedoColor, literal (0xffffffff));
    EXPECT_EQ (t.undoRedoHoverColor, ref ("text"));
    // EXPECT_EQ compares floats exactly, which holds here because 36.0f and the other whole or
    // half values are exactly representable.
    EXPECT_EQ (t.buttonSize, 36.0f);
    EXPECT_EQ (t.buttonSpacing, 4.0f);
    EXPECT_EQ (t.settingsColor, literal (0xff000000));
    EXPECT_EQ (t.settingsHoverColor, ref ("text"));
    EXPECT_EQ (t.dropdownTextColor, literal (0xd0ffffff));
    EXPECT_EQ (t.dropdownTextColorSelected, literal (0xd0ffffff));
    EXPECT_EQ (t.dropdownItemHeight, 22);
    EXPECT_EQ (t.submenuArrowStyle, juce::String ("chevron"));
    EXPECT_EQ (t.submenuArrowStrokeWidth, 1.5f);
    EXPECT_EQ (t.cornerImage, AssetRef::named ("SorbelLogo", AssetRef::kindImage));
    EXPECT_EQ (t.cornerImageWidth, 128.0f);
    EXPECT_EQ (t.cornerImageHeight, 62.0f);
}

TEST (EmbeddedTheme, GlobalSettingsSection)
{
    const auto& s = embeddedTheme().globalSettings;
    EXPECT_EQ (s.fontH1, FontSpec ("Inter", 21.0f, 0));
    EXPECT_EQ (s.fontH2, FontSpec ("InterBold", 14.0f, 0));
    EXPECT_EQ (s.fontBody, FontSpec ("Inter", 14.0f, 0));
    EXPECT_EQ (s.fontControl, FontSpec ("Inter", 14.0f, 0));
    EXPECT_EQ (s.fontCaption, FontSpec ("Inter", 11.0f, 0));

    // Each row holds a reference to an optional member of s; s lives in the cached static, so
    // these references stay valid, and a member left empty compares unequal to the literal.
    const struct { const std::optional<ColourValue>& colour; juce::uint32 argb; } colours[] {
        { s.colorH1, 0xffffffff }, { s.colorH2, 0xffffffff }, { s.colorBody, 0xb3ffffff },
        { s.colorControl, 0xb3ffffff }, { s.colorCaption, 0xb3ffffff }, { s.windowBackground, 0xff0a0a0a },
        { s.sidebarBackground, 0xff040404 }, { s.tabActiveBackground, 0xff151515 },
        { s.tabInactiveBackground, 0xff040404 }, { s.tabActiveText, 0xffffffff },
        { s.tabInactiveText, 0x99ffffff }, { s.controlBackground, 0xff0a0a0a },
        { s.controlBorder, 0x33ffffff }, { s.controlHighlight, 0x1affffff }, { s.linkColor, 0xff6cb4ee },
    };
    // Rows carry no names, so the index identifies the failing colour in the message.
    for (size_t i = 0; i < std::size (colours); ++i)
        EXPECT_EQ (colours[i].colour, literal (colours[i].argb)) << "colour " << i;
}

TEST (EmbeddedTheme, DisplayStyleDefaults)
{
    const auto& theme = embeddedTheme();

    // ASSERT before at() so a missing "default" entry ends the test instead of throwing.
    ASSERT_EQ (theme.spectrumAnalyzers.count ("default"), 1u);
    const auto& spectrum = theme.spectrumAnalyzers.at ("default");
    EXPECT_EQ (spectrum.x, 591.0f);
    EXPECT_EQ (spectrum.y, 86.0f);
    EXPECT_EQ (spectrum.width, 167.0f);
    EXPECT_EQ (spectrum.height, 91.0f);
    EXPECT_EQ (spectrum.displayMode, juce::String ("filledLine"));
    EXPECT_EQ (spectrum.fillColorBottom, literal (0x50000000));
    EXPECT_EQ (spectrum.lineColor, ref ("accentSecondary"));
    EXPECT_EQ (spectrum.gridColor, literal (0x20ffffff));
    EXPECT_EQ (spectrum.showFrequencyLabels, false);
    EXPECT_EQ (spectrum.showDbLabels, true);
    EXPECT_EQ (spectrum.minDb, -64.0f);
    EXPECT_EQ (spectrum.maxDb, -24.0f);
    EXPECT_EQ (spectrum.maxFrequency, 22000.0f);
    // Exact comparison: 0.4 has no exact float form, so this passes only if the parser rounds the
    // text to the same float as the literal 0.4f.
    EXPECT_EQ (spectrum.decayRate, 0.4f);
    EXPECT_EQ (spectrum.refreshRateHz, 60.0f);

    ASSERT_EQ (theme.scrollingBarGraphs.count ("default"), 1u);
    const auto& graph = theme.scrollingBarGraphs.at ("default");
    EXPECT_EQ (graph.y, 203.0f);
    EXPECT_EQ (graph.height, 52.0f);
    // Vector equality is order-sensitive, so the IDs must appear in the theme in this order.
    EXPECT_EQ (graph.bargraphIDs, (std::vector<juce::String> { "vyr_mod_l", "vyr_mod_r", "tapetone_gr" }));
    EXPECT_EQ (graph.historyLength, 100);
    EXPECT_EQ (graph.scrollSpeedMs, 33.0f);
    EXPECT_EQ (graph.lineColor, ref ("accentPrimary"));
    EXPECT_EQ (graph.fillColor, literal (0x0045ddff));
    EXPECT_EQ (graph.fadeEnd, 0.1f);
    EXPECT_EQ (graph.normalized, true);
    EXPECT_EQ (graph.showGrid, false);
    EXPECT_EQ (graph.markerSize, 3.0f);
    EXPECT_EQ (graph.tertiaryMinDb, -24.0f);
    EXPECT_EQ (graph.tertiaryInverted, true);
    EXPECT_EQ (graph.tertiaryFillColor, literal (0x50000000));

    ASSERT_EQ (theme.xyScopes.count ("default"), 1u);
    const auto& scope = theme.xyScopes.at ("default");
    EXPECT_EQ (scope.x, 590.0f);
    EXPECT_EQ (scope.width, 168.0f);
    EXPECT_EQ (scope.height, 157.0f);
    // The X and Y sources are the same first two IDs as the scrolling graph above.
    EXPECT_EQ (scope.bargraphX, juce::String ("vyr_mod_l"));
    EXPECT_EQ (scope.bargraphY, juce::String ("vyr_mod_r"));
    EXPECT_EQ (scope.historyLength, 200);
    EXPECT_EQ (scope.sampleRateMs, 16.0f);
    // A fade end of 0 is stored as given, not replaced by the graph's 0.1.
    EXPECT_EQ (scope.fadeEnd, 0.0f);
    EXPECT_EQ (scope.markerSize, 2.0f);
    EXPECT_EQ (scope.connectPoints, true);

    // Range sliders are keyed by name like the other display styles, so "default" must be present
    // exactly once.
    ASSERT_EQ (theme.rangeSliders.count ("default"), 1u);
    const auto& range = theme.rangeSliders.at ("default");
    EXPECT_EQ (range.x, 321.0f);
    EXPECT_EQ (range.y, 346.0f);
    EXPECT_EQ (range.width, 244.0f);
    EXPECT_EQ (range.height, 13.0f);
    EXPECT_EQ (range.barWidth, 141.0f);
    EXPECT_EQ (range.barLeftOffset, 48.0f);
    EXPECT_EQ (range.trackColor, literal (0x00000000));
    EXPECT_EQ (range.handleHoverColor, ref ("accentSecondary"));
    EXPECT_EQ (range.textFont, FontSpec ("ProtoNerdFont_Regular", 13.0f, 0));
    EXPECT_EQ (range.handleSize, 8.0f);
    // The low and high parameter IDs are read as plain strings and compared exactly.
    EXPECT_EQ (range.lowParameterID, juce::String ("range_low"));
    EXPECT_EQ (range.highParameterID, juce::String ("range_high"));

    // Sections the embedded theme leaves out stay empty.
    EXPECT_TRUE (theme.lufsDisplays.empty() && theme.infoBars.empty() && theme.simpleLabels.empty()
                 && theme.compressorCurves.empty() && theme.compressorMeterPanels.empty()
                 && theme.transferStaircases.empty() && theme.r2rLadders.empty() && theme.accumulatorPatterns.empty());
}
