/*
 * Draws the snapshot stretched over the overlay, dims it, and forwards any click to onClick.
 */
#include "ModalOverlay.h"

void ModalOverlay::paint (juce::Graphics& g)
{
    if (snapshot.isValid())
        g.drawImage (snapshot, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);

    // A dimAmount of 1 gives 75% black; other values are clamped first.
    g.fillAll (juce::Colours::black.withAlpha (juce::jlimit (0.0f, 1.0f, 0.75f * dimAmount)));
}

void ModalOverlay::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}
