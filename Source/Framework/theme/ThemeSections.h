#pragma once

// Every output of one theme parse, bundled so that the parser's signature stays the same as
// sections are added. A default-constructed bundle holds the built-in defaults: the theme
// manager parses into a fresh bundle and keeps it only when the parse returns true.

#include "AssetRegistry.h"
#include "CompressorStyles.h"
#include "ComponentDefinition.h"
#include "ControlStyles.h"
#include "ConverterStyles.h"
#include "GlobalSettingsTheme.h"
#include "PanelDefinition.h"
#include "ThemeGlobal.h"
#include "TopBarTheme.h"
#include "VisualiserStyles.h"

#include <map>

namespace Theme
{
    struct ThemeSections
    {
        ThemeGlobal global;
        TopBarTheme topBar;
        GlobalSettingsTheme globalSettings;
        AssetRegistry assets;

        /** Component definitions by name, from "components", top-level entries and "groupBoxes". */
        ComponentMap components;
        SliderPackMap sliderPacks;

        /** One map per style section, by entry name. */
        std::map<juce::String, SpectrumAnalyzerStyle> spectrumAnalyzers;
        std::map<juce::String, ScrollingBarGraphStyle> scrollingBarGraphs;
        std::map<juce::String, LUFSDisplayStyle> lufsDisplays;
        std::map<juce::String, XYScopeStyle> xyScopes;
        std::map<juce::String, RangeSliderStyle> rangeSliders;
        std::map<juce::String, CompressorCurveStyle> compressorCurves;
        std::map<juce::String, CompressorEnvelopeStyle> compressorEnvelopes;
        std::map<juce::String, CompressorMeterPanelStyle> compressorMeterPanels;
        std::map<juce::String, CompressorComboMeterStyle> compressorComboMeters;
        std::map<juce::String, TransferStaircaseStyle> transferStaircases;
        std::map<juce::String, R2RLadderStyle> r2rLadders;
        std::map<juce::String, AccumulatorPatternStyle> accumulatorPatterns;
        std::map<juce::String, InfoBarStyle> infoBars;
        std::map<juce::String, SimpleLabelStyle> simpleLabels;

        PanelDefinitions panels;
    };
}
