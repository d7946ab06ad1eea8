/*
 * Draws the settings tabs' text and toggle buttons in the shared settings colours and control
 * font, ignoring the background colour JUCE passes in.
 */
#include "GlobalSettingsButtonLookAndFeel.h"

#include "GlobalSettingsStyles.h"

namespace GlobalSettingsLAF
{
void ButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool highlighted, bool)
{
    const auto bounds = button.getLocalBounds();
    g.setColour (controlBackground());
    g.fillRect (bounds);
    g.setColour (controlBorder());
    g.drawRect (bounds, 1);
    // The highlight is a faint overlay (alpha 13 of 255) over the background and border.
    if (highlighted)
    {
        g.setColour (controlHighlight().withAlpha ((juce::uint8) 13));
        g.fillRect (bounds);
    }
}

juce::Font ButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int) { return getControlFont(); }

void ButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    const auto font = getControlFont();
    // The tick box's side is 1.1 times the font height; it is centred vertically, 4 px from the
    // left edge.
    const float tick = font.getHeight() * 1.1f;
    drawTickBox (g, button, 4.0f, ((float) button.getHeight() - tick) * 0.5f, tick, tick,
                 button.getToggleState(), button.isEnabled(), highlighted, down);

    auto colour = button.findColour (juce::ToggleButton::textColourId);
    if (! button.isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);
    g.setColour (colour);
    g.setFont (font);

    // The text starts 10 px right of the rounded tick width (a 15.4 px tick puts it at x = 25),
    // takes the rest of the width clamped at zero, and may wrap to up to 10 lines.
    const int tickWidth = juce::roundToInt (tick);
    g.drawFittedText (button.getButtonText(),
                      { tickWidth + 10, 0, juce::jmax (0, button.getWidth() - tickWidth - 12), button.getHeight() },
                      juce::Justification::centredLeft, 10);
}
}
