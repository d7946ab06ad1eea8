/*
 * Declares three aggregates of optional values for the converter displays, filled key by key from
 * a theme and applied field by field. Unlike the compressor records, each one carries an optional
 * Anchors value next to its geometry and panel.
 */
#pragma once

// Style records of the converter displays: transfer staircases, R-2R ladders and accumulator patterns.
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
    /** An entry of the "transferStaircases" section. */
    struct TransferStaircaseStyle
    {
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        // Anchors is one optional as a whole, so at this level a theme either gives the anchors or
        // leaves them unset.
        std::optional<Anchors> anchors;
        std::optional<juce::String> panel;
        std::optional<ColourValue> backgroundColor;
        std::optional<ColourValue> gridColor;
        std::optional<ColourValue> referenceLineColor;
        std::optional<ColourValue> curveColor;
        std::optional<ColourValue> zeroGapColor;
        std::optional<ColourValue> deviationColor;
        std::optional<ColourValue> signalDotColor;
        std::optional<ColourValue> activeRangeColor;
        // Thicknesses are floats stored as given, with no range kept; zero or negative values are
        // held unchanged.
        std::optional<float> curveThickness;
        std::optional<float> referenceLineThickness;
        std::optional<bool> showGrid;
        std::optional<bool> showReferenceLine;
        // showDeviation and deviationHeight are independent optionals, so a height may be set
        // while the flag stays unset.
        std::optional<bool> showDeviation;
        std::optional<float> deviationHeight;
        // The staircase and ladder records each carry their own bitDepth, adcDac error and seed
        // IDs, and nothing links the entries, so a theme sets them in each entry.
        std::optional<juce::String> bitDepthParameterID;
        std::optional<juce::String> vrefErrorParameterID;
        std::optional<juce::String> zeroGapParameterID;
        std::optional<juce::String> adcDacErrorParameterID;
        std::optional<juce::String> adcDacSeedParameterID;
        std::optional<float> refreshRateHz;
    };

    /** An entry of the "r2rLadders" section. */
    struct R2RLadderStyle
    {
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        std::optional<Anchors> anchors;
        std::optional<juce::String> panel;
        std::optional<ColourValue> backgroundColor;
        std::optional<ColourValue> gridColor;
        std::optional<ColourValue> barColor;
        std::optional<ColourValue> barNegativeColor;
        std::optional<ColourValue> zeroLineColor;
        std::optional<ColourValue> labelColor;
        std::optional<ColourValue> toggleHighColor;
        std::optional<ColourValue> bitActiveColor;
        // barSpacing is stored as given, with no minimum kept.
        std::optional<float> barSpacing;
        std::optional<bool> showLabels;
        std::optional<bool> showZeroLine;
        std::optional<juce::String> bitDepthParameterID;
        std::optional<juce::String> adcDacErrorParameterID;
        std::optional<juce::String> adcDacSeedParameterID;
        std::optional<float> refreshRateHz;
    };

    /** An entry of the "accumulatorPatterns" section. */
    struct AccumulatorPatternStyle
    {
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        std::optional<Anchors> anchors;
        std::optional<juce::String> panel;
        std::optional<ColourValue> backgroundColor;
        std::optional<ColourValue> gridColor;
        std::optional<ColourValue> barActiveColor;
        std::optional<ColourValue> barInactiveColor;
        std::optional<ColourValue> cursorColor;
        std::optional<ColourValue> phaseLineColor;
        std::optional<ColourValue> phaseDotColor;
        std::optional<ColourValue> labelColor;
        // barcodeFraction is a float with no range enforced here.
        std::optional<float> barcodeFraction;
        std::optional<bool> showLabels;
        std::optional<bool> showGrid;
        std::optional<juce::String> accumulatorParameterID;
        std::optional<juce::String> sampleRateParameterID;
        std::optional<juce::String> pitchParameterID;
        std::optional<float> refreshRateHz;
    };
}
