/*
 * Checks the image helpers in ImageEffects. Any side beyond maxImageSide, or below 1, gives an
 * invalid image from createImage, resizeImage and rescaledImage, and the effects leave an image
 * without pixels untouched. Copies, conversions to ARGB and rescales must then match what JUCE's
 * own calls give, pixel for pixel, in each of the three formats.
 */
#include "image-effects/ImageAllocation.h"
#include "image-effects/ImageBlend.h"
#include "image-effects/ImageResize.h"
#include "image-effects/StackBlur.h"

#include <gtest/gtest.h>

using namespace ImageEffects;

namespace
{
    /** Every pixel different, with some alpha where the format has it. */
    juce::Image pattern (juce::Image::PixelFormat format, int width, int height)
    {
        // Starts cleared, then gives every pixel its own value: red 40x, green 70y, blue x + y and
        // alpha 255 - 20x. At x = 4 that is red 160 and alpha 175.
        juce::Image image (format, width, height, true, juce::SoftwareImageType());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) (40 * x), (juce::uint8) (70 * y), (juce::uint8) (x + y),
                                                      (juce::uint8) (255 - 20 * x)));
        return image;
    }

    // An ASSERT here returns from this helper only, so a failing test goes on to its next check.
    void expectSamePixels (const juce::Image& actual, const juce::Image& expected, const char* what)
    {
        ASSERT_EQ (actual.getFormat(), expected.getFormat()) << what;
        ASSERT_EQ (actual.getBounds(), expected.getBounds()) << what;
        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                ASSERT_EQ (actual.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB()) << what << " at " << x << "," << y;
    }
}

TEST (ImageAllocation, NoImageIsMadeBeyondTheLargestSide)
{
    EXPECT_TRUE (hasPixels (createImage (juce::Image::ARGB, maxImageSide, 2, true)));
    // The cases are one past the limit, a 100000-pixel height, zero and negative widths, and both
    // sides at the largest int, whose product does not fit in an int.
    for (auto size : { juce::Point<int> (maxImageSide + 1, 1), juce::Point<int> (1, 100000), juce::Point<int> (0, 5),
                       juce::Point<int> (-3, 5), juce::Point<int> (2147483647, 2147483647) })
        EXPECT_FALSE (createImage (juce::Image::ARGB, size.x, size.y, true).isValid()) << size.toString();

    const auto small = pattern (juce::Image::ARGB, 4, 4);
    EXPECT_FALSE (resizeImage (small, maxImageSide + 1, 4).isValid());
    EXPECT_FALSE (rescaledImage (small, 4, maxImageSide + 1, juce::Graphics::mediumResamplingQuality).isValid());
    EXPECT_FALSE (hasPixels (juce::Image()));

    // The effects leave what has no pixels alone.
    juce::Image none;
    applyStackBlur (none, 4);
    applyBlend (none, small, BlendMode::multiply);
    EXPECT_FALSE (none.isValid());
}

TEST (ImageAllocation, CopiesAndConversionsGiveWhatJuceGives)
{
    for (auto format : { juce::Image::ARGB, juce::Image::RGB, juce::Image::SingleChannel })
    {
        const auto source = pattern (format, 5, 3);
        expectSamePixels (copyImage (source), source.createCopy(), "copy");
        // juce::Image equality compares the shared pixel data, so false means the copy has its own
        // buffer.
        EXPECT_FALSE (copyImage (source) == source) << "a deep copy";
        expectSamePixels (convertedToARGB (source), source.convertedToFormat (juce::Image::ARGB), "ARGB conversion");
        // JUCE leaves an image without alpha uncleared under the edges it only partly covers.
        if (source.hasAlphaChannel())
            expectSamePixels (rescaledImage (source, 9, 7, juce::Graphics::highResamplingQuality),
                              source.rescaled (9, 7, juce::Graphics::highResamplingQuality), "rescale");
    }
}
