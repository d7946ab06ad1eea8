#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The drawing the top bar's two popups (loudness and A/B) share: their panel, row highlights,
    separators and texts, in the theme's "topBar" colours and preset font. Message thread. */
struct TopBarPopupStyle
{
    /** "dropdownTextColor", white when unset. */
    static juce::Colour textColour();
    /** "dropdownTextColorSelected", white when unset. */
    static juce::Colour selectedTextColour();
    /** "presetFont", else the UI font at 14 (not bold), at the given height when not zero. */
    static juce::Font font (float height = 0.0f);

    /** The rounded panel in "backgroundColor" (#FF141414 when unset) with its faint outline. */
    static void paintPanel (juce::Graphics&, int width, int height);
    /** The hover highlight: the row inset 5 px left and right, rounded. */
    static void paintRowHighlight (juce::Graphics&, juce::Rectangle<int> row);
    static void paintSeparator (juce::Graphics&, juce::Rectangle<int> row);
    /** Left-aligned, vertically centred, from 14 px into the row, ellipsis when too long. */
    static void drawRowText (juce::Graphics&, const juce::String& text, juce::Rectangle<int> row, juce::Colour colour);

    /** White at alpha 26, the colour of highlights, separators and outlines. */
    static juce::Colour faintWhite() { return juce::Colours::white.withAlpha ((juce::uint8) 26); }
};
