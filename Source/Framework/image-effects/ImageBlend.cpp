/*
 * Composites one image onto another pixel by pixel with the separable blend modes. applyBlend
 * reads each overlapping source and destination pixel into unpremultiplied Pixel values through
 * readPixel. It mixes each colour channel with blendChannel and weights the three source-over
 * terms by the two alphas. The premultiplied result is written back into the destination in the
 * destination's own format.
 */
#include "ImageBlend.h"

#include "ImageAllocation.h"

#include <algorithm>
#include <cmath>

namespace ImageEffects
{
    namespace
    {
        /** Unpremultiplied colour and alpha of one pixel, all 0..255. */
        struct Pixel
        {
            int channel[3] {}; // red, green, blue
            // Defaults to opaque, which the RGB branch of readPixel relies on, since it never sets
            // alpha.
            int alpha = 255;
        };

        int unpremultiply (int value, int alpha)
        {
            // Adding half the alpha before dividing rounds to nearest, and the cap at 255 covers
            // stored channels above their alpha; e.g. value 100 at alpha 128 gives (25500 + 64) /
            // 128 = 199.
            return alpha == 0 ? 0 : std::min (255, (value * 255 + alpha / 2) / alpha);
        }

        Pixel readPixel (const std::uint8_t* p, juce::Image::PixelFormat format)
        {
            Pixel result;

            if (format == juce::Image::ARGB)
            {
                const auto* argb = reinterpret_cast<const juce::PixelARGB*> (p);
                result.alpha = argb->getAlpha();
                result.channel[0] = unpremultiply (argb->getRed(), result.alpha);
                result.channel[1] = unpremultiply (argb->getGreen(), result.alpha);
                result.channel[2] = unpremultiply (argb->getBlue(), result.alpha);
            }
            else if (format == juce::Image::RGB)
            {
                const auto* rgb = reinterpret_cast<const juce::PixelRGB*> (p);
                result.channel[0] = rgb->getRed();
                result.channel[1] = rgb->getGreen();
                result.channel[2] = rgb->getBlue();
            }
            else
            {
                // Any other format is read as single-channel: white, with the first byte as alpha.
                result.channel[0] = result.channel[1] = result.channel[2] = 255;
                result.alpha = p[0];
            }

            return result;
        }

        std::uint8_t toByte (float v)
        {
            // Rounds to nearest, then clamps, so out-of-range results saturate instead of
            // wrapping.
            return (std::uint8_t) std::clamp ((int) std::lround (v), 0, 255);
        }
    }

    void applyBlend (juce::Image& destination, const juce::Image& source, BlendMode mode,
                     float alpha, juce::Point<int> position)
    {
        if (! hasPixels (destination) || ! hasPixels (source))
            return;

        const auto destinationFormat = destination.getFormat();
        const auto sourceFormat = source.getFormat();
        // Only these two formats are written; a single-channel destination is left untouched.
        if (destinationFormat != juce::Image::ARGB && destinationFormat != juce::Image::RGB)
            return;

        // A non-finite alpha counts as 0, so the source then contributes nothing.
        const float opacity = std::isfinite (alpha) ? std::clamp (alpha, 0.0f, 1.0f) : 0.0f;

        // The source's bounds shifted by position and intersected with the destination give the
        // pixels to visit; e.g. a 10x10 source at (-4, 0) on a 100x100 destination covers x from 0
        // to 5.
        const auto area = destination.getBounds()
                              .getIntersection (source.getBounds() + position);
        if (area.isEmpty())
            return;

        const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData out (destination, juce::Image::BitmapData::readWrite);

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                // Subtracting position maps back into source coordinates, which the intersection
                // keeps inside the source.
                const auto s = readPixel (in.getPixelPointer (x - position.x, y - position.y), sourceFormat);
                auto* target = out.getPixelPointer (x, y);
                const auto d = readPixel (target, destinationFormat);

                const float as = (float) s.alpha / 255.0f * opacity;
                const float ad = (float) d.alpha / 255.0f;
                // Source-over alpha; e.g. as 0.5 over ad 0.5 gives 0.75.
                const float ao = as + ad * (1.0f - as);

                float premultiplied[3];
                for (int c = 0; c < 3; ++c)
                {
                    const float mixed = (float) blendChannel (mode, d.channel[c], s.channel[c]);
                    // These sums are already premultiplied by the output alpha, which is why they
                    // are stored without dividing by ao.
                    premultiplied[c] = (float) s.channel[c] * as * (1.0f - ad)
                                     + mixed * as * ad
                                     + (float) d.channel[c] * ad * (1.0f - as);
                }

                if (destinationFormat == juce::Image::ARGB)
                {
                    // Each channel is capped at the new alpha, because rounding could otherwise
                    // leave a channel one above it and break the premultiplied form.
                    const auto a = toByte (ao * 255.0f);
                    reinterpret_cast<juce::PixelARGB*> (target)->setARGB (
                        a,
                        std::min (a, toByte (premultiplied[0])),
                        std::min (a, toByte (premultiplied[1])),
                        std::min (a, toByte (premultiplied[2])));
                }
                else
                {
                    // An RGB destination reads with alpha 255, so ad is 1 and ao is 1, and the
                    // premultiplied sums are the final colours.
                    reinterpret_cast<juce::PixelRGB*> (target)->setARGB (
                        255, toByte (premultiplied[0]), toByte (premultiplied[1]), toByte (premultiplied[2]));
                }
            }
        }
    }
}
