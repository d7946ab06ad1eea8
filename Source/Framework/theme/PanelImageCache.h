#pragma once

#include "PanelDefinition.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <map>

namespace Theme
{
    /** Process-wide caches of the default panel look's pre-rendered images, keyed by size
        (and, for backgrounds drawn only under the header, by header height). Message thread
        only. The editor content empties both when it closes. */
    using PanelImageCache = std::map<std::int64_t, juce::Image>;

    PanelImageCache& getPanelOutlineImageCache();
    PanelImageCache& getPanelBackgroundImageCache();

    /** Empties both caches (the editor content does this when it closes). */
    void clearPanelImageCaches();

    std::int64_t panelOutlineCacheKey (int width, int height);
    std::int64_t panelBackgroundCacheKey (int width, int height, bool headerOnly, int headerHeight);

    /** The cached image for the size, rendered and stored first on a miss; a null image (not
        stored) for an empty size, a size beyond ImageEffects::maxImageSide, or one whose memory
        cannot be had. */
    juce::Image renderPanelOutlineImage (int width, int height);
    juce::Image renderPanelBackgroundImage (int width, int height, bool headerOnly, int headerHeight);

    /** Draw the cached image for the bounds' size at the bounds' origin, at full opacity;
        nothing when the image is null or the clip is empty. */
    void drawPanelOutlineImage (juce::Graphics& g, juce::Rectangle<int> bounds);
    void drawPanelBackgroundImage (juce::Graphics& g, juce::Rectangle<int> bounds,
                                   const PanelDefinition& definition, bool headerOnly, bool useHeaderHeight);
}
