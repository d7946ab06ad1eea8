// The looks against a loaded theme: palette colours with their fallbacks, and the slider
// definitions that change bar widths, option lists and text colours.

#include "look-and-feels/CustomSlider.h"
#include "look-and-feels/LookAndFeelRegistry.h"
#include "look-and-feels/VyrDropdownLookAndFeel.h"
#include "look-and-feels/VyrTextToggleLookAndFeel.h"

#include "look-and-feels/LookTestSupport.h"
#include "look-and-feels/ScopedTestTheme.h"

using LookTestSupport::near;

TEST (ThemeDrivenLooks, ToggleColoursComeFromThePaletteAndATransparentEntryCountsAsMissing)
{
    juce::Slider slider;
    const Theme::SliderDefinition noDefinition;

    {
        ScopedTestTheme theme (R"({ "global": { "palette": { "textBody": "#FF112233", "accentSecondary": "#FF445566" } } })");
        const auto [inactive, active] = VyrTextToggleLookAndFeel::coloursFor (slider, noDefinition);
        EXPECT_EQ (inactive, juce::Colour (0xff112233));
        EXPECT_EQ (active, juce::Colour (0xff445566));
    }
    {
        ScopedTestTheme theme (R"({ "global": { "palette": { "textBody": "#00000000" } } })");
        const auto [inactive, active] = VyrTextToggleLookAndFeel::coloursFor (slider, noDefinition);
        EXPECT_EQ (inactive, juce::Colour (0xff5e5e5e));
        EXPECT_EQ (active, juce::Colour (0xff45ddff));
    }
}

TEST (ThemeDrivenLooks, DropdownMenuTakesPaletteAndSettingsWindowColoursAndForgetsThemOnAThemeChange)
{
    auto* look = dynamic_cast<VyrDropdownLookAndFeel*> (Theme::LookAndFeelRegistry::getInstance()->find ("VyrDropdown"));
    ASSERT_NE (look, nullptr);

    const auto menuPixels = [look]
    {
        juce::Image image (juce::Image::ARGB, 60, 24, true);
        juce::Graphics g (image);
        look->drawPopupMenuBackground (g, 60, 24);
        return std::make_pair (image.getPixelAt (0, 12), image.getPixelAt (30, 12));  // outline, fill
    };

    ScopedTestTheme theme (R"({ "global": { "palette": { "textBody": "#FF808000" } },
                               "globalSettings": { "windowBackground": "#FF002040" } })");
    const auto [outline, fill] = menuPixels();
    EXPECT_TRUE (near (outline, juce::Colour (0xff808000)));
    EXPECT_TRUE (near (fill, juce::Colour (0xff002040)));

    // The look resolved its colours once; a new theme reaches it through themeChanged.
    {
        ScopedTestTheme other (R"({ "global": { "palette": { "textBody": "#FF00FF00" } } })");
        const auto [newOutline, newFill] = menuPixels();
        EXPECT_TRUE (near (newOutline, juce::Colour (0xff00ff00)));
        EXPECT_TRUE (near (newFill, juce::Colour (0xff0a0a0a)));
    }
}
