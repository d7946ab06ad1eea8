/*
 * Draws only the text of the top bar's text buttons: upper-cased, centred, in the theme's preset
 * font. The hover colour stays on while the button carries "menuOpen", so it remains lit while its
 * menu is up.
 */
#include "PresetButtonLookAndFeel.h"

#include "theme/ThemeAccessors.h"
#include "theme/ThemeManager.h"

void PresetButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    const auto& theme = Theme::ThemeManager::getInstance();
    // A missing property reads as a void var, which converts to false.
    const bool menuOpen = (bool) button.getProperties()["menuOpen"];
    g.setColour (highlighted || menuOpen ? theme.resolveColour (theme.topBar.buttonHoverColor, juce::Colours::white.withAlpha (0.8f))
                                         : theme.resolveColour (theme.topBar.buttonColor, juce::Colours::white.withAlpha (0.6f)));
    g.setFont (Theme::getPresetFont());
    g.drawText (button.getButtonText().toUpperCase(), button.getLocalBounds(), juce::Justification::centred, true);
}
