#pragma once

#include "FilmstripDrawing.h"
#include "ThemedLookAndFeel.h"

/** What the filmstrip knob and the opacity slider share: their text settings, the value
    label they create and draw, the "IMG FAIL" placeholder, the capture guard and the device
    scale of their effect images. */
class FilmstripTextLookAndFeel : public Theme::ThemedLookAndFeel
{
public:
    FilmstripTextLookAndFeel() = default;

    void setFontSize (float height) override          { fontSize = height; }
    void setTextColour (juce::Colour colour) override  { textColour = colour; }
    void setTypeface (juce::Typeface::Ptr face) override { typeface = face; }

    juce::Font getLabelFont (juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

    juce::Image defaultFilmstrip;
    float fontSize = 15.0f;
    juce::Colour textColour { 0xB2FFFFFF };
    juce::Typeface::Ptr typeface;
    Filmstrip::BlurEntries blurCaches;

protected:
    /** JUCE's text box with the theme's font, text colour, no outline, no background and no
        border; the slider's text-from-value function returns its display name. */
    juce::Label* createStyledTextBox (juce::Slider& slider);

    /** The red ellipse with "IMG FAIL" drawn when there is no image. */
    static void drawPlaceholder (juce::Graphics& g, float x, float y, float width, float height);

    /** True while the slider's background is being captured: it must not draw itself then. */
    static bool isCapturingSnapshot (const juce::Component& component);

    /** Effect images are prepared in device pixels: the editor zoom times the display scale. */
    static float deviceScaleOf (const juce::Component& component);
};

/** Sets "capturingSnapshot" on a component for as long as it lives. */
class ScopedSnapshotCapture
{
public:
    explicit ScopedSnapshotCapture (juce::Component& c) : component (c)  { component.getProperties().set ("capturingSnapshot", true); }
    ~ScopedSnapshotCapture()                                             { component.getProperties().remove ("capturingSnapshot"); }

private:
    juce::Component& component;
    JUCE_DECLARE_NON_COPYABLE (ScopedSnapshotCapture)
};
