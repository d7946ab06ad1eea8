/*
 * Record that one entry of the "sliderPacks" section is read into: geometry, bar count, bar width
 * and spacing, colours, value-text options, and the parameter IDs the bars drive. Every field is
 * optional, so a key the theme left out stays distinguishable from one set to a default value.
 */
#pragma once

#include "Anchors.h"
#include "ColourValue.h"
#include "FontSpec.h"

#include <optional>
#include <vector>

namespace Theme
{
    /** An entry of the "sliderPacks" section: a row of bar sliders over several parameters. */
    struct SliderPackDefinition
    {
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        std::optional<int> numSliders;
        std::optional<float> barWidth;
        std::optional<float> spacing;
        std::optional<ColourValue> trackColor;
        std::optional<ColourValue> fillColor;
        std::optional<ColourValue> fillHoverColor;
        std::optional<ColourValue> textColor;
        std::optional<bool> showValueText;
        std::optional<float> textHeight;
        std::optional<FontSpec> textFont;
        std::optional<std::vector<juce::String>> parameterIDs;
        std::optional<Anchors> anchors;
    };
}
