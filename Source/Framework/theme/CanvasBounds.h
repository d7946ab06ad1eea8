#pragma once

// How far anything a theme lays out may reach, in canvas pixels (the editor's pixels at zoom
// 1.0). Themes come from anyone, and every size of the canvas, a panel or a control ends up as
// an image the size of it times the zoom: beyond what the largest screen shows at the largest
// zoom nothing is ever seen whole, and the image could cost gigabytes.

#include "image-effects/ImageAllocation.h"

#include <algorithm>
#include <cmath>

namespace Theme
{
    /** The editor's largest zoom. */
    constexpr float largestZoom = 3.0f;

    /** The longest side, in canvas pixels, of anything a theme lays out. */
    constexpr int maxCanvasSide = (int) ((float) ImageEffects::maxImageSide / largestZoom);

    /** A size within 0..maxCanvasSide; what is no number becomes 0. */
    inline float boundedCanvasSize (float size)
    {
        return std::isnan (size) ? 0.0f : std::clamp (size, 0.0f, (float) maxCanvasSide);
    }

    /** A position or inset within -maxCanvasSide..maxCanvasSide; what is no number becomes 0. */
    inline float boundedCanvasOffset (float offset)
    {
        return std::isnan (offset) ? 0.0f : std::clamp (offset, -(float) maxCanvasSide, (float) maxCanvasSide);
    }

    /** A whole-pixel size within 0..maxCanvasSide. */
    inline int boundedCanvasSize (int size)
    {
        return std::clamp (size, 0, maxCanvasSide);
    }
}
