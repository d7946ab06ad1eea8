/*
 * Holds the theme's global section as one record whose members start at the built-in defaults, so
 * a theme that leaves the section or any of its keys out still yields a palette, base fonts and an
 * 800 by 600 canvas. Colour members name palette entries instead of holding colours, and optional
 * members without an initializer stay empty until a theme sets them.
 */
#pragma once

#include "AssetRef.h"
#include "ColourValue.h"
#include "FontSpec.h"

#include <map>
#include <optional>

namespace Theme
{
    /** The theme's "global" section: the palette, the editor canvas, base fonts and colours
        and the background. Constructed with the built-in defaults. */
    struct ThemeGlobal
    {
        /* Keyed by the names the colour members refer to; ThemeManager::setPaletteColour writes an
           entry here and copies it to every name in paletteReferences that points at it. */
        std::map<juce::String, juce::Colour> palette {
            { "primary",       juce::Colour (0xffd9a35a) },
            { "secondary",     juce::Colour (0xff5a8fd9) },
            { "accent",        juce::Colour (0xffd95a5a) },
            { "background",    juce::Colour (0xff2e2e2e) },
            { "foreground",    juce::Colour (0xff3e3e3e) },
            { "text",          juce::Colour (0xffffffff) },
            { "textSecondary", juce::Colour (0xb2ffffff) },
        };
        /** Palette names given as references, mapped to the name each refers to. */
        std::map<juce::String, juce::String> paletteReferences;

        std::optional<FontSpec> fontBody { FontSpec ("Inter", 14.0f, 0) };
        std::optional<FontSpec> fontHeading { FontSpec ("Inter", 18.0f, 1) };
        std::optional<FontSpec> fontMono { FontSpec ("Courier New", 13.0f, 0) };
        std::optional<FontSpec> systemFont;

        /* A name missing from the palette falls back, in ThemeManager, to the member of that name
           here (six of them, not textSecondary), following such chains at most 16 deep. */
        std::optional<ColourValue> colorPrimary { "primary" };
        std::optional<ColourValue> colorSecondary { "secondary" };
        std::optional<ColourValue> colorAccent { "accent" };
        std::optional<ColourValue> colorBackground { "background" };
        std::optional<ColourValue> colorForeground { "foreground" };
        std::optional<ColourValue> colorText { "text" };
        std::optional<ColourValue> colorTextSecondary { "textSecondary" };

        std::optional<int> canvasWidth { 800 };
        std::optional<int> canvasHeight { 600 };
        std::optional<ColourValue> canvasBackground { "background" };
        std::optional<AssetRef> canvasBackgroundImage;
        std::optional<ColourValue> backgroundGradientTop;
        std::optional<ColourValue> backgroundGradientBottom;
        std::optional<AssetRef> canvasDitherImage;
        std::optional<float> backgroundGradientAlpha;
        std::optional<AssetRef> productLogo;
        std::optional<int> edgePadding { 0 };
        std::optional<float> panelSpacing;
    };
}
