#pragma once

#include "Anchors.h"
#include "ColourValue.h"

#include <optional>

namespace Theme
{
    /** A button that links to a panel. Its font is kept as the theme's text, unparsed. */
    struct PanelLinkDefinition
    {
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        std::optional<ColourValue> hoverColor;
        std::optional<float> hoverOpacity;
        std::optional<ColourValue> borderColor;
        std::optional<float> borderWidth;
        std::optional<float> cornerRadius;
        std::optional<ColourValue> textColor;
        std::optional<juce::String> textFont;
        std::optional<Anchors> anchors;
    };
}
