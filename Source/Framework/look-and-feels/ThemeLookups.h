#pragma once

// What the look-and-feels read of the loaded theme, in one narrow seam: a slider's layered
// definition, colour and font resolution, palette entries and registered typefaces. Every
// reader has a fixed fallback, so a look draws sensibly before any theme is loaded.

#include "theme/SliderDefinition.h"
#include "theme/ThemeManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace Theme::Lookups
{
    /** The slider definition for a lookup id, layered as the theme manager layers it. */
    SliderDefinition sliderDefinition (const juce::String& lookupID);

    juce::Colour resolveColour (const std::optional<ColourValue>& value, juce::Colour fallback);

    juce::Font font (const FontSpec& spec);

    /** A palette entry; a missing name and the value 0x00000000 both give nothing. */
    std::optional<juce::Colour> paletteColour (const juce::String& name);

    /** The settings window's background colour, resolved, or the fallback. */
    juce::Colour settingsWindowBackground (juce::Colour fallback);

    /** The theme's global body font, when it has one. */
    std::optional<FontSpec> bodyFont();

    /** The typeface registered in the theme's assets under a name, or null. */
    juce::Typeface::Ptr registeredTypeface (const juce::String& name);

    /** The editor's UI font (embedded Inter) at a height. */
    juce::Font uiFont (float height, bool bold);

    /** A component's theme lookup id: its "themeLookupID" property, else its name. */
    juce::String lookupIDOf (const juce::Component& component);
}
