#pragma once

#include "BlendMode.h"

#include <juce_graphics/juce_graphics.h>

namespace ImageEffects
{
    /** Blends `source` onto `destination` in place, with the source's top-left corner at
        `position` in the destination; only the overlapping pixels change.

        Per pixel, with unpremultiplied colours s (source) and d (destination), the source's
        alpha multiplied by `alpha` as as (alpha is clamped to 0..1) and the destination's
        alpha ad, the colour channels follow the separable blending of the W3C compositing
        model, composited source-over:

            result = s * as * (1 - ad)  +  B(d, s) * as * ad  +  d * ad * (1 - as)
            resultAlpha = as + ad * (1 - as)

        where B is blendChannel of the mode. Over an opaque destination this is the blended
        colour mixed into the destination by the source's alpha; where the destination is
        transparent the source shows unchanged.

        The destination must be ARGB or RGB (RGB counts as opaque and stays opaque); the
        source may be ARGB, RGB or single-channel (a single-channel image is white with that
        alpha). Anything else, or a null image, leaves the destination unchanged. */
    void applyBlend (juce::Image& destination, const juce::Image& source, BlendMode mode,
                     float alpha = 1.0f, juce::Point<int> position = {});
}
