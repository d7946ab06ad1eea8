#pragma once

#include <functional>

/** The editor zoom: a factor of the base size, always within 0.5..3.0. Every change goes
    through setZoom, which tells the content (zoomListener). Message thread only. */
class ZoomController
{
public:
    static constexpr float minimumZoom = 0.5f;
    static constexpr float maximumZoom = 3.0f;

    /** Limits value to 0.5..3.0, keeps it and calls zoomListener with it. */
    void setZoom (float value);

    std::function<void (float)> zoomListener;
    std::function<void (float)> previewListener;
    float zoom = 1.0f;
};
