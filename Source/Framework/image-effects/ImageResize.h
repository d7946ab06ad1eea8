#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ImageEffects
{
    /** A high-quality resize: a separable Lanczos filter (three lobes), widened by the
        reduction factor when shrinking so that every source pixel contributes and fine
        detail averages out instead of aliasing. ARGB images are filtered in their
        premultiplied form and keep every colour channel within its alpha; RGB and
        single-channel images are filtered channel by channel.

        Returns a new software image of the source's format and the given size; a null
        source, a width or height below 1 or above maxImageSide, or a size whose memory
        cannot be had gives a null image. */
    juce::Image resizeImage (const juce::Image& source, int width, int height);
}
