#pragma once

// How far two renderings of one size are apart, for tests that check a skipped repaint left
// the screen showing what a paint would draw.

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstdlib>

namespace ImageDifference
{
    /** The largest difference of one channel (alpha included) over all pixels. */
    inline int largestChannelDifference (const juce::Image& a, const juce::Image& b)
    {
        int largest = 0;
        for (int y = 0; y < std::min (a.getHeight(), b.getHeight()); ++y)
            for (int x = 0; x < std::min (a.getWidth(), b.getWidth()); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                for (const int d : { p.getRed() - q.getRed(), p.getGreen() - q.getGreen(),
                                     p.getBlue() - q.getBlue(), p.getAlpha() - q.getAlpha() })
                    largest = std::max (largest, std::abs (d));
            }
        return largest;
    }
}
