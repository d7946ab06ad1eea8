// Every blend mode on single opaque pixels against values worked out by hand from the
// textbook formulas, plus the alpha compositing and the placement of the source.

#include "image-effects/ImageBlend.h"

#include <gtest/gtest.h>

using ImageEffects::BlendMode;

namespace
{
    juce::Image onePixel (juce::Colour colour, juce::Image::PixelFormat format = juce::Image::ARGB)
    {
        juce::Image image (format, 1, 1, false, juce::SoftwareImageType());
        image.setPixelAt (0, 0, colour);
        return image;
    }

    juce::Colour grey (int level, juce::uint8 alpha = 255)
    {
        return juce::Colour ((juce::uint8) level, (juce::uint8) level, (juce::uint8) level, alpha);
    }

    int blendGrey (BlendMode mode, int base, int blend)
    {
        auto destination = onePixel (grey (base));
        ImageEffects::applyBlend (destination, onePixel (grey (blend)), mode);
        return destination.getPixelAt (0, 0).getRed();
    }
}

TEST (BlendModes, EachModeOnOpaquePixelsGivesItsFormulasValue)
{
    // base = destination, blend = source; two pairs so that both branches of the split modes run.
    struct Case { BlendMode mode; int baseDark_blendLight; int baseLight_blendDark; };
    const Case cases[] = {                       // (64, 192)  (200, 100)
        { BlendMode::normal,      192, 100 },
        { BlendMode::lighten,     192, 200 },
        { BlendMode::darken,       64, 100 },
        { BlendMode::multiply,     48,  78 },    // b*s/255
        { BlendMode::average,     128, 150 },
        { BlendMode::add,         255, 255 },
        { BlendMode::subtract,      0, 100 },    // b - s
        { BlendMode::difference,  128, 100 },
        { BlendMode::negation,    254, 210 },    // 255 - |255 - b - s|
        { BlendMode::screen,      208, 222 },
        { BlendMode::exclusion,   160, 144 },
        { BlendMode::overlay,      96, 189 },    // split on the base
        { BlendMode::softLight,    88, 190 },    // (1 - 2s) b^2 + 2 s b
        { BlendMode::hardLight,   161, 156 },    // split on the blend
        { BlendMode::colorDodge,  255, 255 },
        { BlendMode::colorBurn,     2, 115 },
        { BlendMode::linearDodge, 255, 255 },
        { BlendMode::linearBurn,    1,  45 },
        { BlendMode::linearLight, 193, 145 },    // b + 2s - 255
        { BlendMode::vividLight,  128, 185 },
        { BlendMode::pinLight,    128, 200 },
        { BlendMode::hardMix,     255, 255 },
        { BlendMode::reflect,      65, 255 },    // b^2 / (255 - s)
        { BlendMode::glow,        193, 181 },    // s^2 / (255 - b)
        { BlendMode::phoenix,     127, 155 },
    };
    static_assert (std::size (cases) == ImageEffects::numBlendModes);

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        EXPECT_EQ ((int) cases[i].mode, (int) i);
        EXPECT_EQ (blendGrey (cases[i].mode, 64, 192), cases[i].baseDark_blendLight) << "mode " << i;
        EXPECT_EQ (blendGrey (cases[i].mode, 200, 100), cases[i].baseLight_blendDark) << "mode " << i;
    }

    // Edge cases of the divisions: a full blend in dodge, none in burn.
    EXPECT_EQ (blendGrey (BlendMode::colorDodge, 10, 255), 255);
    EXPECT_EQ (blendGrey (BlendMode::colorBurn, 250, 0), 0);
    EXPECT_EQ (blendGrey (BlendMode::glow, 255, 3), 255);

    EXPECT_EQ (ImageEffects::blendModeFromNumber (24), BlendMode::phoenix);
    EXPECT_EQ (ImageEffects::blendModeFromNumber (25), BlendMode::normal);
    EXPECT_EQ (ImageEffects::blendModeFromNumber (-1), BlendMode::normal);
}

TEST (BlendModes, AlphaMixesTheResultByTheSourcesCoverage)
{
    // Over an opaque base, alpha 0.5 lands half way between the base and the blended colour.
    auto destination = onePixel (grey (200));
    ImageEffects::applyBlend (destination, onePixel (grey (100)), BlendMode::multiply, 0.5f);
    EXPECT_EQ (destination.getPixelAt (0, 0).getRed(), (200 + 78 + 1) / 2);
    EXPECT_EQ (destination.getPixelAt (0, 0).getAlpha(), 255);

    // A half-transparent source does the same at alpha 1; at alpha 0 nothing changes.
    destination = onePixel (grey (200));
    ImageEffects::applyBlend (destination, onePixel (grey (100, 128)), BlendMode::normal, 1.0f);
    EXPECT_NEAR (destination.getPixelAt (0, 0).getRed(), 150, 1);
    destination = onePixel (grey (200));
    ImageEffects::applyBlend (destination, onePixel (grey (100)), BlendMode::screen, 0.0f);
    EXPECT_EQ (destination.getPixelAt (0, 0).getARGB(), grey (200).getARGB());

    // Over a transparent base the source shows as it is, whatever the mode.
    juce::Image clear (juce::Image::ARGB, 1, 1, true, juce::SoftwareImageType());
    ImageEffects::applyBlend (clear, onePixel (juce::Colour (0x80ff4000)), BlendMode::difference);
    EXPECT_EQ (clear.getPixelAt (0, 0).getAlpha(), 0x80);
    EXPECT_NEAR (clear.getPixelAt (0, 0).getRed(), 0xff, 2);
    EXPECT_NEAR (clear.getPixelAt (0, 0).getGreen(), 0x40, 2);

    // An RGB destination stays opaque and blends like an opaque ARGB one.
    auto rgb = onePixel (grey (64), juce::Image::RGB);
    ImageEffects::applyBlend (rgb, onePixel (grey (192)), BlendMode::overlay);
    EXPECT_EQ (rgb.getPixelAt (0, 0).getRed(), 96);
}

TEST (BlendModes, OnlyTheOverlapAtThePositionChanges)
{
    juce::Image destination (juce::Image::ARGB, 4, 3, false, juce::SoftwareImageType());
    destination.clear (destination.getBounds(), juce::Colours::black);
    juce::Image source (juce::Image::RGB, 2, 2, false, juce::SoftwareImageType());
    source.clear (source.getBounds(), juce::Colours::white);

    ImageEffects::applyBlend (destination, source, BlendMode::add, 1.0f, { 3, -1 });

    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ (destination.getPixelAt (x, y).getRed(), x == 3 && y == 0 ? 255 : 0) << x << "," << y;

    // Entirely outside, or with a null source: nothing happens.
    ImageEffects::applyBlend (destination, source, BlendMode::add, 1.0f, { 10, 10 });
    ImageEffects::applyBlend (destination, juce::Image(), BlendMode::add);
    EXPECT_EQ (destination.getPixelAt (0, 0).getRed(), 0);
}
