// The stack blur against a direct tent convolution written out per pixel: every output is
// the tent-weighted average of its clamped neighbourhood, rows first, each pass rounding down.

#include "image-effects/StackBlur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
    using Plane = std::vector<std::vector<int>>; // [y][x * channels + c]

    Plane readPlane (const juce::Image& image)
    {
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        Plane plane ((size_t) data.height);
        for (int y = 0; y < data.height; ++y)
            for (int b = 0; b < data.width * data.pixelStride; ++b)
                plane[(size_t) y].push_back (data.getLinePointer (y)[b]);
        return plane;
    }

    /** The tent convolution written directly from its definition, for one axis. */
    Plane tentPass (const Plane& in, int channels, int radius, bool alongRows)
    {
        const int height = (int) in.size(), width = (int) in[0].size() / channels;
        const int divisor = (radius + 1) * (radius + 1);
        Plane out = in;

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < channels; ++c)
                {
                    long sum = 0;
                    for (int i = -radius; i <= radius; ++i)
                    {
                        const int xx = alongRows ? std::clamp (x + i, 0, width - 1) : x;
                        const int yy = alongRows ? y : std::clamp (y + i, 0, height - 1);
                        sum += (radius + 1 - std::abs (i)) * in[(size_t) yy][(size_t) (xx * channels + c)];
                    }
                    out[(size_t) y][(size_t) (x * channels + c)] = (int) (sum / divisor);
                }

        return out;
    }

    juce::Image randomImage (juce::Image::PixelFormat format, int width, int height, unsigned seed)
    {
        juce::Image image (format, width, height, false, juce::SoftwareImageType());
        std::mt19937 random (seed);
        std::uniform_int_distribution<int> byte (0, 255);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto colour = juce::Colour ((juce::uint8) byte (random), (juce::uint8) byte (random),
                                                  (juce::uint8) byte (random), (juce::uint8) byte (random));
                image.setPixelAt (x, y, colour); // premultiplies for ARGB
            }
        return image;
    }
}

TEST (StackBlur, MatchesTheDirectTentConvolutionForEveryFormatAndClampedRadius)
{
    struct Case { juce::Image::PixelFormat format; int width, height; unsigned radius, effectiveRadius; };
    const Case cases[] = {
        { juce::Image::ARGB, 37, 23, 2, 2 },
        { juce::Image::ARGB, 37, 23, 7, 7 },
        { juce::Image::ARGB, 9, 5, 40, 40 },    // wider than the image: the edges repeat
        { juce::Image::RGB, 31, 17, 5, 5 },
        { juce::Image::SingleChannel, 19, 29, 3, 3 },
        { juce::Image::ARGB, 12, 11, 0, 2 },    // below the range: clamped up
        { juce::Image::RGB, 12, 11, 1, 2 },
        { juce::Image::ARGB, 6, 7, 1000, 254 }, // above the range: clamped down
    };

    unsigned seed = 1;
    for (const auto& c : cases)
    {
        auto image = randomImage (c.format, c.width, c.height, seed++);
        const int channels = c.format == juce::Image::ARGB ? 4 : c.format == juce::Image::RGB ? 3 : 1;
        const auto expected = tentPass (tentPass (readPlane (image), channels, (int) c.effectiveRadius, true),
                                        channels, (int) c.effectiveRadius, false);

        ImageEffects::applyStackBlur (image, c.radius);
        EXPECT_EQ (readPlane (image), expected) << "format " << (int) c.format << ", radius " << c.radius;
    }
}

TEST (StackBlur, SpreadsAnImpulseIntoATentAndKeepsAConstantImage)
{
    // A single bright pixel becomes the separable tent (weights 1 2 3 2 1 over 9 per axis,
    // each pass rounding down), and it reaches exactly r pixels in each direction.
    juce::Image impulse (juce::Image::SingleChannel, 41, 41, true, juce::SoftwareImageType());
    { juce::Image::BitmapData d (impulse, juce::Image::BitmapData::readWrite); d.getPixelPointer (20, 20)[0] = 255; }
    ImageEffects::applyStackBlur (impulse, 2);
    const juce::Image::BitmapData d (impulse, juce::Image::BitmapData::readOnly);
    EXPECT_EQ (d.getPixelPointer (20, 20)[0], 255 * 3 / 9 * 3 / 9);
    EXPECT_EQ (d.getPixelPointer (22, 20)[0], 255 * 1 / 9 * 3 / 9);
    EXPECT_EQ (d.getPixelPointer (23, 20)[0], 0);
    EXPECT_EQ (d.getPixelPointer (20, 17)[0], 0);

    juce::Image flat (juce::Image::ARGB, 50, 30, false, juce::SoftwareImageType());
    flat.clear (flat.getBounds(), juce::Colour (0x80402010));
    const auto before = flat.getPixelAt (0, 0);
    for (unsigned radius : { 2u, 30u, 254u })
    {
        ImageEffects::applyStackBlur (flat, radius);
        for (int y = 0; y < 30; y += 7)
            for (int x = 0; x < 50; x += 7)
                ASSERT_EQ (flat.getPixelAt (x, y).getARGB(), before.getARGB());
    }
}

TEST (StackBlur, KeepsPremultipliedColoursWithinTheirAlphaAndIgnoresANullImage)
{
    auto image = randomImage (juce::Image::ARGB, 64, 40, 99);
    ImageEffects::applyStackBlur (image, 9);

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
        {
            const auto* p = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
            ASSERT_LE (std::max ({ p->getRed(), p->getGreen(), p->getBlue() }), p->getAlpha()) << x << "," << y;
        }

    juce::Image none;
    ImageEffects::applyStackBlur (none, 5);
    EXPECT_FALSE (none.isValid());
}
