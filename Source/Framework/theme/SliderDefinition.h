#pragma once

#include "Anchors.h"
#include "AssetRef.h"
#include "ColourValue.h"
#include "FontSpec.h"

#include <optional>
#include <vector>

namespace Theme
{
    /** A value a slider snaps to when dragged within the tolerance of it. */
    struct SnapPoint
    {
        double value = 0.0;
        double tolerance = 0.01;

        bool operator== (const SnapPoint& o) const  { return value == o.value && tolerance == o.tolerance; }
    };

    /** The theme's style and placement of a slider (knob, bar, text value, toggle or drop-down).
        Every field is optional and named like its theme key. */
    struct SliderDefinition
    {
        std::optional<juce::String> lookAndFeel;
        std::optional<juce::String> panel;
        std::optional<int> sortOrder;
        std::optional<bool> visible;
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        std::optional<ColourValue> trackColor;
        std::optional<ColourValue> thumbColor;
        std::optional<ColourValue> fillColor;
        std::optional<ColourValue> fillHoverColor;
        std::optional<ColourValue> textColor;
        std::optional<double> min;
        std::optional<double> max;
        std::optional<double> defaultValue;
        std::optional<double> interval;
        std::optional<double> skew;
        std::optional<float> mouseDragSensitivity;
        std::optional<float> barWidth;
        std::optional<float> textBoxWidth;
        std::optional<float> textBoxHeight;
        std::optional<float> textBoxYOffset;
        std::optional<FontSpec> textFont;
        std::optional<ColourValue> textEditorBackgroundColor;
        std::optional<ColourValue> textEditorTextColor;
        std::optional<ColourValue> textEditorHighlightColor;
        std::optional<ColourValue> textEditorHighlightedTextColor;
        std::optional<ColourValue> textEditorOutlineColor;
        std::optional<ColourValue> textEditorFocusedOutlineColor;
        std::optional<float> textEditorCornerRadius;
        /** "asset" is kept twice: as the name consumers look up, and as a filmstrip reference. */
        std::optional<juce::String> asset;
        std::optional<AssetRef> assetRef;
        std::optional<float> filmstripOpacity;
        std::optional<float> filmstripScale;
        std::optional<int> filmstripBlendMode;
        std::optional<float> blurRadius;
        std::optional<juce::String> toggleTextOff;
        std::optional<juce::String> toggleTextOn;
        std::optional<ColourValue> toggleTextActiveColor;
        std::optional<std::vector<juce::String>> dropdownOptions;
        std::optional<juce::String> textAlign;
        std::optional<juce::String> minLabel;
        std::optional<juce::String> maxLabel;
        std::optional<Anchors> anchors;
        std::optional<std::vector<SnapPoint>> snapPoints;

        /** Colours no theme key sets: the bar look's background (never set) and outline
            (a built-in default only). */
        std::optional<ColourValue> backgroundColor;
        std::optional<ColourValue> outlineColor;
    };
}
