#pragma once

#include "Anchors.h"
#include "ColourValue.h"
#include "FontSpec.h"

#include <optional>

namespace Theme
{
    /** The theme's style and placement of a label (also a meter's label). */
    struct LabelDefinition
    {
        std::optional<juce::String> panel;
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        std::optional<ColourValue> textColor;
        std::optional<juce::String> text;
        std::optional<FontSpec> font;
        std::optional<Anchors> anchors;
    };
}
