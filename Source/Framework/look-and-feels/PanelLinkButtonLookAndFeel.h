#pragma once

#include "ThemedLookAndFeel.h"

#include <memory>

/** The invisible-until-hovered buttons that panel-link actions lay over parts of the editor.
    Everything it draws comes from the button's own properties ("hoverColor", "hoverOpacity",
    "borderColor", "borderWidth", "cornerRadius", "textColor", "textFont"), read on every paint. */
class PanelLinkButtonLookAndFeel : public Theme::ThemedLookAndFeel
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** A colour property read as hexadecimal ARGB digits (non-digits skipped), or the fallback
        when the property is missing. */
    static juce::Colour colourProperty (const juce::Component& button, const juce::Identifier& name, juce::Colour fallback);

    /** The hover fill for an opacity: the colour with its alpha replaced, clamped to 0..1. */
    static juce::Colour hoverFill (juce::Colour colour, float opacity);
};

std::unique_ptr<PanelLinkButtonLookAndFeel> makePanelLinkButtonLookAndFeel();
