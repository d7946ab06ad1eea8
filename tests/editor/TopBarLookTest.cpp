// The popup-menu items of the top-bar look: which items keep the tick column, and the dot.

#include "editor/TopBarButtonLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
    /** The first column (from the left) holding a drawn pixel. */
    int firstInkColumn (const juce::Image& image)
    {
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixelAt (x, y).getAlpha() > 60)
                    return x;
        return -1;
    }

    juce::Image drawItem (TopBarButtonLookAndFeel& look, const juce::String& text, bool ticked, bool hasSubMenu = false)
    {
        juce::Image image (juce::Image::ARGB, 200, 24, true);
        juce::Graphics g (image);
        look.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, true, false, ticked, hasSubMenu, text, {}, nullptr, nullptr);
        return image;
    }
}

TEST (TopBarLook, TickColumnAndInsetByItem)
{
    TopBarButtonLookAndFeel look;
    // Texts with a full stop and "About" never show a tick: 10-pixel inset inside the 4-pixel margin.
    EXPECT_NEAR (firstInkColumn (drawItem (look, "Global Settings...", false)), 14, 2);
    EXPECT_NEAR (firstInkColumn (drawItem (look, "About", false)), 14, 2);
    // "100%" keeps the 24-pixel tick column; ticked it shows the dot centred in that column.
    EXPECT_NEAR (firstInkColumn (drawItem (look, "100%", false)), 28, 2);
    const auto ticked = drawItem (look, "100%", true);
    EXPECT_GT (ticked.getPixelAt (16, 12).getAlpha(), 200);
    EXPECT_EQ (ticked.getPixelAt (16, 4).getAlpha(), 0);

    look.keptTickColumnNames.insert ("Advanced...");
    EXPECT_NEAR (firstInkColumn (drawItem (look, "Advanced...", false)), 28, 2);
    look.untickedSubmenuNames.insert ("Zoom");
    EXPECT_NEAR (firstInkColumn (drawItem (look, "Zoom", false, true)), 14, 2);
    look.compactPopupItems = true;
    EXPECT_NEAR (firstInkColumn (drawItem (look, "100%", false)), 14, 2);
}
