/*
 * Tests the free Filmstrip functions that draw one frame of a vertical strip. frameRectangle cuts
 * the strip into equal frames and drawRectangle centres a scaled frame in a target. scaledFrame
 * resizes the chosen frame for a device scale, and composite places it on a transparent image the
 * size of the target. The remaining tests cover blurThroughEntry, which keeps one blur cache per
 * component; blendOntoBackground, which picks a blend by mode number; and chooseStrip, which picks
 * a registered theme asset or variant over the built-in strip. The assets registered with the
 * singleton ThemeManager stay until the final commit in the last test.
 */
#include "look-and-feels/FilmstripDrawing.h"

#include "look-and-feels/LookTestSupport.h"
#include "theme/ParsedTheme.h"
#include "theme/ThemeManager.h"

#include <gtest/gtest.h>

using LookTestSupport::near;

namespace
{
    /** A strip of frames, each filled with its own grey level (10 x index). */
    juce::Image greyStrip (int width, int frameHeight, int frames)
    {
        // The strip is created cleared, so any area not filled stays transparent.
        juce::Image strip (juce::Image::ARGB, width, frameHeight * frames, true);
        juce::Graphics g (strip);
        for (int i = 0; i < frames; ++i)
        {
            // Frame i is filled with grey level 10 * i, so frame 3 is grey 30, as checked in the
            // composite test.
            g.setColour (juce::Colour::greyLevel ((float) (10 * i) / 255.0f));
            g.fillRect (0, i * frameHeight, width, frameHeight);
        }
        return strip;
    }
}

TEST (FilmstripDrawing, FramesAreEqualSlicesFromTheTopWithLeftoverRowsUnused)
{
    const juce::Image tall (juce::Image::SingleChannel, 4, 23100, false);
    // 23100 rows over 100 frames gives 231 rows each, so frame 99 starts at 99 * 231 = 22869.
    EXPECT_EQ (Filmstrip::frameRectangle (tall, 100, 0), juce::Rectangle<int> (0, 0, 4, 231));
    EXPECT_EQ (Filmstrip::frameRectangle (tall, 100, 99), juce::Rectangle<int> (0, 22869, 4, 231));

    const juce::Image odd (juce::Image::SingleChannel, 4, 103, false);
    // 103 / 10 truncates to 10 rows per frame; frame 9 starts at 90 and the last 3 rows belong to
    // no frame.
    EXPECT_EQ (Filmstrip::frameRectangle (odd, 10, 9), juce::Rectangle<int> (0, 90, 4, 10));

    // More frames than rows: frames of height 0 that draw nothing.
    const juce::Image flat (juce::Image::ARGB, 4, 5, true);
    const auto frame = Filmstrip::frameRectangle (flat, 10, 3);
    EXPECT_EQ (frame.getHeight(), 0);
    // A zero-height frame gives a null image rather than one with no rows.
    EXPECT_FALSE (Filmstrip::scaledFrame (flat, frame, { 0, 0, 4, 0 }, 1.0f).isValid());
}

TEST (FilmstripDrawing, DrawRectangleIsTheScaledFrameCentredInTheTarget)
{
    // The 40x20 frame scaled by 1.5 is 60x30. Centred in the 100x50 target at (10, 10), it starts
    // at x 10 + 40 / 2 = 30 and y 10 + 20 / 2 = 20.
    const auto area = Filmstrip::drawRectangle ({ 0, 0, 40, 20 }, { 10.0f, 10.0f, 100.0f, 50.0f }, 1.5f);
    EXPECT_EQ (area, juce::Rectangle<float> (30.0f, 20.0f, 60.0f, 30.0f));
}

TEST (FilmstripDrawing, CompositePlacesTheChosenFrameInDevicePixels)
{
    const auto strip = greyStrip (20, 10, 5);
    const juce::Rectangle<float> target { 100.0f, 50.0f, 40.0f, 30.0f };
    // 50 rows over 5 frames gives 10 each, so frame 3 is rows 30..39, the grey-30 frame.
    const auto frame = Filmstrip::frameRectangle (strip, 5, 3);
    const auto drawArea = Filmstrip::drawRectangle (frame, target, 1.0f);  // (110, 60, 20, 10)

    for (const auto k : { 1.0f, 2.0f })
    {
        const auto scaled = Filmstrip::scaledFrame (strip, frame, drawArea, k);
        ASSERT_EQ (scaled.getWidth(), (int) (20 * k));
        ASSERT_EQ (scaled.getHeight(), (int) (10 * k));

        // The composite spans the target scaled by k, with the frame 10 pixels in from the
        // target's left and top. At k 2, the frame covers x 20..59 and y 20..39 of an 80x60 image.
        const auto image = Filmstrip::composite (scaled, target, drawArea, k);
        ASSERT_EQ (image.getWidth(), (int) (40 * k));
        ASSERT_EQ (image.getHeight(), (int) (30 * k));

        const auto frameGrey = juce::Colour::greyLevel (30.0f / 255.0f);
        // The sample at (20, 15) before scaling lies inside the frame (x 10..29, y 10..19). The
        // samples at (5, 15) and (20, 5) lie outside it and must stay transparent.
        EXPECT_TRUE (near (image.getPixelAt ((int) (20 * k), (int) (15 * k)), frameGrey, 2)) << k;
        EXPECT_EQ (image.getPixelAt ((int) (5 * k), (int) (15 * k)).getAlpha(), 0) << k;   // left of the frame
        EXPECT_EQ (image.getPixelAt ((int) (20 * k), (int) (5 * k)).getAlpha(), 0) << k;   // above it
    }
}

TEST (FilmstripDrawing, BlurEntryIsKeptWhileTheRadiusStaysAndReblursOnlyForANewImage)
{
    // Entries are keyed by component pointer, and each holds the cached blur and the radius it was
    // made with.
    Filmstrip::BlurEntries entries;
    juce::Component component;

    juce::Image dot (juce::Image::ARGB, 21, 21, true);
    dot.setPixelAt (10, 10, juce::Colours::white);

    const auto first = Filmstrip::blurThroughEntry (entries, &component, 4, dot);
    // The cache pointer is kept to show that a second call with the same radius reuses the entry
    // instead of replacing it.
    auto* cache = entries[&component]->cache.get();
    EXPECT_GT (first.getPixelAt (12, 10).getAlpha(), 0);   // the dot spread out
    EXPECT_LT (first.getPixelAt (10, 10).getAlpha(), 255);

    const auto again = Filmstrip::blurThroughEntry (entries, &component, 4, dot);
    EXPECT_EQ (entries[&component]->cache.get(), cache);
    // juce::Image equality means both refer to the same shared pixel data, so this shows the
    // earlier result was returned, not an equal new blur.
    EXPECT_TRUE (again == first);                          // same source object: not blurred again

    const auto copy = dot.createCopy();
    const auto fresh = Filmstrip::blurThroughEntry (entries, &component, 4, copy);
    // A copy has equal pixels but is another image object, so it is blurred afresh and gives a
    // different image.
    EXPECT_FALSE (fresh == first);

    Filmstrip::blurThroughEntry (entries, &component, 6, copy);
    EXPECT_EQ (entries[&component]->radius, 6u);
    // Changing the radius updates the one entry for the component instead of adding a second one.
    EXPECT_EQ (entries.size(), 1u);
}

TEST (FilmstripDrawing, BlendOntoBackgroundUsesTheThemesModeNumber)
{
    juce::Image background (juce::Image::ARGB, 4, 4, true);
    background.clear (background.getBounds(), juce::Colour (0xff808080));
    juce::Image white (juce::Image::ARGB, 4, 4, true);
    white.clear (white.getBounds(), juce::Colours::white);

    // Multiply (3) by white keeps the grey; normal (0, and any unknown number) paints white.
    EXPECT_TRUE (near (Filmstrip::blendOntoBackground (background.createCopy(), white, 3, 1.0f).getPixelAt (1, 1), juce::Colour (0xff808080), 1));
    EXPECT_TRUE (near (Filmstrip::blendOntoBackground (background.createCopy(), white, 0, 1.0f).getPixelAt (1, 1), juce::Colours::white, 1));
    EXPECT_TRUE (near (Filmstrip::blendOntoBackground (background.createCopy(), white, 99, 1.0f).getPixelAt (1, 1), juce::Colours::white, 1));
    // Half alpha of normal: halfway between.
    EXPECT_TRUE (near (Filmstrip::blendOntoBackground (background.createCopy(), white, 0, 0.5f).getPixelAt (1, 1), juce::Colour (0xffc0c0c0), 2));
}

TEST (FilmstripDrawing, StripComesFromTheThemesAssetWhenItHasOneElseTheBuiltInStays)
{
    // This is the process-wide asset store, so the names registered here stay visible to later
    // code until the theme is committed below.
    auto& assets = Theme::ThemeManager::getInstance().assets;
    const juce::Image builtInImage (juce::Image::ARGB, 8, 80, true);
    const Filmstrip::Strip builtIn { builtInImage, 10 };

    const juce::Image plain (juce::Image::ARGB, 8, 30, true);
    const juce::Image small (juce::Image::ARGB, 8, 60, true), large (juce::Image::ARGB, 16, 120, true);
    assets.registerFilmstrip ("testStrip", plain, 3, true);
    assets.registerImage ("testImageOnly", plain);
    // Two resolutions of one strip, at 1x and 2x, sharing a frame count of 6.
    assets.registerFilmstripVariants ("testScaled", { { 1.0f, small }, { 2.0f, large } }, {}, 6, true);

    struct Case { std::optional<juce::String> name; float zoom; juce::Image image; int frames; };
    // An absent name, an empty name and an unknown name all keep the built-in strip and its 10
    // frames.
    const Case cases[] = {
        { std::nullopt, 1.0f, builtInImage, 10 },
        { juce::String(), 1.0f, builtInImage, 10 },
        { juce::String ("noSuchAsset"), 1.0f, builtInImage, 10 },
        { juce::String ("testStrip"), 1.0f, plain, 3 },
        { juce::String ("testImageOnly"), 1.0f, plain, 10 },   // no frame count given: the default
        { juce::String ("testScaled"), 1.0f, small, 6 },
        { juce::String ("testScaled"), 1.5f, large, 6 },       // the sharper variant for the zoom
    };
    for (const auto& c : cases)
    {
        const auto strip = Filmstrip::chooseStrip (c.name, builtIn, c.zoom, true);
        EXPECT_TRUE (strip.image == c.image) << c.name.value_or ("(none)") << " @" << c.zoom;
        EXPECT_EQ (strip.frameCount, c.frames) << c.name.value_or ("(none)");
    }

    // Replaces the current theme with a default-constructed one once the cases have been checked.
    Theme::ThemeManager::getInstance().commit (Theme::ParsedTheme());
}
