#pragma once

#include "Anchors.h"
#include "ColourValue.h"

#include <optional>
#include <vector>

namespace Theme
{
    /** A group box of the "groupBoxes" section: a framed area holding named components. */
    struct GroupBoxDefinition
    {
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        std::optional<ColourValue> backgroundColor;
        std::optional<ColourValue> borderColor;
        std::optional<juce::String> label;
        std::optional<std::vector<juce::String>> components;
        std::optional<Anchors> anchors;
    };
}
