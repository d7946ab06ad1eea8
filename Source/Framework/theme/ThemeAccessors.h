#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The UI font from the embedded Inter faces at a height (not a point size), for text that
    the theme's font specifications do not cover. */
juce::Font getUIFont (float height, bool bold);

namespace Theme
{
    /** Small shared readers of the loaded theme, each with a fixed fallback. Message thread. */
    juce::Font getSystemFont();
    juce::Font getPluginNameFont();
    juce::Font getPresetFont();
    juce::String getSubmenuArrowStyle();

    juce::Colour getLevelNormalColour();
    juce::Colour getLevelWarningColour();
    juce::Colour getLevelCriticalColour();
}
