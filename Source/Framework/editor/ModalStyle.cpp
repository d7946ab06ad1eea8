#include "ModalStyle.h"

#include "theme/ThemeAccessors.h"
#include "theme/ThemeManager.h"

juce::Colour ModalStyle::panelColour()
{
    auto& theme = Theme::ThemeManager::getInstance();
    return theme.resolveColour (theme.topBar.backgroundColor, juce::Colour (0xff141414));
}

juce::Typeface::Ptr ModalStyle::typeface()
{
    // Themes give no UI typeface of their own here: the modals use the UI font.
    return nullptr;
}

juce::Font ModalStyle::uiFont (float height, bool bold)
{
    return getUIFont (height, bold);
}
