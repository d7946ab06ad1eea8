/*
 * Declares four plain records, one per kind of analysis display, each a flat set of optional
 * fields filled from one entry of its theme section. They share no state or methods. The four
 * geometry fields width, height, x and y head each record. Colours are ColourValue, strings are
 * juce::String and lists are std::vector<juce::String>, matching the types the theme readers
 * produce.
 */
#pragma once

// Style records of the analysis displays: spectrum analysers, scrolling bar graphs, loudness read-outs and XY scopes.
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
    /** An entry of the "spectrumAnalyzers" section. */
    struct SpectrumAnalyzerStyle
    {
        // Float fields come through toFloat of a double, so a non-finite theme number such as NaN
        // is stored as 0 rather than left empty.
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        std::optional<juce::String> displayMode;
        std::optional<ColourValue> fillColor;
        std::optional<ColourValue> fillColorBottom;
        std::optional<ColourValue> lineColor;
        std::optional<ColourValue> outputLineColor;
        std::optional<ColourValue> backgroundColor;
        std::optional<ColourValue> gridColor;
        std::optional<ColourValue> labelColor;
        std::optional<float> lineThickness;
        std::optional<bool> showFrequencyGrid;
        std::optional<bool> showDbGrid;
        std::optional<bool> showFrequencyLabels;
        std::optional<bool> showDbLabels;
        std::optional<float> leftMargin;
        std::optional<float> rightMargin;
        std::optional<float> topMargin;
        std::optional<float> bottomMargin;
        // An int field: read through toInt, a theme value of 1e12 saturates to the largest int
        // instead of wrapping.
        std::optional<int> fftOrder;
        std::optional<float> minFrequency;
        std::optional<float> maxFrequency;
        // minDb and maxDb are two separate keys; nothing in the record requires minDb to be below
        // maxDb.
        std::optional<float> minDb;
        std::optional<float> maxDb;
        std::optional<float> decayRate;
        std::optional<float> tiltDb;
        std::optional<float> refreshRateHz;
    };

    /** An entry of the "scrollingBarGraphs" section. */
    struct ScrollingBarGraphStyle
    {
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        // Its type is what parseStringList returns: the texts of a JSON array's elements in
        // document order, with no value at all when the theme gives something other than an array.
        std::optional<std::vector<juce::String>> bargraphIDs;
        std::optional<int> historyLength;
        std::optional<float> scrollSpeedMs;
        std::optional<ColourValue> lineColor;
        std::optional<ColourValue> lineColorSecondary;
        std::optional<ColourValue> lineColorTertiary;
        std::optional<ColourValue> fillColor;
        std::optional<ColourValue> fillColorBottom;
        std::optional<ColourValue> backgroundColor;
        std::optional<ColourValue> gridColor;
        std::optional<float> lineThickness;
        // fadeStart, fadeEnd and fadeCurve are three independent optionals, so a theme may set any
        // one of them without the others.
        std::optional<float> fadeStart;
        std::optional<float> fadeEnd;
        std::optional<juce::String> fadeCurve;
        std::optional<float> minDb;
        std::optional<float> maxDb;
        std::optional<bool> normalized;
        std::optional<bool> showGrid;
        std::optional<bool> showFill;
        std::optional<bool> showMarker;
        std::optional<float> markerSize;
        std::optional<ColourValue> markerColor;
        std::optional<ColourValue> markerColorSecondary;
        std::optional<ColourValue> markerColorTertiary;
        std::optional<float> refreshRateHz;
        // The tertiary-prefixed fields are keys of their own beside minDb, maxDb, showFill,
        // fillColor and fillColorBottom; setting one never sets its unprefixed counterpart.
        std::optional<float> tertiaryMinDb;
        std::optional<float> tertiaryMaxDb;
        std::optional<bool> tertiaryInverted;
        std::optional<bool> tertiaryShowFill;
        std::optional<ColourValue> tertiaryFillColor;
        std::optional<ColourValue> tertiaryFillColorBottom;
    };

    /** An entry of the "lufsDisplays" section. */
    struct LUFSDisplayStyle
    {
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        // The read-out has geometry and colours only; none of its fields is a number beyond
        // position and size.
        std::optional<ColourValue> backgroundColor;
        std::optional<ColourValue> borderColor;
        std::optional<ColourValue> headerColor;
        std::optional<ColourValue> labelColor;
        std::optional<ColourValue> valueColor;
        std::optional<ColourValue> inputAccent;
        std::optional<ColourValue> outputAccent;
    };

    /** An entry of the "xyScopes" section. */
    struct XYScopeStyle
    {
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        // bargraphX and bargraphY each hold one string, unlike the scrolling graph's bargraphIDs
        // list.
        std::optional<juce::String> bargraphX;
        std::optional<juce::String> bargraphY;
        std::optional<int> historyLength;
        std::optional<float> sampleRateMs;
        std::optional<ColourValue> lineColor;
        std::optional<ColourValue> backgroundColor;
        std::optional<ColourValue> gridColor;
        std::optional<float> lineThickness;
        std::optional<float> pointSize;
        std::optional<float> fadeStart;
        std::optional<float> fadeEnd;
        std::optional<juce::String> fadeCurve;
        std::optional<bool> showGrid;
        std::optional<bool> showMarker;
        std::optional<float> markerSize;
        std::optional<ColourValue> markerColor;
        std::optional<bool> connectPoints;
        std::optional<float> refreshRateHz;
    };
}
