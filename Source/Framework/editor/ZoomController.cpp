#include "ZoomController.h"

#include <juce_core/juce_core.h>

void ZoomController::setZoom (float value)
{
    zoom = juce::jlimit (minimumZoom, maximumZoom, value);
    if (zoomListener)
        zoomListener (zoom);
}
