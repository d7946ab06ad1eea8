/*
 * Paints the sidebar tab buttons: the toggle state alone picks the background, while the text
 * brightens for the active tab and also under the pointer.
 */
#include "GlobalSettingsTabButtonLookAndFeel.h"

#include "GlobalSettingsStyles.h"

namespace GlobalSettingsLAF
{
void TabButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    g.fillAll (button.getToggleState() ? tabActiveBackground() : tabInactiveBackground());
}

void TabButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    // Hover or highlight lights only the text; the background keeps following the toggle state.
    const bool lit = button.getToggleState() || highlighted || button.isOver();
    g.setFont (getControlFont());
    g.setColour (lit ? tabActiveText() : tabInactiveText());
    // 20 pixels are inset on each side; jmax stops a button narrower than 40 from producing a
    // negative width.
    const juce::Rectangle<float> area (20.0f, 0.0f, (float) juce::jmax (0, button.getWidth() - 40),
                                       (float) juce::jmax (0, button.getHeight()));
    g.drawText (button.getButtonText(), area, juce::Justification::centredLeft, true);
}
}
