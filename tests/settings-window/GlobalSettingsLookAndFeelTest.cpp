// The settings window's looks, painted into images with the built-in (no theme) fallbacks:
// the exact alpha bytes, the separator line, the tab buttons' states.

#include "look-and-feels/ScopedTestTheme.h"
#include "settings-window/GlobalSettingsButtonLookAndFeel.h"
#include "settings-window/GlobalSettingsComboBoxLookAndFeel.h"
#include "settings-window/GlobalSettingsStyles.h"
#include "settings-window/GlobalSettingsTabButtonLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
    /** Channel value of a source of the given alpha over an opaque background channel. */
    int over (int source, int alpha, int background) { return background + (source - background) * alpha / 255; }

    juce::Image paintComboBox (bool enabled)
    {
        GlobalSettingsLAF::ComboBoxLookAndFeel look;
        juce::ComboBox box;
        box.setColour (juce::ComboBox::arrowColourId, juce::Colours::white);
        box.setEnabled (enabled);
        juce::Image image (juce::Image::ARGB, 100, 28, true);
        juce::Graphics g (image);
        look.drawComboBox (g, 100, 28, false, 72, 0, 28, 28, box);
        return image;
    }
}

TEST (GlobalSettingsLook, FallbackColoursHaveTheirExactAlphaBytes)
{
    // The built-in fallbacks, whatever theme an earlier test left loaded.
    const ScopedTestTheme builtInDefaults ("{}");
    using namespace GlobalSettingsLAF;
    EXPECT_EQ (colorH2().getARGB(), 0xccffffffu);
    EXPECT_EQ (colorBody().getARGB(), 0xb2ffffffu);
    EXPECT_EQ (colorCaption().getARGB(), 0x99ffffffu);
    EXPECT_EQ (controlBorder().getARGB(), 0x33ffffffu);
    EXPECT_EQ (controlHighlight().getARGB(), 0x1affffffu);
    EXPECT_EQ (tabInactiveText().getARGB(), 0x99ffffffu);
}

TEST (GlobalSettingsLook, ComboBoxArrowIsDimmedWhenDisabled)
{
    // The arrow's centre (86, 14) over the box's 0x0a0a0a fill: white at 230 or at 51.
    const auto enabled = paintComboBox (true).getPixelAt (86, 14);
    const auto disabled = paintComboBox (false).getPixelAt (86, 14);
    EXPECT_NEAR (enabled.getRed(), over (255, 230, 10), 2);
    EXPECT_NEAR (disabled.getRed(), over (255, 51, 10), 2);
    // Border: white at 51 over the fill; inside: the fill.
    const auto box = paintComboBox (true);
    EXPECT_NEAR (box.getPixelAt (40, 0).getRed(), over (255, 51, 10), 2);
    EXPECT_EQ (box.getPixelAt (40, 14), juce::Colour (0xff0a0a0a));
}

TEST (GlobalSettingsLook, PopupSeparatorAndInactiveItems)
{
    GlobalSettingsLAF::ComboBoxLookAndFeel look;
    juce::Image image (juce::Image::ARGB, 100, 10, true);
    {
        juce::Graphics g (image);
        look.drawPopupMenuItem (g, { 0, 0, 100, 10 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    }
    // A 1 px line 4 px below the top (10 / 2 - 1), inset 5 px on both sides, the border colour with its alpha set to 128.
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ (image.getPixelAt (50, y).getAlpha() > 0, y == 4) << y;
    EXPECT_EQ (image.getPixelAt (4, 4).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (5, 4).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (94, 4).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (95, 4).getAlpha(), 0);
    EXPECT_NEAR (image.getPixelAt (50, 4).getAlpha(), 128, 1);

    // Text of an inactive item in the default colour: at most alpha 64 (128 halved).
    juce::Image item (juce::Image::ARGB, 200, 30, true);
    {
        juce::Graphics g (item);
        look.drawPopupMenuItem (g, { 0, 0, 200, 30 }, false, false, false, false, false, "IIIIIIIIII", {}, nullptr, nullptr);
    }
    int brightest = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x)
            brightest = juce::jmax (brightest, (int) item.getPixelAt (x, y).getAlpha());
    EXPECT_GT (brightest, 40);
    EXPECT_LE (brightest, 64);
}

TEST (GlobalSettingsLook, HighlightedButtonAndTabButtonStates)
{
    GlobalSettingsLAF::ButtonLookAndFeel look;
    juce::TextButton button ("Set as Default");
    button.setSize (120, 28);
    juce::Image image (juce::Image::ARGB, 120, 28, true);
    {
        juce::Graphics g (image);
        look.drawButtonBackground (g, button, juce::Colours::red, true, false);
    }
    // controlBackground with white at 13 over it.
    EXPECT_NEAR (image.getPixelAt (60, 14).getRed(), over (255, 13, 10), 1);

    GlobalSettingsLAF::TabButtonLookAndFeel tabLook;
    juce::TextButton tab ("General");
    tab.setSize (150, 36);
    auto backgroundOf = [&] (bool on)
    {
        tab.setToggleState (on, juce::dontSendNotification);
        juce::Image img (juce::Image::ARGB, 150, 36, true);
        juce::Graphics g (img);
        tabLook.drawButtonBackground (g, tab, {}, false, false);
        return img.getPixelAt (5, 5);
    };
    EXPECT_EQ (backgroundOf (true), juce::Colour (0xff151515));
    EXPECT_EQ (backgroundOf (false), juce::Colour (0xff040404));

    // Text: the brightest pixel of the name is white when active or hovered, else white at 153.
    auto textBrightness = [&] (bool on, bool highlighted)
    {
        tab.setToggleState (on, juce::dontSendNotification);
        juce::Image img (juce::Image::ARGB, 150, 36, true);
        juce::Graphics g (img);
        tabLook.drawButtonText (g, tab, highlighted, false);
        int alpha = 0;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 150; ++x)
                alpha = juce::jmax (alpha, (int) img.getPixelAt (x, y).getAlpha());
        return alpha;
    };
    EXPECT_EQ (textBrightness (true, false), 255);
    EXPECT_EQ (textBrightness (true, true), 255);
    EXPECT_EQ (textBrightness (false, true), 255);
    EXPECT_LE (textBrightness (false, false), 153);
}
