/*
 * Holds the theme's top-bar settings as one record of optional fields, most of them preset to
 * built-in values. A theme reader that finds a key overwrites the matching field, and one that
 * finds none leaves it alone, so a theme without the key keeps the preset shown here. Fields with
 * no initializer stay empty until a theme sets them.
 */
#pragma once

#include "AssetRef.h"
#include "ColourValue.h"
#include "FontSpec.h"

#include <optional>

namespace Theme
{
    /** The theme's "topBar" section: size, colours, fonts and images of the editor's top bar
        and its menus. Constructed with the built-in defaults. */
    struct TopBarTheme
    {
        /* Integers here go through toInt, so a theme value too large for int saturates instead of
           wrapping, and a non-finite one reads as 0. */
        std::optional<int> height { 56 };
        std::optional<int> paddingLeft { 10 };
        std::optional<int> paddingRight { 10 };
        std::optional<ColourValue> backgroundColor { ColourValue::literal (juce::Colour (0xff141414)) };
        /* juce::Colour takes 0xAARRGGBB: 0x99ffffff is white at alpha 0x99 (153 of 255, about
           60%), and 0xccffffff is white at about 80%. */
        std::optional<ColourValue> buttonColor { ColourValue::literal (juce::Colour (0x99ffffff)) };
        std::optional<ColourValue> buttonHoverColor { ColourValue::literal (juce::Colour (0xffffffff)) };
        std::optional<ColourValue> buttonDownColor { ColourValue::literal (juce::Colour (0xccffffff)) };
        std::optional<bool> backdropEnabled;
        std::optional<juce::String> pluginName;
        std::optional<FontSpec> pluginNameFont { FontSpec ("Inter", 18.0f, 0) };
        std::optional<ColourValue> pluginNameColor { ColourValue::literal (juce::Colour (0xffffffff)) };
        std::optional<float> pluginNameWidth;
        std::optional<bool> pluginNameUppercase;
        std::optional<AssetRef> cornerImage;
        std::optional<float> cornerImageWidth;
        std::optional<float> cornerImageHeight;
        std::optional<AssetRef> logoImage;
        std::optional<float> logoImageWidth;
        std::optional<float> logoImageHeight;
        std::optional<FontSpec> presetFont { FontSpec ("Inter", 14.0f, 0) };
        std::optional<ColourValue> presetTextColor { ColourValue::literal (juce::Colour (0xccffffff)) };
        /* Alpha 0 makes this default fully transparent. */
        std::optional<ColourValue> presetBackgroundColor { ColourValue::literal (juce::Colour (0x00000000)) };
        std::optional<int> presetBarWidth { 301 };
        std::optional<int> presetBarXOffset;
        std::optional<ColourValue> undoRedoColor { ColourValue::literal (juce::Colour (0x99ffffff)) };
        std::optional<ColourValue> undoRedoHoverColor { ColourValue::literal (juce::Colour (0xffffffff)) };
        std::optional<float> buttonSize { 20.0f };
        std::optional<float> buttonSpacing { 10.0f };
        std::optional<ColourValue> settingsColor { ColourValue::literal (juce::Colour (0x99ffffff)) };
        std::optional<ColourValue> settingsHoverColor { ColourValue::literal (juce::Colour (0xffffffff)) };
        std::optional<ColourValue> dropdownTextColor { ColourValue::literal (juce::Colour (0xffffffff)) };
        std::optional<ColourValue> dropdownTextColorSelected { ColourValue::literal (juce::Colour (0xffffffff)) };
        std::optional<int> dropdownItemHeight;
        std::optional<juce::String> submenuArrowStyle;
        std::optional<float> submenuArrowStrokeWidth;
    };
}
