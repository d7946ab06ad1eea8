#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The drag handle in the content's bottom-right corner. Dragging it away from the window's
    corner previews a larger zoom, towards it a smaller one; releasing commits. The distance is
    measured on the screen from the press point, so the window growing under the mouse does not
    feed back into the factor. */
class ScalableCorner : public juce::Component
{
public:
    /** Zoom gained per pixel of drag distance. */
    static constexpr float zoomPerPixel = 0.00074f;

    ScalableCorner();

    /** The zoom a drag from `startZoom` reaches after moving (dx, dy) screen pixels: the
        distance counts as shrinking when dx + dy <= 0; the result is limited to 0.5..3.0. */
    static float zoomForDrag (float startZoom, int dx, int dy);

    std::function<void (float)> onZoomPreview;
    std::function<void (float)> onZoomCommit;

    bool dragging = false;
    juce::Point<int> dragStartPosition;
    float dragStartZoom = 1.0f;
    /** The handle's copy of the current zoom, kept equal to the controller's. */
    float zoom = 1.0f;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScalableCorner)
};
