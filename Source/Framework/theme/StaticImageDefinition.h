#pragma once

#include "Anchors.h"
#include "AssetRef.h"

#include <optional>

namespace Theme
{
    /** An image the theme draws on the canvas or in a panel. */
    struct StaticImageDefinition
    {
        std::optional<juce::String> panel;
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        std::optional<AssetRef> asset;
        std::optional<bool> preserveAspectRatio;
        std::optional<bool> scaleToFit;
        std::optional<float> opacity;
        std::optional<int> blendMode;
        std::optional<float> blurRadius;
        std::optional<Anchors> anchors;
    };
}
