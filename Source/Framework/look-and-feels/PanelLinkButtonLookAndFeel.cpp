/*
 * Paints panel-link buttons entirely from the button's own properties, with fixed defaults where a
 * property is missing: a white hover fill at 0.1 opacity, no border, square corners, white text.
 * The background fills only while highlighted or pressed, and a border is drawn only when it has
 * width and a visible colour.
 */
#include "PanelLinkButtonLookAndFeel.h"

#include <cmath>

namespace
{
    float numberProperty (const juce::Component& button, const juce::Identifier& name, float fallback)
    {
        const auto& properties = button.getProperties();
        // The property is read as a double and narrowed to float; a missing one gives the
        // fallback.
        return properties.contains (name) ? (float) (double) properties[name] : fallback;
    }
}

std::unique_ptr<PanelLinkButtonLookAndFeel> makePanelLinkButtonLookAndFeel()
{
    return std::make_unique<PanelLinkButtonLookAndFeel>();
}

juce::Colour PanelLinkButtonLookAndFeel::colourProperty (const juce::Component& button, const juce::Identifier& name,
                                                         juce::Colour fallback)
{
    const auto& properties = button.getProperties();
    if (! properties.contains (name))
        return fallback;
    // The string is parsed as hex digits into ARGB, so "ff336699" is an opaque colour.
    return juce::Colour ((juce::uint32) properties[name].toString().getHexValue32());
}

juce::Colour PanelLinkButtonLookAndFeel::hoverFill (juce::Colour colour, float opacity)
{
    // Opacity is clamped and rounded to 0..255: 0.1 gives lround (25.5) = 26, and 1.2 gives 255.
    const auto alpha = opacity <= 0.0f ? 0 : opacity >= 1.0f ? 255 : (int) std::lround (opacity * 255.0f);
    return colour.withAlpha ((juce::uint8) alpha);
}

void PanelLinkButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                       bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto hoverColour = colourProperty (button, "hoverColor", juce::Colours::white);
    const auto hoverOpacity = numberProperty (button, "hoverOpacity", 0.1f);
    const auto borderColour = colourProperty (button, "borderColor", juce::Colours::transparentBlack);
    const auto borderWidth = numberProperty (button, "borderWidth", 0.0f);
    const auto cornerRadius = numberProperty (button, "cornerRadius", 0.0f);

    const auto width = (float) button.getWidth();
    const auto height = (float) button.getHeight();

    if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
    {
        // Pressing fills 1.5 times stronger than hovering: the default 0.1 becomes 0.15, alpha 38.
        const auto opacity = shouldDrawButtonAsDown ? hoverOpacity * 1.5f : hoverOpacity;
        g.setColour (hoverFill (hoverColour, opacity));
        if (cornerRadius > 0.0f)
            g.fillRoundedRectangle (0.0f, 0.0f, width, height, cornerRadius);
        else
            g.fillRect (0.0f, 0.0f, width, height);
    }

    if (borderWidth > 0.0f && ! borderColour.isTransparent())
    {
        g.setColour (borderColour);
        // The rounded outline is inset by half the stroke so the stroke stays inside the button:
        // with width 100 and border 2 it spans 1 to 99. jmax keeps the size from going negative
        // when the border is wider than the button.
        if (cornerRadius > 0.0f)
            g.drawRoundedRectangle (borderWidth / 2.0f, borderWidth / 2.0f, juce::jmax (width - borderWidth, 0.0f),
                                    juce::jmax (height - borderWidth, 0.0f), cornerRadius, borderWidth);
        else
            g.drawRect (0.0f, 0.0f, width, height, borderWidth);
    }
}

void PanelLinkButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto text = button.getButtonText();
    if (text.isEmpty())
        return;

    // Text is always 15 high; a "textFont" names a registered typeface, and when none is found the
    // default font is kept.
    auto font = juce::Font (15.0f);
    const auto& properties = button.getProperties();
    if (properties.contains ("textFont"))
        if (auto typeface = Theme::Lookups::registeredTypeface (properties["textFont"].toString()))
            font = juce::Font (typeface).withHeight (15.0f);

    g.setFont (font);
    g.setColour (colourProperty (button, "textColor", juce::Colours::white));
    // The text is centred on the whole button and shortened with an ellipsis when it does not fit.
    g.drawText (text, juce::Rectangle<int> (0, 0, button.getWidth(), button.getHeight()), juce::Justification::centred, true);
}
