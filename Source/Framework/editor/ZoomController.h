#pragma once

#include "ScalableCorner.h"

#include <functional>
#include <memory>

/** The editor zoom: a factor of the base size, always within 0.5..3.0. Every change goes
    through setZoom, which tells the content (zoomListener); a corner drag only previews
    (previewListener) until the release commits through setZoom. Message thread only. */
class ZoomController
{
public:
    static constexpr float minimumZoom = 0.5f;
    static constexpr float maximumZoom = 3.0f;

    /** Limits value to 0.5..3.0, keeps it (also in the corner) and calls zoomListener with it. */
    void setZoom (float value);

    /** Makes the 20 x 20 drag handle (replacing a previous one), always on top, wired to
        preview and commit. The caller adds it to the content. */
    ScalableCorner& createScalableCorner();

    std::function<void (float)> zoomListener;
    std::function<void (float)> previewListener;
    std::unique_ptr<ScalableCorner> corner;
    float zoom = 1.0f;

private:
    void preview (float value);
};
