#pragma once

#include <juce_graphics/juce_graphics.h>

/** The arrow style a theme names: 0 filled triangle, 1 chevron, 2 double chevron, 3 arrow
    with stem, 4 none. The name is lower-cased but not trimmed; unknown names give 1. */
int parseArrowStyle (const juce::String& name);

/** Draws a right-pointing submenu or combo-box arrow of the given style centred in the area.
    Style 4 draws nothing and leaves the colour alone. */
void drawArrowGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, int style, float strokeWidth);
