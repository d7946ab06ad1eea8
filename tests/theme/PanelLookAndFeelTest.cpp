// The default panel look: its registry, content area, title colour, image caches and the
// geometry of what it draws, checked on rendered pixels.

#include "image-effects/ImageAllocation.h"
#include "theme/PanelComponent.h"
#include "theme/PanelImageCache.h"
#include "theme/PanelLookAndFeel_Default.h"
#include "theme/ThemeManager.h"

#include <gtest/gtest.h>

using namespace Theme;

namespace
{
    PanelDefinition withHeader (std::optional<float> height, std::optional<float> padding = {})
    {
        PanelDefinition d;
        d.header = PanelHeaderDefinition { juce::String ("Title"), height };
        d.padding = padding;
        return d;
    }

    int alphaAt (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getAlpha(); }

    struct CacheReset
    {
        CacheReset()  { clear(); }
        ~CacheReset() { clear(); }
        static void clear() { clearPanelImageCaches(); }
    };
}

TEST (PanelLookAndFeel, UnknownNamesGetTheDefaultLook)
{
    auto* fallback = getPanelLookAndFeel ("Default");
    ASSERT_NE (fallback, nullptr);
    EXPECT_NE (dynamic_cast<PanelLookAndFeel_Default*> (fallback), nullptr);
    EXPECT_EQ (getPanelLookAndFeel ("NoSuchLook"), fallback);
    EXPECT_EQ (getPanelLookAndFeel (""), fallback);
}

TEST (PanelLookAndFeel, ContentAreaSitsBelowTheHeaderInsideThePadding)
{
    struct Case { PanelDefinition definition; juce::Rectangle<int> bounds, expected; };
    const Case cases[] = {
        { withHeader (24.0f, 8.9f), { 0, 0, 200, 120 }, { 8, 32, 184, 80 } },      // padding truncated
        { withHeader ({}), { 10, 20, 200, 120 }, { 10, 50, 200, 90 } },             // header without height: 30
        { withHeader (50.0f), { 0, 0, 100, 40 }, { 0, 40, 100, 0 } },               // header taller than the panel
        { PanelDefinition {}, { 0, 0, 100, 40 }, { 0, 0, 100, 40 } },
        { [] { PanelDefinition d; d.padding = 30.0f; return d; }(), { 0, 0, 50, 40 }, { 30, 30, 0, 0 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getPanelLookAndFeel ("Default")->getContentArea (c.bounds, c.definition), c.expected);
}

TEST (PanelLookAndFeel, TitleColourComesFromThePaletteUnlessMissingOrTransparent)
{
    EXPECT_EQ (getPanelHeaderTextColour ({}).getARGB(), 0xccffffffu);
    EXPECT_EQ (getPanelHeaderTextColour ({ { "panelHeaderText", juce::Colour (0x00ff0000) } }).getARGB(), 0xccffffffu);
    EXPECT_EQ (getPanelHeaderTextColour ({ { "panelHeaderText", juce::Colour (0x80ff0000) } }).getARGB(), 0x80ff0000u);
}

TEST (PanelLookAndFeel, ImagesAreRenderedOncePerSizeAndShared)
{
    CacheReset reset;

    const auto first = renderPanelOutlineImage (200, 120);
    EXPECT_TRUE (renderPanelOutlineImage (200, 120) == first); // the same pixel data
    EXPECT_EQ (getPanelOutlineImageCache().size(), 1u);
    EXPECT_EQ (getPanelOutlineImageCache().count ((std::int64_t (200) << 32) | 120), 1u);

    renderPanelOutlineImage (201, 120);
    EXPECT_EQ (getPanelOutlineImageCache().size(), 2u); // the old size stays cached

    renderPanelBackgroundImage (200, 120, false, 30);
    renderPanelBackgroundImage (200, 120, false, 0);  // the header height only matters when drawing the header alone
    renderPanelBackgroundImage (200, 120, true, 30);
    EXPECT_EQ (getPanelBackgroundImageCache().size(), 2u);
    EXPECT_EQ (getPanelBackgroundImageCache().count ((std::int64_t (200) << 32) | 120 | (std::int64_t (30) << 48) | (std::int64_t (1) << 62)), 1u);

    EXPECT_FALSE (renderPanelOutlineImage (0, 10).isValid());
    EXPECT_EQ (getPanelOutlineImageCache().size(), 2u);
}

TEST (PanelLookAndFeel, APanelLargerThanAnyScreenDrawsNothingInsteadOfCrashing)
{
    CacheReset reset;

    // A panel of 100000 x 100000 asked for two images of 40 GB; JUCE failed to get the memory
    // without saying so, and the first paint wrote through a null pointer.
    PanelDefinition huge;
    huge.width = huge.height = 100000.0f;
    PanelComponent panel ("p", huge);
    panel.setBounds (0, 0, 100000, 100000);
    juce::Image canvas (juce::Image::ARGB, 64, 64, true);
    {
        juce::Graphics g (canvas);
        panel.paintEntireComponent (g, false);
    }
    EXPECT_EQ (alphaAt (canvas, 32, 32), 0);
    EXPECT_EQ (alphaAt (canvas, 1, 1), 0);

    constexpr int beyond = ImageEffects::maxImageSide + 1;
    EXPECT_FALSE (renderPanelOutlineImage (beyond, 10).isValid());
    EXPECT_FALSE (renderPanelBackgroundImage (10, beyond, true, 30).isValid());
    EXPECT_TRUE (getPanelOutlineImageCache().empty());
    EXPECT_TRUE (getPanelBackgroundImageCache().empty());

    // The largest image is still made.
    EXPECT_TRUE (renderPanelOutlineImage (ImageEffects::maxImageSide, 4).isValid());
}

TEST (PanelLookAndFeel, OutlineStrokesShadeTheBottomAndTheBackgroundCanCoverOnlyTheHeader)
{
    CacheReset reset;

    const auto outline = renderPanelOutlineImage (200, 120);
    // The three shadow strokes end one row apart: 0x33 on the last row, 0x66 above it.
    EXPECT_NEAR (alphaAt (outline, 100, 119), 0x33, 2);
    EXPECT_NEAR (alphaAt (outline, 100, 118), 0x66, 2);
    EXPECT_NEAR (alphaAt (outline, 100, 0), 0x33, 2);   // the faint outer edge
    EXPECT_EQ (alphaAt (outline, 100, 60), 0);

    const auto full = renderPanelBackgroundImage (200, 120, false, 30);
    const auto headerOnly = renderPanelBackgroundImage (200, 120, true, 30);
    EXPECT_GE (alphaAt (full, 100, 60), 0x80);           // the vignette fills the middle
    EXPECT_EQ (alphaAt (headerOnly, 100, 60), 0);        // ... or only the header strip
    EXPECT_GE (alphaAt (headerOnly, 100, 15), 0x80);
    EXPECT_NEAR (alphaAt (headerOnly, 100, 1), alphaAt (full, 100, 1), 1); // the rim is drawn either way
}

TEST (PanelLookAndFeel, HeaderDrawsTheTitleBoxAndTheEngravedLine)
{
    auto& palette = ThemeManager::getInstance().global.palette;
    const auto saved = palette;
    palette["panelHeaderText"] = juce::Colour (0xffff0000);

    juce::Image image (juce::Image::ARGB, 200, 120, true);
    {
        juce::Graphics g (image);
        getPanelLookAndFeel ("Default")->drawPanelHeader (g, { 0, 0, 200, 30 },
                                                          "A title long enough to need an ellipsis in its box", {});
    }
    palette = saved;

    // Dark line on row 29 and light line on row 30, from x = 2 to x = 198.
    EXPECT_EQ (image.getPixelAt (2, 29).getARGB(), 0x99000000u);
    EXPECT_EQ (image.getPixelAt (197, 29).getARGB(), 0x99000000u);
    EXPECT_EQ (alphaAt (image, 1, 29), 0);
    EXPECT_EQ (alphaAt (image, 198, 29), 0);
    EXPECT_EQ (image.getPixelAt (100, 30).getAlpha(), 0x1a);

    // The red title stays inside (20, 0, 160, 30).
    int left = 200, right = -1;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 200; ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 0 && c.getRed() > 0)
            {
                left = std::min (left, x);
                right = std::max (right, x);
            }
    EXPECT_GE (left, 20);
    EXPECT_LE (right, 180);
    EXPECT_GT (right, 150); // the long title fills its box
}
