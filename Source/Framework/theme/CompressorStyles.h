/*
 * Declares four plain aggregates of optional values for the compressor displays, filled key by key
 * from a theme and applied field by field. The curve and combined meter records repeat the
 * threshold, ratio and knee parameter IDs. The combined meter record also repeats many envelope
 * and meter panel fields. A key added to one display's record is therefore not in the combined
 * record unless it is added there too.
 */
#pragma once

// Style records of the compressor displays: transfer curves, envelopes, meter panels and combined meters.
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
    /** An entry of the "compressorCurves" section. */
    struct CompressorCurveStyle
    {
        // Field order is also the order of brace initialisation, so inserting a field in the
        // middle shifts every positional initialiser after it. Position and size are independent
        // optionals, so a theme can move a display without resizing it.
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        std::optional<ColourValue> backgroundColor;
        std::optional<ColourValue> gridColor;
        std::optional<ColourValue> referenceLineColor;
        std::optional<ColourValue> curveColor;
        std::optional<ColourValue> thresholdLineColor;
        std::optional<ColourValue> markerColor;
        std::optional<float> curveThickness;
        std::optional<float> referenceLineThickness;
        std::optional<float> thresholdLineThickness;
        std::optional<float> markerSize;
        // Each show flag has three states, and unset is distinct from false, so a theme overrides
        // only the flags it names.
        std::optional<bool> showMarker;
        std::optional<bool> showGrid;
        std::optional<bool> showReferenceLine;
        std::optional<bool> showThresholdLine;
        std::optional<bool> showLabels;
        // minDb and maxDb are independent: nothing here requires both to be set or minDb to lie
        // below maxDb, so code reading them must handle one missing or the two reversed.
        std::optional<float> minDb;
        std::optional<float> maxDb;
        // IDs are plain texts; nothing in the record ties them to existing parameters or
        // bargraphs.
        std::optional<juce::String> inputBargraphID;
        std::optional<juce::String> thresholdParameterID;
        std::optional<juce::String> ratioParameterID;
        std::optional<juce::String> kneeParameterID;
        std::optional<juce::String> kneeModeParameterID;
        // The second threshold, ratio and knee IDs are separate optionals, so setting the first
        // three leaves these unset.
        std::optional<juce::String> threshold2ParameterID;
        std::optional<juce::String> ratio2ParameterID;
        std::optional<juce::String> knee2ParameterID;
        std::optional<float> refreshRateHz;
        std::optional<juce::String> panel;
    };

    /** An entry of the "compressorEnvelopes" section. */
    struct CompressorEnvelopeStyle
    {
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        std::optional<ColourValue> backgroundColor;
        std::optional<ColourValue> gridColor;
        std::optional<ColourValue> attackCurveColor;
        std::optional<ColourValue> releaseCurveColor;
        std::optional<ColourValue> labelColor;
        std::optional<float> curveThickness;
        std::optional<bool> showGrid;
        std::optional<bool> showLabels;
        std::optional<bool> showAttack;
        std::optional<bool> showRelease;
        // Attack and release have separate IDs and show flags, so a theme can style one side only.
        std::optional<juce::String> attackParameterID;
        std::optional<juce::String> releaseParameterID;
        std::optional<juce::String> attackCurveParameterID;
        std::optional<juce::String> releaseCurveParameterID;
        std::optional<juce::String> attackExpParameterID;
        std::optional<juce::String> releaseExpParameterID;
        std::optional<float> refreshRateHz;
        std::optional<juce::String> panel;
    };

    /** An entry of the "compressorMeterPanels" section. */
    struct CompressorMeterPanelStyle
    {
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        // The history flag, width, length and scroll speed are independent optionals, so setting
        // one sets none of the others.
        std::optional<bool> showGRHistory;
        std::optional<float> grHistoryWidth;
        std::optional<float> meterWidth;
        std::optional<float> meterSpacing;
        std::optional<ColourValue> backgroundColor;
        std::optional<ColourValue> outputMeterColor;
        std::optional<ColourValue> grMeterColor;
        std::optional<ColourValue> grHistoryColor;
        std::optional<ColourValue> grHistoryFillColor;
        std::optional<ColourValue> outputHistoryColor;
        std::optional<ColourValue> peakHoldColor;
        std::optional<ColourValue> textColor;
        std::optional<ColourValue> labelColor;
        std::optional<ColourValue> gridColor;
        // Only this record of the four carries fonts; the curve, envelope and combined meter
        // records have no font field.
        std::optional<FontSpec> textFont;
        std::optional<FontSpec> labelFont;
        std::optional<bool> showTextReadouts;
        std::optional<bool> showLabels;
        std::optional<bool> showPeakHold;
        std::optional<float> minDb;
        std::optional<float> maxDb;
        // The gain-reduction range is separate from minDb and maxDb, so either range can be set
        // without the other.
        std::optional<float> grMinDb;
        std::optional<float> grMaxDb;
        std::optional<juce::String> outputLBargraphID;
        std::optional<juce::String> outputRBargraphID;
        std::optional<juce::String> grBargraphID;
        std::optional<float> refreshRateHz;
        // This is the only integer field in these records; every other number is a float.
        std::optional<int> grHistoryLength;
        std::optional<float> grHistoryScrollSpeedMs;
        std::optional<juce::String> panel;
    };

    /** An entry of the "compressorComboMeters" section. */
    struct CompressorComboMeterStyle
    {
        // Unlike the separate records, this one has no showGrid, no history flag and no font
        // fields.
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        std::optional<float> curveWidth;
        std::optional<float> envelopeWidth;
        std::optional<float> meterWidth;
        std::optional<float> meterSpacing;
        std::optional<float> scaleWidth;
        std::optional<float> minDb;
        std::optional<float> maxDb;
        std::optional<ColourValue> backgroundColor;
        std::optional<ColourValue> gridColor;
        std::optional<ColourValue> referenceLineColor;
        std::optional<ColourValue> curveColor;
        std::optional<ColourValue> thresholdLineColor;
        std::optional<ColourValue> markerColor;
        std::optional<float> curveThickness;
        std::optional<float> referenceLineThickness;
        std::optional<float> thresholdLineThickness;
        std::optional<float> markerSize;
        std::optional<bool> showReferenceLine;
        std::optional<bool> showThresholdLine;
        std::optional<bool> showMarker;
        std::optional<ColourValue> attackCurveColor;
        std::optional<ColourValue> releaseCurveColor;
        std::optional<float> envelopeCurveThickness;
        std::optional<ColourValue> outputMeterColor;
        std::optional<ColourValue> grMeterColor;
        std::optional<ColourValue> peakHoldColor;
        std::optional<bool> showPeakHold;
        std::optional<ColourValue> grHistoryColor;
        std::optional<ColourValue> grHistoryFillColor;
        std::optional<ColourValue> outputHistoryColor;
        // The above-threshold history colour exists only here, not in the meter panel record.
        std::optional<ColourValue> outputHistoryAboveThresholdColor;
        std::optional<ColourValue> labelColor;
        std::optional<bool> showLabels;
        std::optional<juce::String> thresholdParameterID;
        std::optional<juce::String> ratioParameterID;
        std::optional<juce::String> kneeParameterID;
        std::optional<juce::String> kneeModeParameterID;
        std::optional<juce::String> threshold2ParameterID;
        std::optional<juce::String> ratio2ParameterID;
        std::optional<juce::String> knee2ParameterID;
        std::optional<juce::String> attackParameterID;
        std::optional<juce::String> releaseParameterID;
        std::optional<juce::String> attackCurveParameterID;
        std::optional<juce::String> releaseCurveParameterID;
        std::optional<juce::String> attackExpParameterID;
        std::optional<juce::String> releaseExpParameterID;
        // The overshoot IDs exist only here, not in the envelope record.
        std::optional<juce::String> attackOvershootParameterID;
        std::optional<juce::String> releaseOvershootParameterID;
        std::optional<juce::String> overshootLPParameterID;
        std::optional<juce::String> overshootDampingParameterID;
        std::optional<juce::String> inputBargraphID;
        std::optional<juce::String> outputLBargraphID;
        std::optional<juce::String> outputRBargraphID;
        std::optional<juce::String> grBargraphID;
        // A single refresh rate is held for the whole combined entry, not one per part.
        std::optional<float> refreshRateHz;
        std::optional<juce::String> panel;
    };
}
