// The fourteen style sections: the shared section and entry rules, then each family's own keys.

#include "theme/ThemeParser.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Theme;

namespace
{
    // Parses the text as a whole theme into fresh sections. A failed parse counts as a test
    // failure and prints the text, but the partly filled sections are still returned, so the
    // caller's own checks also run and report.
    ThemeSections parse (const juce::String& text)
    {
        ThemeSections sections;
        EXPECT_TRUE (Parsers::parseTheme ({}, text, sections)) << text;
        return sections;
    }

    // Joins a section's entry names with spaces in the map's order. std::map sorts juce::String
    // keys, so "Default" sorts before "default". An empty map gives an empty string.
    template <typename Style>
    juce::String names (const std::map<juce::String, Style>& map)
    {
        juce::StringArray keys;
        for (const auto& entry : map)
            keys.add (entry.first);
        return keys.joinIntoString (" ");
    }

    // Builds the two kinds of colour value the expected styles compare against: a literal colour
    // from an ARGB word, or a reference to a palette name.
    ColourValue literal (juce::uint32 argb)  { return ColourValue::literal (juce::Colour (argb)); }
    ColourValue ref (const char* name)       { return ColourValue::reference (name); }
}

// Each row pairs a section key with a reader of that same section's map, so one loop checks all
// fourteen families against identical input.
TEST (StyleSections, EverySectionKeepsObjectEntriesByName)
{
    // Each section: an object entry, an entry of the wrong type, and one whose name differs
    // from "default" only in case. Read the same way whatever the family.
    const struct { const char* key; std::function<juce::String (const ThemeSections&)> entries; } sections[] {
        { "spectrumAnalyzers",     [] (const ThemeSections& s) { return names (s.spectrumAnalyzers); } },
        { "scrollingBarGraphs",    [] (const ThemeSections& s) { return names (s.scrollingBarGraphs); } },
        { "lufsDisplays",          [] (const ThemeSections& s) { return names (s.lufsDisplays); } },
        { "xyScopes",              [] (const ThemeSections& s) { return names (s.xyScopes); } },
        { "rangeSliders",          [] (const ThemeSections& s) { return names (s.rangeSliders); } },
        { "compressorCurves",      [] (const ThemeSections& s) { return names (s.compressorCurves); } },
        { "compressorEnvelopes",   [] (const ThemeSections& s) { return names (s.compressorEnvelopes); } },
        { "compressorMeterPanels", [] (const ThemeSections& s) { return names (s.compressorMeterPanels); } },
        { "compressorComboMeters", [] (const ThemeSections& s) { return names (s.compressorComboMeters); } },
        { "transferStaircases",    [] (const ThemeSections& s) { return names (s.transferStaircases); } },
        { "r2rLadders",            [] (const ThemeSections& s) { return names (s.r2rLadders); } },
        { "accumulatorPatterns",   [] (const ThemeSections& s) { return names (s.accumulatorPatterns); } },
        { "infoBars",              [] (const ThemeSections& s) { return names (s.infoBars); } },
        { "simpleLabels",          [] (const ThemeSections& s) { return names (s.simpleLabels); } },
    };

    for (const auto& section : sections)
    {
        const juce::String key (section.key);
        // Names are case-sensitive, so "Default" and "default" are two entries. Only object values
        // are kept: "second" (a number) and "list" (an array) are dropped.
        EXPECT_EQ (section.entries (parse ("{\"" + key + "\": {\"default\": {\"x\": 1}, \"second\": 5, \"Default\": {}, \"list\": []}}")),
                   "Default default") << key;
        // A section written as an array yields no entries, even when the array holds an object
        // keyed "default".
        EXPECT_EQ (section.entries (parse ("{\"" + key + "\": [ {\"default\": {}} ]}")), "") << key;
        // A theme without the key leaves the section empty. The key is streamed into each failure
        // so the failing family is named.
        EXPECT_EQ (section.entries (parse ("{}")), "") << key;
    }
}

TEST (StyleSections, VisualiserEntriesReadEachKindAndIgnoreUnknownKeys)
{
    // The input mixes present, mistyped, null and differently cased keys. Because keys match case
    // exactly, "RefreshRateHz": 5 is ignored and refreshRateHz keeps the 500 written beside it.
    const auto s = parse (R"({
        "spectrumAnalyzers": { "default": { "x": 591, "displayMode": "filledLine", "lineColor": "accentSecondary",
            "fillColorBottom": "#50000000", "showDbGrid": true, "fftOrder": 11.7, "refreshRateHz": 500,
            "RefreshRateHz": 5, "anchors": {"left": 1}, "y": null, "showDbLabels": null, "labelColor": null } },
        "scrollingBarGraphs": { "a": { "bargraphIDs": [1, "vyr_mod_r"], "historyLength": "100" },
                                "b": { "bargraphIDs": "vyr_mod_l" }, "c": { "bargraphIDs": [] }, "d": { "bargraphIDs": null } },
        "xyScopes": { "default": { "bargraphX": "vyr_mod_l", "connectPoints": 1, "fadeEnd": "0.25", "anchors": 3 } }
    })");

    const auto& spectrum = s.spectrumAnalyzers.at ("default");
    EXPECT_EQ (spectrum.x, 591.0f);
    EXPECT_EQ (spectrum.y, 0.0f) << "null is present: a number field becomes 0";
    EXPECT_EQ (spectrum.showDbLabels, false);
    EXPECT_EQ (spectrum.labelColor, ref (""));
    EXPECT_EQ (spectrum.displayMode, juce::String ("filledLine"));
    EXPECT_EQ (spectrum.lineColor, ref ("accentSecondary"));
    // A "#AARRGGBB" text becomes a literal colour with the same ARGB word, while a plain name
    // becomes a palette reference.
    EXPECT_EQ (spectrum.fillColorBottom, literal (0x50000000));
    EXPECT_EQ (spectrum.showDbGrid, true);
    // The fractional part of 11.7 is dropped, not rounded, so the order is 11.
    EXPECT_EQ (spectrum.fftOrder, 11);
    EXPECT_EQ (spectrum.refreshRateHz, 500.0f) << "stored as written; components clamp";
    // Keys missing from the entry leave their optional fields empty. In a boolean context an
    // optional is false only when it holds no value, so this checks that all three are unset.
    EXPECT_FALSE (spectrum.width || spectrum.showFrequencyGrid || spectrum.minDb);

    const auto& graphs = s.scrollingBarGraphs;
    // Array items of any type become text: the number 1 is stored as "1".
    EXPECT_EQ (graphs.at ("a").bargraphIDs, (std::vector<juce::String> { "1", "vyr_mod_r" }));
    // The text "100" is read as the integer 100.
    EXPECT_EQ (graphs.at ("a").historyLength, 100);
    // A single string is not taken as a one-item list, so the field stays unset.
    EXPECT_FALSE (graphs.at ("b").bargraphIDs.has_value());
    // An empty array counts as present but empty, which is different from unset.
    EXPECT_EQ (graphs.at ("c").bargraphIDs, std::vector<juce::String>());
    EXPECT_FALSE (graphs.at ("d").bargraphIDs.has_value()) << "null is present but no array";

    const auto& scope = s.xyScopes.at ("default");
    EXPECT_EQ (scope.bargraphX, juce::String ("vyr_mod_l"));
    // The number 1 reads as true, and the text "0.25" reads as the number 0.25.
    EXPECT_EQ (scope.connectPoints, true);
    EXPECT_EQ (scope.fadeEnd, 0.25f);
    // An absent key leaves the field unset.
    EXPECT_FALSE (scope.bargraphY.has_value());
}

TEST (StyleSections, ControlStylesFontsAndDescriptions)
{
    const auto s = parse (R"({
        "rangeSliders": { "default": { "textFont": 12, "handleColor": "accentPrimary", "anchors": {"left": 1} },
                          "named": { "textFont": "ProtoNerdFont_Regular-13-plain" } },
        "infoBars": { "a": { "descriptions": {"wow": "Wow depth", "n": 3}, "defaultText": 12, "font": "Inter-11" },
                      "b": { "descriptions": ["x"] }, "c": { "descriptions": {} } },
        "simpleLabels": { "l": { "text": "Hi", "x": 4, "font": null } }
    })");

    EXPECT_EQ (s.rangeSliders.at ("default").textFont, FontSpec()) << "a font that is no text is the default font";
    EXPECT_EQ (s.rangeSliders.at ("default").handleColor, ref ("accentPrimary"));
    // A "name-size-style" text is split into typeface name, height and style. "plain" gives style
    // 0.
    EXPECT_EQ (s.rangeSliders.at ("named").textFont, FontSpec ("ProtoNerdFont_Regular", 13.0f, 0));

    const auto& info = s.infoBars.at ("a");
    // Description values of any type become text, so 3 is stored as "3".
    EXPECT_EQ (info.descriptions, (std::map<juce::String, juce::String> { { "n", "3" }, { "wow", "Wow depth" } }));
    // A number given for a text field is kept as its digits.
    EXPECT_EQ (info.defaultText, juce::String ("12"));
    // A font text without a style part still parses, with style 0.
    EXPECT_EQ (info.font, FontSpec ("Inter", 11.0f, 0));
    // Descriptions written as an array, or as an empty object, both leave the map empty.
    EXPECT_TRUE (s.infoBars.at ("b").descriptions.empty());
    EXPECT_TRUE (s.infoBars.at ("c").descriptions.empty());

    EXPECT_EQ (s.simpleLabels.at ("l").text, juce::String ("Hi"));
    EXPECT_EQ (s.simpleLabels.at ("l").x, 4.0f);
    // A null font gives the default font, the same result as a non-text font.
    EXPECT_EQ (s.simpleLabels.at ("l").font, FontSpec());
}

TEST (StyleSections, CompressorMeterPanelBargraphObjectWinsOverFlatKeys)
{
    const auto s = parse (R"({ "compressorMeterPanels": {
        "obj":   { "outputLBargraphID": "flatL", "outputRBargraphID": "flatR", "grBargraphID": "flatGR",
                   "bargraphIDs": { "outputL": "objL" } },
        "gr":    { "outputLBargraphID": "flatL", "bargraphIDs": { "gr": 7 } },
        "array": { "grBargraphID": "flatGR", "bargraphIDs": [ "x", "y", "z" ] }
    }, "compressorCurves": { "c": { "panel": 4, "curveThickness": "2.5", "showGrid": "yes" } },
       "compressorComboMeters": { "m": { "overshootDampingParameterID": "damp", "scaleWidth": 30 } },
       "compressorEnvelopes": { "e": { "showRelease": false, "releaseExpParameterID": "rexp" } } })");

    const auto& panels = s.compressorMeterPanels;
    // The bargraphIDs object's outputL overrides the flat outputLBargraphID. Flat keys the object
    // does not name, R and GR, keep their values.
    EXPECT_EQ (panels.at ("obj").outputLBargraphID, juce::String ("objL"));
    EXPECT_EQ (panels.at ("obj").outputRBargraphID, juce::String ("flatR"));
    EXPECT_EQ (panels.at ("obj").grBargraphID, juce::String ("flatGR"));
    // A number in the object becomes text, and it overrides nothing beyond its own slot, so the
    // flat L survives.
    EXPECT_EQ (panels.at ("gr").grBargraphID, juce::String ("7"));
    EXPECT_EQ (panels.at ("gr").outputLBargraphID, juce::String ("flatL"));
    // Neither a flat R key nor an object R key is present, so the field is unset.
    EXPECT_FALSE (panels.at ("gr").outputRBargraphID.has_value());
    // An array in place of the bargraphIDs object is ignored: flat keys stand and all others stay
    // unset.
    EXPECT_EQ (panels.at ("array").grBargraphID, juce::String ("flatGR"));
    EXPECT_FALSE (panels.at ("array").outputLBargraphID.has_value());

    // A number given for the panel name is stored as its digits.
    EXPECT_EQ (s.compressorCurves.at ("c").panel, juce::String ("4"));
    EXPECT_EQ (s.compressorCurves.at ("c").curveThickness, 2.5f);
    EXPECT_EQ (s.compressorCurves.at ("c").showGrid, true) << "a text is true, as JUCE reads it";
    EXPECT_EQ (s.compressorComboMeters.at ("m").overshootDampingParameterID, juce::String ("damp"));
    EXPECT_EQ (s.compressorComboMeters.at ("m").scaleWidth, 30.0f);
    EXPECT_EQ (s.compressorEnvelopes.at ("e").showRelease, false);
    EXPECT_EQ (s.compressorEnvelopes.at ("e").releaseExpParameterID, juce::String ("rexp"));
}

TEST (StyleSections, ConverterStylesReadAnchorsWheneverPresent)
{
    const auto s = parse (R"({
        "transferStaircases": { "num": { "anchors": 3, "panel": 9 }, "none": {} },
        "r2rLadders": { "left": { "anchors": { "left": "panelA|-4" }, "barSpacing": 2 } },
        "accumulatorPatterns": { "a": { "anchors": null, "pitchParameterID": "pitch" } }
    })");

    // A number where anchors belong still counts as present, holding default anchors.
    const auto& number = s.transferStaircases.at ("num");
    ASSERT_TRUE (number.anchors.has_value());
    EXPECT_EQ (*number.anchors, Anchors {});
    EXPECT_EQ (number.panel, juce::String ("9"));
    // An entry without an anchors key keeps them unset.
    EXPECT_FALSE (s.transferStaircases.at ("none").anchors.has_value());

    const auto& ladder = s.r2rLadders.at ("left");
    // "panelA|-4" is split at the bar into the referenced name and an offset of -4.
    EXPECT_EQ (ladder.anchors->left, AnchorValue (AnchorReference { "panelA", -4.0f }));
    // Sides not written stay unset.
    EXPECT_FALSE (ladder.anchors->top || ladder.anchors->right || ladder.anchors->bottom);
    EXPECT_EQ (ladder.barSpacing, 2.0f);

    // A null anchors value counts as present and holds default anchors, since comparing an
    // optional with a value needs it to hold one.
    EXPECT_EQ (s.accumulatorPatterns.at ("a").anchors, Anchors {});
    EXPECT_EQ (s.accumulatorPatterns.at ("a").pitchParameterID, juce::String ("pitch"));
}
