/*
 * Declares the theme's style-section readers in pairs. For each of the fourteen style records, one
 * function builds a record from a single entry object, and the other walks a whole section and
 * files the records it builds into a caller-owned map keyed by entry name. A caller hands each
 * section's var to its section reader, which applies the entry reader to each object entry it
 * finds. The entry readers are also declared on their own, so they can be called directly on an
 * object the caller already holds.
 */
#pragma once

// Readers of the fourteen style sections. Each section is an object of named entries; every
// entry that is an object becomes one record (replacing an entry of the same name), anything
// else is skipped. Entries read only the keys their record knows.

#include "CompressorStyles.h"
#include "ControlStyles.h"
#include "ConverterStyles.h"
#include "VisualiserStyles.h"

#include <juce_core/juce_core.h>

#include <map>

namespace Theme::Parsers
{
    // Takes the entry as a reference to an object, so it is never null and never a non-object;
    // choosing which entries qualify is the job of the section reader beside it.
    SpectrumAnalyzerStyle parseSpectrumAnalyzerStyle (const juce::DynamicObject& entry);
    // Writes through out instead of returning a map, so the caller owns the records; std::map
    // keeps them ordered by name and holds one record per name, which is how a repeated name ends
    // with a single record.
    void parseSpectrumAnalyzers (const juce::var& section, std::map<juce::String, SpectrumAnalyzerStyle>& out);
    ScrollingBarGraphStyle parseScrollingBarGraphStyle (const juce::DynamicObject& entry);
    void parseScrollingBarGraphs (const juce::var& section, std::map<juce::String, ScrollingBarGraphStyle>& out);
    LUFSDisplayStyle parseLUFSDisplayStyle (const juce::DynamicObject& entry);
    void parseLUFSDisplays (const juce::var& section, std::map<juce::String, LUFSDisplayStyle>& out);
    XYScopeStyle parseXYScopeStyle (const juce::DynamicObject& entry);
    void parseXYScopes (const juce::var& section, std::map<juce::String, XYScopeStyle>& out);
    RangeSliderStyle parseRangeSliderStyle (const juce::DynamicObject& entry);
    void parseRangeSliders (const juce::var& section, std::map<juce::String, RangeSliderStyle>& out);
    InfoBarStyle parseInfoBarStyle (const juce::DynamicObject& entry);
    void parseInfoBars (const juce::var& section, std::map<juce::String, InfoBarStyle>& out);
    SimpleLabelStyle parseSimpleLabelStyle (const juce::DynamicObject& entry);
    void parseSimpleLabels (const juce::var& section, std::map<juce::String, SimpleLabelStyle>& out);
    CompressorCurveStyle parseCompressorCurveStyle (const juce::DynamicObject& entry);
    void parseCompressorCurves (const juce::var& section, std::map<juce::String, CompressorCurveStyle>& out);
    CompressorEnvelopeStyle parseCompressorEnvelopeStyle (const juce::DynamicObject& entry);
    void parseCompressorEnvelopes (const juce::var& section, std::map<juce::String, CompressorEnvelopeStyle>& out);
    CompressorMeterPanelStyle parseCompressorMeterPanelStyle (const juce::DynamicObject& entry);
    void parseCompressorMeterPanels (const juce::var& section, std::map<juce::String, CompressorMeterPanelStyle>& out);
    CompressorComboMeterStyle parseCompressorComboMeterStyle (const juce::DynamicObject& entry);
    void parseCompressorComboMeters (const juce::var& section, std::map<juce::String, CompressorComboMeterStyle>& out);
    TransferStaircaseStyle parseTransferStaircaseStyle (const juce::DynamicObject& entry);
    void parseTransferStaircases (const juce::var& section, std::map<juce::String, TransferStaircaseStyle>& out);
    R2RLadderStyle parseR2RLadderStyle (const juce::DynamicObject& entry);
    void parseR2RLadders (const juce::var& section, std::map<juce::String, R2RLadderStyle>& out);
    AccumulatorPatternStyle parseAccumulatorPatternStyle (const juce::DynamicObject& entry);
    void parseAccumulatorPatterns (const juce::var& section, std::map<juce::String, AccumulatorPatternStyle>& out);
}
