/*
 * Holds the editor zoom and the optional drag corner. setZoom and preview both clamp the value,
 * store it and copy it to the corner, and they differ only in which listener they call. The
 * corner's preview and commit callbacks are routed to them.
 */
#include "ZoomController.h"

#include "theme/CanvasBounds.h"

#include <juce_core/juce_core.h>

// The theme's canvas bounds are what the largest screen shows at this zoom.
static_assert (ZoomController::maximumZoom == Theme::largestZoom);

void ZoomController::setZoom (float value)
{
    // For example, 4.0 is stored as 3.0 and 0.2 as 0.5, and the listener receives the clamped
    // value.
    zoom = juce::jlimit (minimumZoom, maximumZoom, value);
    if (corner != nullptr)
        corner->zoom = zoom;
    if (zoomListener)
        zoomListener (zoom);
}

void ZoomController::preview (float value)
{
    zoom = juce::jlimit (minimumZoom, maximumZoom, value);
    if (corner != nullptr)
        corner->zoom = zoom;
    if (previewListener)
        previewListener (zoom);
}

ScalableCorner& ZoomController::createScalableCorner()
{
    corner = std::make_unique<ScalableCorner>();
    corner->setSize (20, 20);
    corner->setAlwaysOnTop (true);
    corner->zoom = zoom;
    corner->onZoomPreview = [this] (float value) { preview (value); };
    corner->onZoomCommit = [this] (float value) { setZoom (value); };
    return *corner;
}
