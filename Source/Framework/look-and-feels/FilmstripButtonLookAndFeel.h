#pragma once

#include "ComponentListenerRegistry.h"
#include "FilmstripDrawing.h"
#include "ThemedLookAndFeel.h"

/** A button drawn as one of six frames of a vertical filmstrip (off, over, down, then the
    same three toggled on), optionally scaled, faded, blurred and blended over its parent,
    with its text in the theme's text colour. Every button it draws gets a listener that
    returns the filmstrip knobs' labels to their names when the pointer arrives. */
class FilmstripButtonLookAndFeel : public Theme::ThemedLookAndFeel
{
public:
    /** Entering a filmstrip button returns every knob label not under the pointer to its
        display name, even when a knob missed its own exit. */
    class ButtonMouseListener : public juce::MouseListener
    {
    public:
        void mouseEnter (const juce::MouseEvent&) override;
    };

    using Registry = ComponentListenerRegistry<ButtonMouseListener>;

    FilmstripButtonLookAndFeel();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    /** The frame for a state: toggle x 3 + (down ? 2 : over ? 1 : 0), at most the last frame. */
    static int frameIndexFor (bool toggled, bool highlighted, bool down, int frameCount);

    /** The frame's size scaled and centred in the button, each value truncated to whole pixels. */
    static juce::Rectangle<int> drawRectangleFor (juce::Rectangle<int> frame, int buttonWidth, int buttonHeight, float scale);

    void ensureButtonListener (juce::Component* button);

    static Registry& buttonRegistry();

    juce::Image defaultFilmstrip;
    int defaultFrameCount = 6;
    /** Written by the theme's button styling with each styled button's text colour. */
    juce::Colour textColour { 0xFFFFFFFF };
    Filmstrip::BlurEntries blurCaches;
};
