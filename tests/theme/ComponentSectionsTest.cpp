// Where component definitions come from and which entry wins for a name.

#include "theme/ThemeParser.h"

#include <gtest/gtest.h>

using namespace Theme;

namespace
{
    // Parses with an empty File. A failed parse is flagged, but the sections are still returned
    // for checking.
    ThemeSections parse (const juce::String& text)
    {
        ThemeSections sections;
        EXPECT_TRUE (Parsers::parseTheme ({}, text, sections)) << text;
        return sections;
    }

    /** "name:kind" for every stored definition, in map order. */
    juce::String describe (const ComponentMap& components)
    {
        juce::StringArray items;
        for (const auto& [name, definition] : components)
        {
            // Each stored key must equal the record's name. The enum value must equal the variant
            // index, so the ComponentType order must match the variant's alternative order.
            EXPECT_EQ (name, definition.name);
            EXPECT_EQ (static_cast<size_t> (definition.type), definition.definition.index());
            items.add (name + ":" + getComponentTypeName (definition.type));
        }
        return items.joinIntoString (" ");
    }
}

// The third case shows that a non-object "components", "groupBoxes" or "sliderPacks" section
// stores nothing.
TEST (ComponentSections, WhichEntriesAreStored)
{
    // In the first case, "e" falls back to its name, which parses as custom and is skipped, while
    // "button" falls back to a real kind. "c" is custom by case, and the non-objects "n" and "t"
    // are dropped. At top level, "global", "infoBars" and "fonts" are dropped despite a type,
    // while "panels" is kept.
    const struct { const char* theme; const char* stored; } cases[] {
        // "components": a missing or empty type falls back to the name; groupbox, slotContainer and custom are skipped.
        { R"({"components": {"slider": {}, "wow": {}, "m": {"type": "meter"}, "e": {"type": ""}, "button": {"type": ""},
                             "g": {"type": "groupbox"}, "s": {"type": "slotContainer"}, "c": {"type": "Slider"},
                             "i": {"type": "image"}, "n": 5, "t": "slider"}})",
          "button:button i:staticImage m:meter slider:slider" },
        // Top level: "type" must be present; reserved names never count; other sections with a type do.
        { R"({"wow": {"type": "slider"}, "empty": {"type": ""}, "untyped": {},
              "global": {"type": "slider"}, "infoBars": {"type": "slider"}, "fonts": {"type": "label"},
              "panels": {"type": "panelLink"}, "list": [ {"type": "slider"} ], "lbl": {"type": "label"}})",
          "lbl:label panels:panelLink wow:slider" },
        { R"({"components": [ {"type": "slider"} ], "groupBoxes": "x", "sliderPacks": []})", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (describe (parse (c.theme).components), c.stored) << c.theme;
}

// Sources rank top level, then "components", then "groupBoxes". Every "groupBoxes" entry is stored
// as a groupbox whatever its "type" says, and a non-object "bad" is skipped.
TEST (ComponentSections, PrecedenceOfTheThreeSources)
{
    const auto s = parse (R"({
        "wow": {"type": "button", "width": 1},
        "top": {"type": "button", "width": 2},
        "components": {"wow": {"type": "slider", "width": 3}, "slider": {"width": 4}},
        "groupBoxes": {"slider": {"type": "slider", "width": 5}, "top": {}, "gb": {"components": ["wow"]}, "bad": 1}
    })");

    EXPECT_EQ (describe (s.components), "gb:groupbox slider:groupbox top:groupbox wow:slider");
    EXPECT_EQ (std::get<SliderDefinition> (s.components.at ("wow").definition).width, 3.0f)
        << "a top-level entry never replaces one from \"components\"";
    EXPECT_EQ (std::get<GroupBoxDefinition> (s.components.at ("slider").definition).width, 5.0f)
        << "\"groupBoxes\" replaces either";
}

// Slider packs go to their own map, so "eq" can also appear in components. A non-object pack entry
// is dropped.
TEST (ComponentSections, SliderPacksHaveTheirOwnMap)
{
    const auto s = parse (R"({"sliderPacks": {"eq": {"numSliders": 8, "parameterIDs": ["a", "b"]}, "bad": [1]},
                              "components": {"eq": {"type": "slider"}}})");
    ASSERT_EQ (s.sliderPacks.size(), 1u);
    EXPECT_EQ (s.sliderPacks.at ("eq").numSliders, 8);
    EXPECT_EQ (s.sliderPacks.at ("eq").parameterIDs, (std::vector<juce::String> { "a", "b" }));
    EXPECT_EQ (s.components.count ("eq"), 1u);
}
