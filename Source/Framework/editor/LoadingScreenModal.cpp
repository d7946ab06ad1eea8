/*
 * Draws the loading screen. A 16 ms timer advances the spinner angle and repaints, and paint
 * strokes an arc of fixed length, rotated by that angle, around the centre.
 */
#include "LoadingScreenModal.h"

LoadingScreenModal::LoadingScreenModal() : BaseModal ({})
{
    closeButton.setVisible (false);
    startTimer (16);
}

LoadingScreenModal::~LoadingScreenModal()
{
    stopTimer();
}

void LoadingScreenModal::advanceSpinner()
{
    constexpr float fullTurn = 6.2831855f;
    // At 0.08 rad per 16 ms tick a turn takes about 79 ticks, roughly 1.3 s. The wrap keeps the
    // angle within one turn.
    spinnerAngle += 0.08f;
    if (spinnerAngle > fullTurn)
        spinnerAngle -= fullTurn;
    repaint();
}

void LoadingScreenModal::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    juce::Path arc;
    // spinnerAngle rotates the whole arc, which runs from 0 to 4.712389 rad at radius 30, so the
    // gap turns with it.
    arc.addCentredArc ((float) getWidth() * 0.5f, (float) getHeight() * 0.5f, 30.0f, 30.0f,
                       spinnerAngle, 0.0f, 4.712389f, true);
    g.setColour (white (0.8f));
    g.strokePath (arc, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
