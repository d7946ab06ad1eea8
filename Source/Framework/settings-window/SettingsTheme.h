#pragma once

#include "theme/GlobalSettingsTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

/** What the settings window reads of the loaded theme: its "globalSettings" section, the
    palette, the UI and system fonts, the product logo and the submenu arrow. Every reader
    falls back to a fixed value when the theme (or the theme system) has none. Message
    thread only. */
namespace SettingsTheme
{
    using ColourKey = std::optional<Theme::ColourValue> Theme::GlobalSettingsTheme::*;
    using FontKey = std::optional<Theme::FontSpec> Theme::GlobalSettingsTheme::*;

    /** The section's colour resolved through the theme, else the fallback. */
    juce::Colour colour (ColourKey key, juce::Colour fallback);

    /** The section's font, when the theme sets it. */
    std::optional<juce::Font> font (FontKey key);

    /** The UI font (Inter) at a height, not bold. */
    juce::Font uiFont (float height);

    /** The theme's system font at its own height. */
    juce::Font systemFont();

    /** The global palette entry, when the theme has one. */
    std::optional<juce::Colour> paletteColour (const juce::String& name);

    /** Changes a palette entry; every themed component hears of it. */
    void setPaletteColour (const juce::String& name, juce::Colour colour);

    /** A copy of the asset the global section names as "productLogo": an SVG as a drawable,
        an image as a drawable image; null when there is none. */
    std::unique_ptr<juce::Drawable> createProductLogo();

    /** The submenu arrow of the theme's top bar, drawn into the area. */
    void drawSubmenuArrow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
}
