// The looks against a loaded theme: palette colours with their fallbacks, and the slider
// definitions that change bar widths, option lists and text colours.

#include "look-and-feels/CustomSlider.h"
#include "look-and-feels/LookAndFeelRegistry.h"
#include "look-and-feels/VyrDropdownLookAndFeel.h"
#include "look-and-feels/VyrHorizontalSliderLookAndFeel.h"
#include "look-and-feels/VyrTextToggleLookAndFeel.h"

#include "look-and-feels/LookTestSupport.h"
#include "look-and-feels/ScopedTestTheme.h"

using LookTestSupport::near;

TEST (ThemeDrivenLooks, ToggleColoursComeFromThePaletteAndATransparentEntryCountsAsMissing)
{
    juce::Slider slider;
    // A default definition names no colours, so both toggle colours must come from the theme
    // palette.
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
        // An alpha-zero palette entry counts as missing and falls back to a fixed grey.
        // accentSecondary is absent here, so the active colour falls back too.
        EXPECT_EQ (inactive, juce::Colour (0xff5e5e5e));
        EXPECT_EQ (active, juce::Colour (0xff45ddff));
    }
}

TEST (ThemeDrivenLooks, DropdownMenuTakesPaletteAndSettingsWindowColoursAndForgetsThemOnAThemeChange)
{
    // The shared registry instance, which is the one that receives theme changes.
    auto* look = dynamic_cast<VyrDropdownLookAndFeel*> (Theme::LookAndFeelRegistry::getInstance()->find ("VyrDropdown"));
    ASSERT_NE (look, nullptr);

    const auto menuPixels = [look]
    {
        juce::Image image (juce::Image::ARGB, 60, 24, true);
        juce::Graphics g (image);
        look->drawPopupMenuBackground (g, 60, 24);
        // On a 60 x 24 menu, the pixel at x = 0 lies on the one-pixel outline and the pixel at x =
        // 30 lies in the fill.
        return std::make_pair (image.getPixelAt (0, 12), image.getPixelAt (30, 12));  // outline, fill
    };

    // textBody sets the outline and the settings window background sets the fill.
    ScopedTestTheme theme (R"({ "global": { "palette": { "textBody": "#FF808000" } },
                               "globalSettings": { "windowBackground": "#FF002040" } })");
    const auto [outline, fill] = menuPixels();
    EXPECT_TRUE (near (outline, juce::Colour (0xff808000)));
    EXPECT_TRUE (near (fill, juce::Colour (0xff002040)));

    // The look resolved its colours once; a new theme reaches it through themeChanged.
    {
        // This theme has no window background, so the fill must fall back to 0xff0a0a0a instead of
        // keeping 0xff002040.
        ScopedTestTheme other (R"({ "global": { "palette": { "textBody": "#FF00FF00" } } })");
        const auto [newOutline, newFill] = menuPixels();
        EXPECT_TRUE (near (newOutline, juce::Colour (0xff00ff00)));
        EXPECT_TRUE (near (newFill, juce::Colour (0xff0a0a0a)));
    }
}

namespace
{
    // Three slider definitions. One sets only a bar width, one sets only dropdown options, and one
    // sets a bar width and its own colours.
    const char* sliderTheme = R"({
        "probeWide":     { "type": "slider", "barWidth": 150 },
        "probeChoice":   { "type": "slider", "dropdownOptions": [ "Half Inch Master Tape", "Quarter Inch Studio Tape" ] },
        "probeColoured": { "type": "slider", "barWidth": 100, "textColor": "#FFFF00FF", "fillColor": "#FF00FF00",
                           "trackColor": "#FF0000FF" }
    })";

    // An empty ID sets no lookup property, so the slider has no theme definition and the looks use
    // their own defaults.
    std::unique_ptr<CustomSlider> sliderWithID (const juce::String& lookupID)
    {
        auto slider = CustomSlider::makeCustomSlider();
        if (lookupID.isNotEmpty())
            slider->getProperties().set ("themeLookupID", lookupID);
        return slider;
    }
}

TEST (ThemeDrivenLooks, RegistryTakesBarWidthAndOptionsFromTheSlidersDefinition)
{
    ScopedTestTheme theme (sliderTheme);

    struct Case { const char* lookupID; const char* look; float barWidth; };
    // Without a definition, the narrow slider has a bar width of 123 and the width slider 141.
    // probeWide's 150 overrides both. probeChoice has no barWidth, so the default stays.
    for (const auto& c : { Case { "", "VyrHorizontalSliderNarrow", 123.0f }, Case { "", "VyrWidthSlider", 141.0f },
                           Case { "probeWide", "VyrHorizontalSliderNarrow", 150.0f }, Case { "probeWide", "VyrWidthSlider", 150.0f },
                           Case { "probeChoice", "VyrHorizontalSliderNarrow", 123.0f } })
    {
        auto slider = sliderWithID (c.lookupID);
        ASSERT_TRUE (Theme::LookAndFeelRegistry::applyLookAndFeel (slider.get(), c.look));
        EXPECT_EQ (slider->barWidth, c.barWidth) << c.lookupID << " " << c.look;
        // Detaches the shared registry look before the slider is destroyed.
        slider->setLookAndFeel (nullptr);
    }

    auto chooser = sliderWithID ("probeChoice");
    chooser->options = { "old" };
    ASSERT_TRUE (Theme::LookAndFeelRegistry::applyLookAndFeel (chooser.get(), "VyrDropdown"));
    // The dropdown look replaces the slider's options with the definition's dropdownOptions.
    EXPECT_EQ (chooser->options, (std::vector<juce::String> { "Half Inch Master Tape", "Quarter Inch Studio Tape" }));
    chooser->setLookAndFeel (nullptr);

    auto plain = sliderWithID ("probeWide");
    plain->options = { "kept" };
    ASSERT_TRUE (Theme::LookAndFeelRegistry::applyLookAndFeel (plain.get(), "VyrDropdown"));
    // probeWide has no dropdownOptions, so the options already on the slider are kept.
    EXPECT_EQ (plain->options, std::vector<juce::String> { "kept" });
    plain->setLookAndFeel (nullptr);
}

TEST (ThemeDrivenLooks, BarDrawsTheThemesWidthAndColoursAndLaysTheValueOutBesideIt)
{
    ScopedTestTheme theme (sliderTheme);

    auto slider = sliderWithID ("probeColoured");
    slider->setTextBoxStyle (juce::Slider::TextBoxRight, false, 50, 20);
    ASSERT_TRUE (Theme::LookAndFeelRegistry::applyLookAndFeel (slider.get(), "VyrHorizontalSlider"));
    slider->setRange (0.0, 1.0, 0.01);
    // At the top of the range, the bar fills its whole 100-pixel width.
    slider->setValue (1.0);
    slider->setBounds (0, 0, 200, 20);

    for (auto* child : slider->getChildren())
    {
        if (dynamic_cast<juce::Label*> (child) != nullptr)
        {
            // The label starts 4 pixels past the 100-pixel bar and ends 4 pixels short of the
            // 200-pixel edge. The text-box width passed to setTextBoxStyle does not set this.
            EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (104, 0, 92, 20));
        }
    }

    for (const auto zoom : { 1.0f, 2.0f })
    {
        const auto image = LookTestSupport::paintAtZoom (*slider, zoom, juce::Colours::black, "ThemedBar");
        // Just inside the bar's end (x = 99) is fill green, and just past it (x = 101) is the
        // black backdrop. Both are scaled by the zoom.
        EXPECT_TRUE (near (image.getPixelAt ((int) (99 * zoom), (int) (10 * zoom)), juce::Colour (0xff00ff00))) << zoom;
        EXPECT_TRUE (near (image.getPixelAt ((int) (101 * zoom), (int) (10 * zoom)), juce::Colours::black)) << zoom;
        // Counts textColor pixels with tolerance 40 inside the label area scaled by the zoom. The
        // value text is drawn in the definition's colour.
        EXPECT_GT (LookTestSupport::countNear (image, (juce::Rectangle<float> (104, 0, 92, 20) * zoom).toNearestInt(),
                                               juce::Colour (0xffff00ff), 40), 3) << zoom;
    }
    slider->setLookAndFeel (nullptr);
}

TEST (ThemeDrivenLooks, HoverColourTakesOverTheBarAndAVisibleText)
{
    Theme::SliderDefinition definition;
    definition.fillColor = Theme::ColourValue::literal (juce::Colour (0xff00ff00));
    definition.textColor = Theme::ColourValue::literal (juce::Colour (0xff123456));

    // The second argument is the hover state and the third is the text colour to use when the
    // definition has none.
    auto colours = VyrHorizontalSliderLookAndFeel::barColours (definition, true, juce::Colours::white);
    EXPECT_EQ (colours.bar, juce::Colour (0xff00ff00));  // no hover colour in the theme
    EXPECT_EQ (colours.text, juce::Colour (0xff123456));

    definition.fillHoverColor = Theme::ColourValue::literal (juce::Colour (0xffff8800));
    // Not hovered, the bar keeps its fill colour even when a hover colour exists.
    colours = VyrHorizontalSliderLookAndFeel::barColours (definition, false, juce::Colours::white);
    EXPECT_EQ (colours.bar, juce::Colour (0xff00ff00));
    colours = VyrHorizontalSliderLookAndFeel::barColours (definition, true, juce::Colours::white);
    EXPECT_EQ (colours.bar, juce::Colour (0xffff8800));
    // Hovered, the hover colour replaces both the bar and a visible text colour.
    EXPECT_EQ (colours.text, juce::Colour (0xffff8800));

    definition.textColor = Theme::ColourValue::literal (juce::Colour (0x00ffffff));
    colours = VyrHorizontalSliderLookAndFeel::barColours (definition, true, juce::Colours::white);
    // The hover colour does not replace a text colour whose alpha is zero.
    EXPECT_EQ (colours.text, juce::Colour (0x00ffffff));  // an invisible text stays invisible

    definition = {};
    colours = VyrHorizontalSliderLookAndFeel::barColours (definition, false, juce::Colours::red);
    // An empty definition gives fixed track and bar colours, and the text takes the colour passed
    // in.
    EXPECT_EQ (colours.track, juce::Colour (0xff2a2a2a));
    EXPECT_EQ (colours.bar, juce::Colour (0xff45ddff));
    EXPECT_EQ (colours.text, juce::Colours::red);
}
