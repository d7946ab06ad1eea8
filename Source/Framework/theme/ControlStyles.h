#pragma once

// Style records of small controls and texts: range sliders, info bars and simple labels.
// Every field is optional and named like its theme key; an unset field means the theme says
// nothing and the component keeps its own value.

#include "Anchors.h"
#include "ColourValue.h"
#include "FontSpec.h"

#include <map>
#include <optional>
#include <vector>

namespace Theme
{
    /** An entry of the "rangeSliders" section. */
    struct RangeSliderStyle
    {
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        std::optional<ColourValue> trackColor;
        std::optional<ColourValue> fillColor;
        std::optional<ColourValue> fillHoverColor;
        std::optional<ColourValue> handleColor;
        std::optional<ColourValue> handleHoverColor;
        std::optional<ColourValue> textColor;
        std::optional<float> barWidth;
        std::optional<float> barLeftOffset;
        std::optional<float> handleSize;
        std::optional<FontSpec> textFont;
        std::optional<bool> showLabels;
        std::optional<juce::String> lowParameterID;
        std::optional<juce::String> highParameterID;
    };

    /** An entry of the "infoBars" section. */
    struct InfoBarStyle
    {
        std::optional<float> x;
        std::optional<float> y;
        std::optional<float> width;
        std::optional<float> height;
        std::optional<ColourValue> backgroundColor;
        std::optional<ColourValue> textColor;
        std::optional<FontSpec> font;
        std::optional<juce::String> defaultText;
        std::map<juce::String, juce::String> descriptions;
    };

    /** An entry of the "simpleLabels" section. */
    struct SimpleLabelStyle
    {
        std::optional<float> x;
        std::optional<float> y;
        std::optional<float> width;
        std::optional<float> height;
        std::optional<ColourValue> backgroundColor;
        std::optional<ColourValue> textColor;
        std::optional<FontSpec> font;
        std::optional<juce::String> text;
    };
}
