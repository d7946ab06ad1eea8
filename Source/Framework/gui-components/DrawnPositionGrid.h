#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

/** Positions the way the software renderer resolves them: in 1/256 of a device pixel, the
    resolution of its edges. Two positions on the same step draw the same pixels up to one
    step of an edge pixel's coverage (a level or two of one channel), so a component that
    polls a value can compare what it would draw with what it drew and skip the repaint when
    nothing moved on screen. The device scale is the component's zoom transforms, the desktop
    scale and the window's platform scale, read when the grid is made. */
class DrawnPositionGrid
{
public:
    explicit DrawnPositionGrid (const juce::Component& component)
    {
        float scale = juce::Component::getApproximateScaleFactorForComponent (&component);
        if (auto* peer = component.getPeer())
            scale *= (float) peer->getPlatformScaleFactor();
        stepsPerPixel = 256.0f * juce::jmax (scale, 0.01f);
    }

    /** The renderer's step for a coordinate in the component's own pixels. */
    int step (float componentPixels) const noexcept
    {
        const float steps = componentPixels * stepsPerPixel;
        if (! std::isfinite (steps))
            return 0;
        // Far outside any window every such value draws nothing, or the same clamped thing.
        return (int) juce::jlimit (-1.0e9f, 1.0e9f, std::round (steps));
    }

private:
    float stepsPerPixel = 256.0f;
};
