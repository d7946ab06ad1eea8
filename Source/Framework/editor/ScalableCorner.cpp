/*
 * Drives the corner resize handle. A press records the screen position and the zoom at that
 * moment. Each drag turns the straight-line screen distance from that point into a new zoom,
 * reported through onZoomPreview, and the release reports the final zoom through onZoomCommit. The
 * handle is drawn brighter while it is hovered or dragged.
 */
#include "ScalableCorner.h"

#include "ZoomController.h"

#include <cmath>

ScalableCorner::ScalableCorner()
{
    // mouseEnter, mouseExit, mouseDown and mouseUp call repaint themselves, so the automatic
    // repaint on every mouse event is not needed.
    setRepaintsOnMouseActivity (false);
}

float ScalableCorner::zoomForDrag (float startZoom, int dx, int dy)
{
    auto distance = (float) std::sqrt ((double) (dx * dx + dy * dy));
    // Down and to the right enlarges, up and to the left shrinks.
    if (dx + dy <= 0)
        distance = -distance;
    // Example: from 1.0, a drag of (30, 40) is 50 pixels long and gives 1.037, while (-30, -40)
    // gives 0.963. A sideways drag of (30, -30) has dx + dy = 0 and so shrinks.
    return juce::jlimit (ZoomController::minimumZoom, ZoomController::maximumZoom, startZoom + distance * zoomPerPixel);
}

void ScalableCorner::mouseEnter (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
    repaint();
}

void ScalableCorner::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

void ScalableCorner::mouseDown (const juce::MouseEvent& event)
{
    dragging = true;
    dragStartPosition = event.getScreenPosition();
    dragStartZoom = zoom;
    repaint();
}

void ScalableCorner::mouseDrag (const juce::MouseEvent& event)
{
    // A drag event that arrives without a preceding press here leaves the zoom alone.
    if (! dragging)
        return;
    const auto position = event.getScreenPosition();
    // Each drag measures from the press point and dragStartZoom, not from the last event, so the
    // error does not add up over many events.
    zoom = zoomForDrag (dragStartZoom, position.x - dragStartPosition.x, position.y - dragStartPosition.y);
    if (onZoomPreview)
        onZoomPreview (zoom);
}

void ScalableCorner::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
    repaint();
    if (onZoomCommit)
        onZoomCommit (zoom);
}

void ScalableCorner::paint (juce::Graphics& g)
{
    // isMouseOver (false) ignores child components, and dragging keeps the handle bright when the
    // mouse leaves it during a drag.
    const bool bright = isMouseOver (false) || dragging;
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (bright ? 153 : 76)));
    // A triangle of 2 x 2 dots with its right angle at the bottom-right: row r holds r dots.
    for (int row = 1; row <= 4; ++row)
    {
        // Row 4 sits at height - 3 and row 1 nine pixels higher. Dots step 3 pixels leftwards from
        // width - 3, so each 2-pixel dot leaves a 1-pixel gap.
        const int y = getHeight() - 3 - 3 * (4 - row);
        for (int k = 0; k < row; ++k)
            g.fillRect (getWidth() - 3 - 3 * k, y, 2, 2);
    }
}
