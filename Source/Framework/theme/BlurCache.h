#pragma once

#include <juce_graphics/juce_graphics.h>

/** A source image and a blurred copy of it, so that a picture is blurred once per new
    source rather than on every paint. The cache compares nothing itself: callers skip
    update() when the image they would pass shares its pixel data with `source`. */
class BlurCache
{
public:
    explicit BlurCache (unsigned int blurRadius) : radius (blurRadius) {}

    /** Keeps the image as `source` and replaces `blurred` by a stack-blurred deep copy of it
        (a null image, or one whose copy cannot be had, gives a null copy). Always recomputes. */
    void update (const juce::Image& newSource);

    unsigned int radius;
    juce::Image source;
    juce::Image blurred;
    /** Set by callers that want the next paint to re-blur even an unchanged source; update()
        clears it. */
    bool dirty = false;
};
