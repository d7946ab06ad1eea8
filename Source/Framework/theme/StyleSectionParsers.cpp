/*
 * Turns the theme's display-style sections into style records: spectrum analyzers, scrolling bar
 * graphs, LUFS displays, XY scopes, range sliders, info bars, labels, the compressor views, the
 * transfer staircase, the R2R ladder and the accumulator pattern. Each style has one static table
 * that pairs its theme keys with record members. readStyle fills a default record from one entry
 * through that table, and readStyleSection does the same for every object-valued entry of a
 * section, storing each result under the entry's name. Every public parser just pairs one of these
 * helpers with its table, so a new key needs a member in the style and a field line in its table.
 */
#include "StyleSectionParsers.h"

#include "ThemeFieldTable.h"

namespace Theme::Parsers
{
    using namespace Theme::Fields;

    namespace
    {
        // Builds one style record from one theme entry. All key matching and value reading is left
        // to readInto and the table, so this helper only decides where the result comes from: a
        // fresh record, never one passed in by the caller.
        template <typename Style>
        Style readStyle (const juce::DynamicObject& entry, const Table<Style>& table)
        {
            // Starts from a default-constructed record, so any key the entry lacks or readInto
            // does not write keeps the style's own default rather than a value from an earlier
            // entry.
            Style style;
            readInto (entry, table, style);
            return style;
        }

        // Reads a whole section, an object whose property names are the style names and whose
        // values are the entries. For example, {"main": {"width": 300}, "bad": 5} adds only
        // "main", built from its object. "bad" is skipped because its value is a number.
        template <typename Style>
        void readStyleSection (const juce::var& section, std::map<juce::String, Style>& out, const Table<Style>& table)
        {
            // A section that is missing or is not an object (an array, a string, a number)
            // contributes nothing, and leaves out exactly as it was.
            const auto* obj = section.getDynamicObject();
            if (obj == nullptr)
                return;

            // Assigning through operator[] replaces any record already stored under the same name
            // as a whole; fields are not merged with it. Names not in this section are left in out
            // untouched.
            for (const auto& property : propertiesOf (*obj))
                if (const auto* entry = property.value.getDynamicObject())
                    out[property.name.toString()] = readStyle (*entry, table);
        }
    }

    // Function-local static tables are built once, on the first call, and every later call returns
    // a reference to that same table. C++ runs such an initialization exactly once even if first
    // calls race, so parsers running off the message thread share one table. In every table here
    // the key string is spelled exactly like the member it fills.
    static const Table<SpectrumAnalyzerStyle>& fieldsOfSpectrumAnalyzerStyle()
    {
        using R = SpectrumAnalyzerStyle;
        // This table has no panel or anchors key, so these style records get neither from the
        // theme. The same holds for the scrolling bar graph, LUFS, XY scope, range slider, info
        // bar and label tables.
        static const Table<R> table {
            field ("width", &R::width),
            field ("height", &R::height),
            field ("x", &R::x),
            field ("y", &R::y),
            field ("displayMode", &R::displayMode),
            field ("fillColor", &R::fillColor),
            field ("fillColorBottom", &R::fillColorBottom),
            field ("lineColor", &R::lineColor),
            field ("outputLineColor", &R::outputLineColor),
            field ("backgroundColor", &R::backgroundColor),
            field ("gridColor", &R::gridColor),
            field ("labelColor", &R::labelColor),
            field ("lineThickness", &R::lineThickness),
            field ("showFrequencyGrid", &R::showFrequencyGrid),
            field ("showDbGrid", &R::showDbGrid),
            field ("showFrequencyLabels", &R::showFrequencyLabels),
            field ("showDbLabels", &R::showDbLabels),
            field ("leftMargin", &R::leftMargin),
            field ("rightMargin", &R::rightMargin),
            field ("topMargin", &R::topMargin),
            field ("bottomMargin", &R::bottomMargin),
            field ("fftOrder", &R::fftOrder),
            field ("minFrequency", &R::minFrequency),
            field ("maxFrequency", &R::maxFrequency),
            field ("minDb", &R::minDb),
            field ("maxDb", &R::maxDb),
            field ("decayRate", &R::decayRate),
            field ("tiltDb", &R::tiltDb),
            field ("refreshRateHz", &R::refreshRateHz),
        };
        // Returned by reference: the table lives until program exit and is never copied per entry.
        return table;
    }

    // Besides the shared graph keys, this table reads a third series (lineColorTertiary,
    // markerColorTertiary and the tertiary keys at the end), which has its own dB range, inversion
    // flag and fill settings.
    static const Table<ScrollingBarGraphStyle>& fieldsOfScrollingBarGraphStyle()
    {
        using R = ScrollingBarGraphStyle;
        static const Table<R> table {
            field ("width", &R::width),
            field ("height", &R::height),
            field ("x", &R::x),
            field ("y", &R::y),
            field ("bargraphIDs", &R::bargraphIDs),
            field ("historyLength", &R::historyLength),
            field ("scrollSpeedMs", &R::scrollSpeedMs),
            field ("lineColor", &R::lineColor),
            field ("lineColorSecondary", &R::lineColorSecondary),
            field ("lineColorTertiary", &R::lineColorTertiary),
            field ("fillColor", &R::fillColor),
            field ("fillColorBottom", &R::fillColorBottom),
            field ("backgroundColor", &R::backgroundColor),
            field ("gridColor", &R::gridColor),
            field ("lineThickness", &R::lineThickness),
            field ("fadeStart", &R::fadeStart),
            field ("fadeEnd", &R::fadeEnd),
            field ("fadeCurve", &R::fadeCurve),
            field ("minDb", &R::minDb),
            field ("maxDb", &R::maxDb),
            field ("normalized", &R::normalized),
            field ("showGrid", &R::showGrid),
            field ("showFill", &R::showFill),
            field ("showMarker", &R::showMarker),
            field ("markerSize", &R::markerSize),
            field ("markerColor", &R::markerColor),
            field ("markerColorSecondary", &R::markerColorSecondary),
            field ("markerColorTertiary", &R::markerColorTertiary),
            field ("refreshRateHz", &R::refreshRateHz),
            field ("tertiaryMinDb", &R::tertiaryMinDb),
            field ("tertiaryMaxDb", &R::tertiaryMaxDb),
            field ("tertiaryInverted", &R::tertiaryInverted),
            field ("tertiaryShowFill", &R::tertiaryShowFill),
            field ("tertiaryFillColor", &R::tertiaryFillColor),
            field ("tertiaryFillColorBottom", &R::tertiaryFillColorBottom),
        };
        return table;
    }

    // The smallest table: geometry plus seven colours. No refresh rate, range or source ID is read
    // from the theme for this display.
    static const Table<LUFSDisplayStyle>& fieldsOfLUFSDisplayStyle()
    {
        using R = LUFSDisplayStyle;
        static const Table<R> table {
            field ("width", &R::width),
            field ("height", &R::height),
            field ("x", &R::x),
            field ("y", &R::y),
            field ("backgroundColor", &R::backgroundColor),
            field ("borderColor", &R::borderColor),
            field ("headerColor", &R::headerColor),
            field ("labelColor", &R::labelColor),
            field ("valueColor", &R::valueColor),
            field ("inputAccent", &R::inputAccent),
            field ("outputAccent", &R::outputAccent),
        };
        return table;
    }

    // bargraphX and bargraphY are read as plain values into their members. Nothing here checks
    // that they name existing bar graphs.
    static const Table<XYScopeStyle>& fieldsOfXYScopeStyle()
    {
        using R = XYScopeStyle;
        static const Table<R> table {
            field ("width", &R::width),
            field ("height", &R::height),
            field ("x", &R::x),
            field ("y", &R::y),
            field ("bargraphX", &R::bargraphX),
            field ("bargraphY", &R::bargraphY),
            field ("historyLength", &R::historyLength),
            field ("sampleRateMs", &R::sampleRateMs),
            field ("lineColor", &R::lineColor),
            field ("backgroundColor", &R::backgroundColor),
            field ("gridColor", &R::gridColor),
            field ("lineThickness", &R::lineThickness),
            field ("pointSize", &R::pointSize),
            field ("fadeStart", &R::fadeStart),
            field ("fadeEnd", &R::fadeEnd),
            field ("fadeCurve", &R::fadeCurve),
            field ("showGrid", &R::showGrid),
            field ("showMarker", &R::showMarker),
            field ("markerSize", &R::markerSize),
            field ("markerColor", &R::markerColor),
            field ("connectPoints", &R::connectPoints),
            field ("refreshRateHz", &R::refreshRateHz),
        };
        return table;
    }

    // The two parameter IDs, lowParameterID and highParameterID, are read as separate flat keys.
    // No check here ties them together or compares their ranges.
    static const Table<RangeSliderStyle>& fieldsOfRangeSliderStyle()
    {
        using R = RangeSliderStyle;
        static const Table<R> table {
            field ("width", &R::width),
            field ("height", &R::height),
            field ("x", &R::x),
            field ("y", &R::y),
            field ("trackColor", &R::trackColor),
            field ("fillColor", &R::fillColor),
            field ("fillHoverColor", &R::fillHoverColor),
            field ("handleColor", &R::handleColor),
            field ("handleHoverColor", &R::handleHoverColor),
            field ("textColor", &R::textColor),
            field ("barWidth", &R::barWidth),
            field ("barLeftOffset", &R::barLeftOffset),
            field ("handleSize", &R::handleSize),
            field ("textFont", &R::textFont),
            field ("showLabels", &R::showLabels),
            field ("lowParameterID", &R::lowParameterID),
            field ("highParameterID", &R::highParameterID),
        };
        return table;
    }

    // descriptions is read whole through its field entry, and its shape is left to that field
    // type. x and y come before width and height here, but the order of keys in a theme entry does
    // not depend on table order.
    static const Table<InfoBarStyle>& fieldsOfInfoBarStyle()
    {
        using R = InfoBarStyle;
        static const Table<R> table {
            field ("x", &R::x),
            field ("y", &R::y),
            field ("width", &R::width),
            field ("height", &R::height),
            field ("backgroundColor", &R::backgroundColor),
            field ("textColor", &R::textColor),
            field ("font", &R::font),
            field ("defaultText", &R::defaultText),
            field ("descriptions", &R::descriptions),
        };
        return table;
    }

    // Same layout keys as the info bar, with a single text key in place of defaultText and
    // descriptions.
    static const Table<SimpleLabelStyle>& fieldsOfSimpleLabelStyle()
    {
        using R = SimpleLabelStyle;
        static const Table<R> table {
            field ("x", &R::x),
            field ("y", &R::y),
            field ("width", &R::width),
            field ("height", &R::height),
            field ("backgroundColor", &R::backgroundColor),
            field ("textColor", &R::textColor),
            field ("font", &R::font),
            field ("text", &R::text),
        };
        return table;
    }

    // From this table on, every compressor style and the three converter views also read a panel
    // key. The three second-stage IDs (threshold2, ratio2, knee2) are independent keys, so a theme
    // may set any subset of them.
    static const Table<CompressorCurveStyle>& fieldsOfCompressorCurveStyle()
    {
        using R = CompressorCurveStyle;
        static const Table<R> table {
            field ("width", &R::width),
            field ("height", &R::height),
            field ("x", &R::x),
            field ("y", &R::y),
            field ("backgroundColor", &R::backgroundColor),
            field ("gridColor", &R::gridColor),
            field ("referenceLineColor", &R::referenceLineColor),
            field ("curveColor", &R::curveColor),
            field ("thresholdLineColor", &R::thresholdLineColor),
            field ("markerColor", &R::markerColor),
            field ("curveThickness", &R::curveThickness),
            field ("referenceLineThickness", &R::referenceLineThickness),
            field ("thresholdLineThickness", &R::thresholdLineThickness),
            field ("markerSize", &R::markerSize),
            field ("showMarker", &R::showMarker),
            field ("showGrid", &R::showGrid),
            field ("showReferenceLine", &R::showReferenceLine),
            field ("showThresholdLine", &R::showThresholdLine),
            field ("showLabels", &R::showLabels),
            field ("minDb", &R::minDb),
            field ("maxDb", &R::maxDb),
            field ("inputBargraphID", &R::inputBargraphID),
            field ("thresholdParameterID", &R::thresholdParameterID),
            field ("ratioParameterID", &R::ratioParameterID),
            field ("kneeParameterID", &R::kneeParameterID),
            field ("kneeModeParameterID", &R::kneeModeParameterID),
            field ("threshold2ParameterID", &R::threshold2ParameterID),
            field ("ratio2ParameterID", &R::ratio2ParameterID),
            field ("knee2ParameterID", &R::knee2ParameterID),
            field ("refreshRateHz", &R::refreshRateHz),
            field ("panel", &R::panel),
        };
        return table;
    }

    // Reads the attack and release curve colours and switches, plus six parameter IDs: the times,
    // the curve shapes and the exponents for attack and release.
    static const Table<CompressorEnvelopeStyle>& fieldsOfCompressorEnvelopeStyle()
    {
        using R = CompressorEnvelopeStyle;
        static const Table<R> table {
            field ("width", &R::width),
            field ("height", &R::height),
            field ("x", &R::x),
            field ("y", &R::y),
            field ("backgroundColor", &R::backgroundColor),
            field ("gridColor", &R::gridColor),
            field ("attackCurveColor", &R::attackCurveColor),
            field ("releaseCurveColor", &R::releaseCurveColor),
            field ("labelColor", &R::labelColor),
            field ("curveThickness", &R::curveThickness),
            field ("showGrid", &R::showGrid),
            field ("showLabels", &R::showLabels),
            field ("showAttack", &R::showAttack),
            field ("showRelease", &R::showRelease),
            field ("attackParameterID", &R::attackParameterID),
            field ("releaseParameterID", &R::releaseParameterID),
            field ("attackCurveParameterID", &R::attackCurveParameterID),
            field ("releaseCurveParameterID", &R::releaseCurveParameterID),
            field ("attackExpParameterID", &R::attackExpParameterID),
            field ("releaseExpParameterID", &R::releaseExpParameterID),
            field ("refreshRateHz", &R::refreshRateHz),
            field ("panel", &R::panel),
        };
        return table;
    }

    // The only table with a custom entry. Besides the flat output and gain-reduction bar graph
    // IDs, it accepts a "bargraphIDs" object that fills the same three members.
    static const Table<CompressorMeterPanelStyle>& fieldsOfCompressorMeterPanelStyle()
    {
        using R = CompressorMeterPanelStyle;
        static const Table<R> table {
            field ("width", &R::width),
            field ("height", &R::height),
            field ("x", &R::x),
            field ("y", &R::y),
            field ("showGRHistory", &R::showGRHistory),
            field ("grHistoryWidth", &R::grHistoryWidth),
            field ("meterWidth", &R::meterWidth),
            field ("meterSpacing", &R::meterSpacing),
            field ("backgroundColor", &R::backgroundColor),
            field ("outputMeterColor", &R::outputMeterColor),
            field ("grMeterColor", &R::grMeterColor),
            field ("grHistoryColor", &R::grHistoryColor),
            field ("grHistoryFillColor", &R::grHistoryFillColor),
            field ("outputHistoryColor", &R::outputHistoryColor),
            field ("peakHoldColor", &R::peakHoldColor),
            field ("textColor", &R::textColor),
            field ("labelColor", &R::labelColor),
            field ("gridColor", &R::gridColor),
            field ("textFont", &R::textFont),
            field ("labelFont", &R::labelFont),
            field ("showTextReadouts", &R::showTextReadouts),
            field ("showLabels", &R::showLabels),
            field ("showPeakHold", &R::showPeakHold),
            field ("minDb", &R::minDb),
            field ("maxDb", &R::maxDb),
            field ("grMinDb", &R::grMinDb),
            field ("grMaxDb", &R::grMaxDb),
            field ("outputLBargraphID", &R::outputLBargraphID),
            field ("outputRBargraphID", &R::outputRBargraphID),
            field ("grBargraphID", &R::grBargraphID),
            field ("refreshRateHz", &R::refreshRateHz),
            field ("grHistoryLength", &R::grHistoryLength),
            field ("grHistoryScrollSpeedMs", &R::grHistoryScrollSpeedMs),
            field ("panel", &R::panel),
            // The three IDs given together win over the flat keys above.
            custom<R> ("bargraphIDs", [] (const juce::var& value, R& style)
            {
                // When "bargraphIDs" is not an object (for example a string or an array), nothing
                // is written and the flat keys' values stand.
                if (const auto* ids = value.getDynamicObject())
                {
                    // Each sub-key goes through readString into the same member its flat key
                    // fills, so "outputL" here and "outputLBargraphID" above target one field.
                    readString (*ids, "outputL", style.outputLBargraphID);
                    readString (*ids, "outputR", style.outputRBargraphID);
                    readString (*ids, "gr", style.grBargraphID);
                }
            }),
        };
        return table;
    }

    // Combines the curve, envelope and meter-panel keys in one record and adds overshoot
    // parameters and an above-threshold history colour. Unlike the meter-panel table, it has no
    // "bargraphIDs" object: its output and gain-reduction IDs come only from the flat keys.
    static const Table<CompressorComboMeterStyle>& fieldsOfCompressorComboMeterStyle()
    {
        using R = CompressorComboMeterStyle;
        static const Table<R> table {
            field ("width", &R::width),
            field ("height", &R::height),
            field ("x", &R::x),
            field ("y", &R::y),
            field ("curveWidth", &R::curveWidth),
            field ("envelopeWidth", &R::envelopeWidth),
            field ("meterWidth", &R::meterWidth),
            field ("meterSpacing", &R::meterSpacing),
            field ("scaleWidth", &R::scaleWidth),
            field ("minDb", &R::minDb),
            field ("maxDb", &R::maxDb),
            field ("backgroundColor", &R::backgroundColor),
            field ("gridColor", &R::gridColor),
            field ("referenceLineColor", &R::referenceLineColor),
            field ("curveColor", &R::curveColor),
            field ("thresholdLineColor", &R::thresholdLineColor),
            field ("markerColor", &R::markerColor),
            field ("curveThickness", &R::curveThickness),
            field ("referenceLineThickness", &R::referenceLineThickness),
            field ("thresholdLineThickness", &R::thresholdLineThickness),
            field ("markerSize", &R::markerSize),
            field ("showReferenceLine", &R::showReferenceLine),
            field ("showThresholdLine", &R::showThresholdLine),
            field ("showMarker", &R::showMarker),
            field ("attackCurveColor", &R::attackCurveColor),
            field ("releaseCurveColor", &R::releaseCurveColor),
            field ("envelopeCurveThickness", &R::envelopeCurveThickness),
            field ("outputMeterColor", &R::outputMeterColor),
            field ("grMeterColor", &R::grMeterColor),
            field ("peakHoldColor", &R::peakHoldColor),
            field ("showPeakHold", &R::showPeakHold),
            field ("grHistoryColor", &R::grHistoryColor),
            field ("grHistoryFillColor", &R::grHistoryFillColor),
            field ("outputHistoryColor", &R::outputHistoryColor),
            field ("outputHistoryAboveThresholdColor", &R::outputHistoryAboveThresholdColor),
            field ("labelColor", &R::labelColor),
            field ("showLabels", &R::showLabels),
            field ("thresholdParameterID", &R::thresholdParameterID),
            field ("ratioParameterID", &R::ratioParameterID),
            field ("kneeParameterID", &R::kneeParameterID),
            field ("kneeModeParameterID", &R::kneeModeParameterID),
            field ("threshold2ParameterID", &R::threshold2ParameterID),
            field ("ratio2ParameterID", &R::ratio2ParameterID),
            field ("knee2ParameterID", &R::knee2ParameterID),
            field ("attackParameterID", &R::attackParameterID),
            field ("releaseParameterID", &R::releaseParameterID),
            field ("attackCurveParameterID", &R::attackCurveParameterID),
            field ("releaseCurveParameterID", &R::releaseCurveParameterID),
            field ("attackExpParameterID", &R::attackExpParameterID),
            field ("releaseExpParameterID", &R::releaseExpParameterID),
            field ("attackOvershootParameterID", &R::attackOvershootParameterID),
            field ("releaseOvershootParameterID", &R::releaseOvershootParameterID),
            field ("overshootLPParameterID", &R::overshootLPParameterID),
            field ("overshootDampingParameterID", &R::overshootDampingParameterID),
            field ("inputBargraphID", &R::inputBargraphID),
            field ("outputLBargraphID", &R::outputLBargraphID),
            field ("outputRBargraphID", &R::outputRBargraphID),
            field ("grBargraphID", &R::grBargraphID),
            field ("refreshRateHz", &R::refreshRateHz),
            field ("panel", &R::panel),
        };
        return table;
    }

    // This table, like the R2R ladder and accumulator tables, reads an anchors key alongside
    // panel. These three are the only styles here that take anchors from the theme.
    static const Table<TransferStaircaseStyle>& fieldsOfTransferStaircaseStyle()
    {
        using R = TransferStaircaseStyle;
        static const Table<R> table {
            field ("width", &R::width),
            field ("height", &R::height),
            field ("x", &R::x),
            field ("y", &R::y),
            field ("anchors", &R::anchors),
            field ("panel", &R::panel),
            field ("backgroundColor", &R::backgroundColor),
            field ("gridColor", &R::gridColor),
            field ("referenceLineColor", &R::referenceLineColor),
            field ("curveColor", &R::curveColor),
            field ("zeroGapColor", &R::zeroGapColor),
            field ("deviationColor", &R::deviationColor),
            field ("signalDotColor", &R::signalDotColor),
            field ("activeRangeColor", &R::activeRangeColor),
            field ("curveThickness", &R::curveThickness),
            field ("referenceLineThickness", &R::referenceLineThickness),
            field ("showGrid", &R::showGrid),
            field ("showReferenceLine", &R::showReferenceLine),
            field ("showDeviation", &R::showDeviation),
            field ("deviationHeight", &R::deviationHeight),
            field ("bitDepthParameterID", &R::bitDepthParameterID),
            field ("vrefErrorParameterID", &R::vrefErrorParameterID),
            field ("zeroGapParameterID", &R::zeroGapParameterID),
            field ("adcDacErrorParameterID", &R::adcDacErrorParameterID),
            field ("adcDacSeedParameterID", &R::adcDacSeedParameterID),
            field ("refreshRateHz", &R::refreshRateHz),
        };
        return table;
    }

    // Reads bitDepthParameterID, adcDacErrorParameterID and adcDacSeedParameterID, the same key
    // names as the transfer staircase, so a theme can point both views at one set of parameters.
    static const Table<R2RLadderStyle>& fieldsOfR2RLadderStyle()
    {
        using R = R2RLadderStyle;
        static const Table<R> table {
            field ("width", &R::width),
            field ("height", &R::height),
            field ("x", &R::x),
            field ("y", &R::y),
            field ("anchors", &R::anchors),
            field ("panel", &R::panel),
            field ("backgroundColor", &R::backgroundColor),
            field ("gridColor", &R::gridColor),
            field ("barColor", &R::barColor),
            field ("barNegativeColor", &R::barNegativeColor),
            field ("zeroLineColor", &R::zeroLineColor),
            field ("labelColor", &R::labelColor),
            field ("toggleHighColor", &R::toggleHighColor),
            field ("bitActiveColor", &R::bitActiveColor),
            field ("barSpacing", &R::barSpacing),
            field ("showLabels", &R::showLabels),
            field ("showZeroLine", &R::showZeroLine),
            field ("bitDepthParameterID", &R::bitDepthParameterID),
            field ("adcDacErrorParameterID", &R::adcDacErrorParameterID),
            field ("adcDacSeedParameterID", &R::adcDacSeedParameterID),
            field ("refreshRateHz", &R::refreshRateHz),
        };
        return table;
    }

    // barcodeFraction is read as given. No range is enforced at this stage.
    static const Table<AccumulatorPatternStyle>& fieldsOfAccumulatorPatternStyle()
    {
        using R = AccumulatorPatternStyle;
        static const Table<R> table {
            field ("width", &R::width),
            field ("height", &R::height),
            field ("x", &R::x),
            field ("y", &R::y),
            field ("anchors", &R::anchors),
            field ("panel", &R::panel),
            field ("backgroundColor", &R::backgroundColor),
            field ("gridColor", &R::gridColor),
            field ("barActiveColor", &R::barActiveColor),
            field ("barInactiveColor", &R::barInactiveColor),
            field ("cursorColor", &R::cursorColor),
            field ("phaseLineColor", &R::phaseLineColor),
            field ("phaseDotColor", &R::phaseDotColor),
            field ("labelColor", &R::labelColor),
            field ("barcodeFraction", &R::barcodeFraction),
            field ("showLabels", &R::showLabels),
            field ("showGrid", &R::showGrid),
            field ("accumulatorParameterID", &R::accumulatorParameterID),
            field ("sampleRateParameterID", &R::sampleRateParameterID),
            field ("pitchParameterID", &R::pitchParameterID),
            field ("refreshRateHz", &R::refreshRateHz),
        };
        return table;
    }

    // Each style has a pair of parsers that share one table: the entry form builds a record from a
    // single object, and the section form fills a name-to-record map. Because both go through
    // readStyle, one entry read either way yields the same record.
    SpectrumAnalyzerStyle parseSpectrumAnalyzerStyle (const juce::DynamicObject& entry)  { return readStyle (entry, fieldsOfSpectrumAnalyzerStyle()); }
    // out is added to, not cleared, so calling this for several sections in turn lets a later
    // section replace same-named styles and keep the rest.
    void parseSpectrumAnalyzers (const juce::var& section, std::map<juce::String, SpectrumAnalyzerStyle>& out)  { readStyleSection (section, out, fieldsOfSpectrumAnalyzerStyle()); }

    // Scrolling bar graph pair. It is the same table for one entry as for a whole section.
    ScrollingBarGraphStyle parseScrollingBarGraphStyle (const juce::DynamicObject& entry)  { return readStyle (entry, fieldsOfScrollingBarGraphStyle()); }
    void parseScrollingBarGraphs (const juce::var& section, std::map<juce::String, ScrollingBarGraphStyle>& out)  { readStyleSection (section, out, fieldsOfScrollingBarGraphStyle()); }

    // LUFS display pair. Only geometry and colours can be set through it.
    LUFSDisplayStyle parseLUFSDisplayStyle (const juce::DynamicObject& entry)  { return readStyle (entry, fieldsOfLUFSDisplayStyle()); }
    void parseLUFSDisplays (const juce::var& section, std::map<juce::String, LUFSDisplayStyle>& out)  { readStyleSection (section, out, fieldsOfLUFSDisplayStyle()); }

    // XY scope pair. Entries of the section that are not objects are skipped.
    XYScopeStyle parseXYScopeStyle (const juce::DynamicObject& entry)  { return readStyle (entry, fieldsOfXYScopeStyle()); }
    void parseXYScopes (const juce::var& section, std::map<juce::String, XYScopeStyle>& out)  { readStyleSection (section, out, fieldsOfXYScopeStyle()); }

    // Range slider pair. The two parameter IDs are read independently.
    RangeSliderStyle parseRangeSliderStyle (const juce::DynamicObject& entry)  { return readStyle (entry, fieldsOfRangeSliderStyle()); }
    void parseRangeSliders (const juce::var& section, std::map<juce::String, RangeSliderStyle>& out)  { readStyleSection (section, out, fieldsOfRangeSliderStyle()); }

    // Info bar pair. descriptions is read together with the other keys of the same entry.
    InfoBarStyle parseInfoBarStyle (const juce::DynamicObject& entry)  { return readStyle (entry, fieldsOfInfoBarStyle()); }
    void parseInfoBars (const juce::var& section, std::map<juce::String, InfoBarStyle>& out)  { readStyleSection (section, out, fieldsOfInfoBarStyle()); }

    // Simple label pair. Entries with the same name overwrite earlier ones in out.
    SimpleLabelStyle parseSimpleLabelStyle (const juce::DynamicObject& entry)  { return readStyle (entry, fieldsOfSimpleLabelStyle()); }
    void parseSimpleLabels (const juce::var& section, std::map<juce::String, SimpleLabelStyle>& out)  { readStyleSection (section, out, fieldsOfSimpleLabelStyle()); }

    // Compressor curve pair. This is the first pair whose table reads a panel key.
    CompressorCurveStyle parseCompressorCurveStyle (const juce::DynamicObject& entry)  { return readStyle (entry, fieldsOfCompressorCurveStyle()); }
    void parseCompressorCurves (const juce::var& section, std::map<juce::String, CompressorCurveStyle>& out)  { readStyleSection (section, out, fieldsOfCompressorCurveStyle()); }

    // Compressor envelope pair. It uses the envelope table, including its panel key.
    CompressorEnvelopeStyle parseCompressorEnvelopeStyle (const juce::DynamicObject& entry)  { return readStyle (entry, fieldsOfCompressorEnvelopeStyle()); }
    void parseCompressorEnvelopes (const juce::var& section, std::map<juce::String, CompressorEnvelopeStyle>& out)  { readStyleSection (section, out, fieldsOfCompressorEnvelopeStyle()); }

    // Meter panel pair. Both forms apply the "bargraphIDs" custom entry.
    CompressorMeterPanelStyle parseCompressorMeterPanelStyle (const juce::DynamicObject& entry)  { return readStyle (entry, fieldsOfCompressorMeterPanelStyle()); }
    void parseCompressorMeterPanels (const juce::var& section, std::map<juce::String, CompressorMeterPanelStyle>& out)  { readStyleSection (section, out, fieldsOfCompressorMeterPanelStyle()); }

    // Combo meter pair. There is no "bargraphIDs" object here; only the flat ID keys are read.
    CompressorComboMeterStyle parseCompressorComboMeterStyle (const juce::DynamicObject& entry)  { return readStyle (entry, fieldsOfCompressorComboMeterStyle()); }
    void parseCompressorComboMeters (const juce::var& section, std::map<juce::String, CompressorComboMeterStyle>& out)  { readStyleSection (section, out, fieldsOfCompressorComboMeterStyle()); }

    // Transfer staircase pair. This table also reads anchors.
    TransferStaircaseStyle parseTransferStaircaseStyle (const juce::DynamicObject& entry)  { return readStyle (entry, fieldsOfTransferStaircaseStyle()); }
    void parseTransferStaircases (const juce::var& section, std::map<juce::String, TransferStaircaseStyle>& out)  { readStyleSection (section, out, fieldsOfTransferStaircaseStyle()); }

    // R2R ladder pair. It shares the converter parameter key names with the staircase.
    R2RLadderStyle parseR2RLadderStyle (const juce::DynamicObject& entry)  { return readStyle (entry, fieldsOfR2RLadderStyle()); }
    void parseR2RLadders (const juce::var& section, std::map<juce::String, R2RLadderStyle>& out)  { readStyleSection (section, out, fieldsOfR2RLadderStyle()); }

    // Accumulator pattern pair. Like the other two converter views, its table reads panel and
    // anchors.
    AccumulatorPatternStyle parseAccumulatorPatternStyle (const juce::DynamicObject& entry)  { return readStyle (entry, fieldsOfAccumulatorPatternStyle()); }
    void parseAccumulatorPatterns (const juce::var& section, std::map<juce::String, AccumulatorPatternStyle>& out)  { readStyleSection (section, out, fieldsOfAccumulatorPatternStyle()); }
}
