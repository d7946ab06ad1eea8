/*
 * Checks resizeImage. Flat colours stay exact at any size, and the format is kept for ARGB and
 * RGB. A null image or a zero side gives an invalid image. Shrinking a checkerboard averages it to
 * grey, and a linear ramp is reproduced at the new pixel centres. Stored premultiplied colours
 * never exceed their alpha, even where opaque and clear pixels meet.
 */
#include "image-effects/ImageResize.h"

#include <gtest/gtest.h>

#include <random>

TEST (ImageResize, KeepsFlatColoursAndTheFormatAtEverySize)
{
    for (auto format : { juce::Image::ARGB, juce::Image::RGB })
    {
        juce::Image flat (format, 40, 30, false, juce::SoftwareImageType());
        // An RGB image is always opaque, so only ARGB gets the half alpha of 0x80.
        const auto colour = format == juce::Image::ARGB ? juce::Colour (0x80336699) : juce::Colour (0xff336699);
        flat.clear (flat.getBounds(), colour);
        // The expected value is the one read back from the source rather than the colour passed
        // in, because storing a half-transparent colour premultiplies and rounds it.
        const auto expected = flat.getPixelAt (0, 0).getARGB();

        // A shrink, an enlargement with a non-integer ratio, and a single pixel.
        for (auto size : { juce::Point<int> (10, 7), juce::Point<int> (97, 61), juce::Point<int> (1, 1) })
        {
            const auto resized = ImageEffects::resizeImage (flat, size.x, size.y);
            ASSERT_EQ (resized.getFormat(), format);
            ASSERT_EQ (resized.getBounds(), juce::Rectangle<int> (size.x, size.y));
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x)
                    ASSERT_EQ (resized.getPixelAt (x, y).getARGB(), expected) << x << "," << y;
        }
    }

    EXPECT_FALSE (ImageEffects::resizeImage ({}, 10, 10).isValid());
    EXPECT_FALSE (ImageEffects::resizeImage (juce::Image (juce::Image::RGB, 4, 4, true), 0, 10).isValid());
}

TEST (ImageResize, ShrinkingAveragesFineDetailInsteadOfAliasing)
{
    // A one-pixel checkerboard shrunk four times is an even grey; point sampling would give
    // pure black or white.
    juce::Image checker (juce::Image::RGB, 64, 64, false, juce::SoftwareImageType());
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            checker.setPixelAt (x, y, (x + y) % 2 == 0 ? juce::Colours::white : juce::Colours::black);

    // Each output pixel covers a 4 by 4 block of 8 white and 8 black pixels, which averages to
    // 127.5. The tolerance is 3.
    const auto small = ImageEffects::resizeImage (checker, 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_NEAR (small.getPixelAt (x, y).getRed(), 128, 3) << x << "," << y;
}

TEST (ImageResize, FollowsASmoothRampAtTheNewPixelCentres)
{
    // A linear ramp sampled at pixel centres, resized up and down: the result is the ramp
    // sampled at the new pixel centres (the filter reproduces linear functions).
    const int width = 100;
    juce::Image ramp (juce::Image::RGB, width, 4, false, juce::SoftwareImageType());
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < 4; ++y)
            ramp.setPixelAt (x, y, juce::Colour::greyLevel ((float) (20.0 + 2.0 * x) / 255.0f));

    for (int newWidth : { 37, 250 })
    {
        const auto resized = ImageEffects::resizeImage (ramp, newWidth, 4);
        // For 37 pixels the scale is about 2.703. x = 10 maps to 10.5 * 2.703 - 0.5 ≈ 27.88, so
        // the expected red is 20 + 55.76 ≈ 75.8.
        const double scale = (double) width / newWidth;
        // Only the middle is checked, away from the edges: columns 4 to 32 of 37, and 31 to 218 of
        // 250.
        for (int x = newWidth / 8; x < newWidth - newWidth / 8; ++x)
        {
            const double sourceX = (x + 0.5) * scale - 0.5;
            ASSERT_NEAR (resized.getPixelAt (x, 2).getRed(), 20.0 + 2.0 * sourceX, 1.01) << newWidth << ": " << x;
        }
    }
}

TEST (ImageResize, KeepsPremultipliedColoursWithinTheirAlpha)
{
    // Hard edges between opaque and clear pixels make the filter's lobes overshoot.
    juce::Image image (juce::Image::ARGB, 30, 30, true, juce::SoftwareImageType());
    // A fixed seed gives the same pattern on every run: about half the pixels get random opaque
    // colours and the rest stay clear.
    std::mt19937 random (5);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (random() % 2)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) random() | 0xff000000u));

    const auto resized = ImageEffects::resizeImage (image, 71, 53);
    // Reads the stored premultiplied pixels directly, since getPixelAt returns the colour
    // unpremultiplied.
    const juce::Image::BitmapData data (resized, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
        {
            const auto* p = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
            // In premultiplied storage no colour channel may exceed alpha. An overshoot past that
            // bound fails here.
            ASSERT_LE (std::max ({ p->getRed(), p->getGreen(), p->getBlue() }), p->getAlpha());
        }
}
