#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ImageEffects
{
    /** The most pixels along either side of any image the editor makes: more than any screen
        shows (an 8K screen is 7680 pixels wide). Sizes come from themes that anyone may write;
        an image beyond this would never be seen whole and could ask for gigabytes. */
    constexpr int maxImageSide = 8192;

    /** True when both sides are 1..maxImageSide. */
    constexpr bool isAllocatableSize (int width, int height) noexcept
    {
        return width >= 1 && height >= 1 && width <= maxImageSide && height <= maxImageSide;
    }

    /** True when the image has pixel memory behind it. JUCE hands out an image whose memory it
        could not get as if it were valid, and a renderer then writes through a null pointer. */
    bool hasPixels (const juce::Image& image);

    /** A new software image, or a null image when the size is not allocatable or its memory
        cannot be had. */
    juce::Image createImage (juce::Image::PixelFormat format, int width, int height, bool clearImage);

    /** A deep copy (JUCE's createCopy), or a null image when there is nothing to copy or no
        memory for the copy. */
    juce::Image copyImage (const juce::Image& source);

    /** The image in ARGB (JUCE's convertedToFormat): the image itself when it already is, a
        null image when the converted copy cannot be had. */
    juce::Image convertedToARGB (const juce::Image& source);

    /** The image drawn at another size (JUCE's rescaled): the image itself when the size is
        the same, a null image when the new size is not allocatable or cannot be had. */
    juce::Image rescaledImage (const juce::Image& source, int width, int height,
                               juce::Graphics::ResamplingQuality quality);
}
