/*
 * Holds one level meter's theme entry. Every field is a std::optional, so a setting the theme
 * omits stays distinguishable from one it sets to a default-looking value. The entry covers
 * placement, colours, dB scale and thresholds, display switches, ballistics timing, optional
 * filmstrip images and a nested label.
 */
#pragma once

#include "Anchors.h"
#include "AssetRef.h"
#include "ColourValue.h"
#include "LabelDefinition.h"

#include <optional>

namespace Theme
{
    /** The theme's style and placement of a level meter. */
    struct MeterDefinition
    {
        std::optional<bool> enabled;
        std::optional<juce::String> panel;
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        std::optional<ColourValue> backgroundColor;
        std::optional<ColourValue> peakColor;
        std::optional<ColourValue> rmsColor;
        std::optional<ColourValue> warningColor;
        std::optional<ColourValue> criticalColor;
        std::optional<ColourValue> peakHoldColor;
        std::optional<ColourValue> clipIndicatorColor;
        std::optional<ColourValue> textColor;
        std::optional<ColourValue> tickMarkColor;
        std::optional<ColourValue> overColor;
        std::optional<ColourValue> glowColor;
        /* The thresholds, dB range and reference level are stored exactly as written. This struct
           checks neither their order nor their range. */
        std::optional<float> warningThreshold;
        std::optional<float> criticalThreshold;
        std::optional<float> minDb;
        std::optional<float> maxDb;
        std::optional<float> referenceLevel;
        std::optional<float> cornerRadius;
        std::optional<bool> showPeak;
        std::optional<bool> showRMS;
        std::optional<bool> showPeakHold;
        std::optional<bool> showClipIndicator;
        std::optional<bool> showValueText;
        std::optional<float> peakHoldThickness;
        std::optional<bool> inverted;
        std::optional<juce::String> orientation;
        /* The timing fields and the ballistics preset name sit side by side. The struct does not
           decide which one wins when both are given. */
        std::optional<float> attackTimeMs;
        std::optional<float> releaseTimeMs;
        std::optional<float> peakHoldTimeMs;
        std::optional<juce::String> ballisticsPreset;
        std::optional<juce::String> lookAndFeel;
        /* Image-based drawing: the main filmstrip asset and a separate peak-hold asset, each with
           its own frame-count field. */
        std::optional<AssetRef> asset;
        std::optional<int> filmstripFrames;
        std::optional<float> filmstripScale;
        std::optional<int> filmstripZeroFrame;
        std::optional<AssetRef> peakHoldAsset;
        std::optional<int> peakHoldFilmstripFrames;
        /* Reuses the standalone label's definition, so a meter's label accepts the same optional
           placement, text, colour and font fields. */
        std::optional<LabelDefinition> label;
        std::optional<Anchors> anchors;
    };
}
