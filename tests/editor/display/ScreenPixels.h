#pragma once

// Reads back what the X server shows, as a user would see it: the screen's pixels in an area
// (every window that covers it, embedded plug-in windows included).

#include <juce_graphics/juce_graphics.h>

namespace ScreenPixels
{
    /** The screen's pixels in area (screen coordinates), opaque RGB; invalid when out of reach. */
    juce::Image grab (juce::Rectangle<int> area);

    /** Number of distinct colours in an image (every step-th pixel): a blank picture has one. */
    int countColours (const juce::Image& image, int step = 3);
}
