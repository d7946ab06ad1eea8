#pragma once

#include "Anchors.h"
#include "AssetRef.h"
#include "ColourValue.h"
#include "FontSpec.h"

#include <optional>

namespace Theme
{
    /** The theme's style and placement of a button. Every field is optional and named like its
        theme key. */
    struct ButtonDefinition
    {
        std::optional<juce::String> lookAndFeel;
        std::optional<juce::String> panel;
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        std::optional<ColourValue> backgroundColor;
        std::optional<ColourValue> hoverColor;
        std::optional<ColourValue> textColor;
        std::optional<juce::String> text;
        std::optional<FontSpec> font;
        std::optional<Anchors> anchors;
        std::optional<AssetRef> asset;
        std::optional<float> filmstripOpacity;
        std::optional<float> filmstripScale;
        std::optional<float> blurRadius;
        std::optional<int> filmstripBlendMode;
    };
}
