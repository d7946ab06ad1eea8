#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ImageEffects
{
    /** The smallest and largest radius the stack blur takes; others are clamped into this range. */
    constexpr unsigned int minimumBlurRadius = 2;
    constexpr unsigned int maximumBlurRadius = 254;

    /** Blurs the image in place with a stack blur: every channel becomes the average of its
        neighbourhood weighted by a tent (weights 1, 2, ..., radius + 1, ..., 2, 1), first along
        the rows, then along the columns, each pass rounding down. Pixels beyond the edges
        repeat the edge pixel. The cost per pixel does not depend on the radius.

        ARGB images are blurred in their premultiplied form, so no colour channel ever exceeds
        its alpha; RGB and single-channel images are blurred channel by channel. The radius is
        clamped to minimumBlurRadius..maximumBlurRadius. A null image is left alone. */
    void applyStackBlur (juce::Image& image, unsigned int radius);
}
