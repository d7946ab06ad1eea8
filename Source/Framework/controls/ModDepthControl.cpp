/*
 * Turns vertical drags on a small corner triangle into a modulation depth between -1 and 1, and
 * draws that triangle. A press records the starting depth and the pointer height. Each drag step
 * computes the depth from that start plus the distance moved up, so the result does not drift with
 * the number of events. Drags and double-clicks repaint and call onDepthChanged.
 */
#include "ModDepthControl.h"

namespace
{
    constexpr float depthPerPixel = 1.0f / 70.0f;
    constexpr float fineDepthPerPixel = 1.0f / 210.0f;
}

ModDepthControl::ModDepthControl()
{
    setInterceptsMouseClicks (true, false);
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

void ModDepthControl::mouseDown (const juce::MouseEvent& e)
{
    depthAtMouseDown = depth;
    mouseDownY = e.position.y;
}

void ModDepthControl::mouseDrag (const juce::MouseEvent& e)
{
    const float perPixel = e.mods.isShiftDown() ? fineDepthPerPixel : depthPerPixel;
    // Dragging up raises the depth. From 0.5, 35 pixels up gives 0.5 + 35/70 = 1.0; with Shift the
    // same 35 pixels give about 0.67.
    const float newDepth = juce::jlimit (-1.0f, 1.0f, depthAtMouseDown + (mouseDownY - e.position.y) * perPixel);
    // A move smaller than 0.0001 neither repaints nor notifies, so dragging further past a limit
    // stays silent.
    if (std::abs (newDepth - depth) < 1.0e-4f)
        return;
    depth = newDepth;
    repaint();
    if (onDepthChanged != nullptr)
        onDepthChanged (depth);
}

void ModDepthControl::mouseDoubleClick (const juce::MouseEvent&)
{
    depth = 1.0f;
    repaint();
    if (onDepthChanged != nullptr)
        onDepthChanged (1.0f);
}

bool ModDepthControl::isHot() const
{
    // The control is hot while any mouse source is over it and is either dragging or not a touch,
    // so a lifted finger does not leave it highlighted.
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.getComponentUnderMouse() == this && (source.isDragging() || ! source.isTouch()))
            return true;
    return false;
}

void ModDepthControl::paint (juce::Graphics& g)
{
    // The triangle runs along the top edge and down the right edge, inset half a pixel at the
    // top-left; a zero size keeps both coordinates at 0.
    const float right = (float) juce::jmax (getWidth() - 1, 0);
    const float bottom = (float) juce::jmax (getHeight() - 1, 0);
    juce::Path triangle;
    triangle.startNewSubPath (0.5f, 0.5f);
    triangle.lineTo (right, 0.5f);
    triangle.lineTo (right, bottom);
    triangle.closeSubPath();

    const bool hot = isHot();
    g.setColour (colour.withAlpha ((juce::uint8) (hot ? 217 : 140)));
    g.fillPath (triangle);
    g.setColour (colour.withAlpha ((juce::uint8) (hot ? 255 : 204)));
    g.strokePath (triangle, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
