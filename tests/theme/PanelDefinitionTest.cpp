// The "panels" section and the automatic sizing and flow of panels the theme leaves open.

#include "theme/CanvasBounds.h"
#include "theme/PanelParsers.h"
#include "theme/PanelSizing.h"
#include "theme/ThemeParser.h"

#include <gtest/gtest.h>

#include <limits>

using Theme::PanelDefinition;
using Theme::PanelDefinitions;

namespace
{
    // Feeds the parsed JSON straight to parsePanels, starting from an empty map, so the result
    // holds only what the text defines.
    PanelDefinitions parse (const juce::String& json)
    {
        PanelDefinitions panels;
        Theme::Parsers::parsePanels (juce::JSON::parse (json), panels);
        return panels;
    }

    // Sets only width and height. Every other field stays unset, so sizing and flow decide the
    // position.
    PanelDefinition sized (std::optional<float> w, std::optional<float> h)
    {
        PanelDefinition d;
        d.width = w;
        d.height = h;
        return d;
    }
}

TEST (PanelDefinitions, ReadsEveryKeyAndSkipsEntriesThatAreNotObjects)
{
    const auto panels = parse (R"({
        "main": { "x": 12.5, "y": 4, "width": 300, "height": 200, "lookAndFeel": "Glassy",
                  "header": { "text": "Tone", "height": 24 }, "padding": 8, "columns": 2, "spacing": 6,
                  "zOrder": 3, "visible": true, "collapsible": true, "collapseAnchor": "topLeft",
                  "collapsedWidth": 90, "dividerX": 150, "glass": true, "glassDownsample": 2,
                  "glassBlurRadius": 9.5, "glassTint": "#80000000", "glassUpdateHz": 30 },
        "number": 5,
        "text": "panel",
        "plainHeader": { "header": "Title" },
        "numericTitle": { "header": { "text": 7 } }
    })");

    // Of the five entries only the three objects survive; "number" and "text" are skipped.
    ASSERT_EQ (panels.size(), 3u);
    const auto& m = panels.at ("main");
    EXPECT_EQ (m.x, 12.5f);
    EXPECT_EQ (m.y, 4.0f);
    EXPECT_EQ (m.width, 300.0f);
    EXPECT_EQ (m.height, 200.0f);
    EXPECT_EQ (m.lookAndFeel, juce::String ("Glassy"));
    ASSERT_TRUE (m.header.has_value());
    EXPECT_EQ (m.header->text, juce::String ("Tone"));
    EXPECT_EQ (m.header->height, 24.0f);
    EXPECT_EQ (m.padding, 8.0f);
    EXPECT_EQ (m.columns, 2);
    EXPECT_EQ (m.spacing, 6);
    EXPECT_EQ (m.zOrder, 3);
    EXPECT_EQ (m.visible, true);
    EXPECT_EQ (m.collapsible, true);
    EXPECT_TRUE (m.isTopLeftAnchored());
    EXPECT_EQ (m.collapsedWidth, 90.0f);
    EXPECT_EQ (m.dividerX, 150.0f);
    EXPECT_EQ (m.glass, true);
    EXPECT_EQ (m.glassDownsample, 2);
    EXPECT_EQ (m.glassBlurRadius, 9.5f);
    ASSERT_TRUE (m.glassTint.has_value());
    // Eight hex digits carry the alpha, so the tint keeps 0x80.
    EXPECT_EQ (m.glassTint->getLiteral()->getARGB(), 0x80000000u);
    EXPECT_EQ (m.glassUpdateHz, 30.0f);

    EXPECT_FALSE (panels.at ("plainHeader").hasHeader()); // a header must be an object
    // A numeric header text is turned into its string form, and keys the entry lacks stay unset.
    EXPECT_EQ (panels.at ("numericTitle").header->text, juce::String ("7"));
    EXPECT_FALSE (panels.at ("numericTitle").x.has_value());

    // A top-level array holds no named entries, so nothing is read.
    EXPECT_TRUE (parse ("[1, 2]").empty());
}

TEST (PanelDefinitions, TheThemeDocumentReadsItsPanelsSection)
{
    Theme::ThemeSections sections;
    // parseTheme hands the "panels" object to the same panel reader, so sections.panels gets its
    // entry.
    ASSERT_TRUE (Theme::Parsers::parseTheme ({}, R"({ "panels": { "a": { "width": 10 } } })", sections));
    ASSERT_EQ (sections.panels.size(), 1u);
    EXPECT_EQ (sections.panels.at ("a").width, 10.0f);
}

// Missing sizes come from a grid of equal cells, each as large as the largest control on each
// axis. Width is columns x cell + (columns - 1) x 20 + 2 x padding, with 3 columns and padding 10
// by default. Rows are ceil(controls / columns), and height follows the same rule. Example: five
// 80 x 100 controls in 2 columns with padding 4 give 2 x 80 + 20 + 8 = 188 by 3 x 100 + 40 + 8 =
// 348.
TEST (PanelSizing, FillsOnlyTheMissingSizesFromTheControlGrid)
{
    const std::vector<juce::Point<float>> three (3, { 80.0f, 100.0f });
    const std::vector<juce::Point<float>> five (5, { 80.0f, 100.0f });

    struct Case
    {
        const char* what;
        PanelDefinition panel;
        std::vector<juce::Point<float>> controls;
        float width, height;
    };

    auto withColumns = [] (std::optional<int> columns, std::optional<float> padding)
    {
        PanelDefinition d;
        d.columns = columns;
        d.padding = padding;
        return d;
    };
    auto withHeader = [] (std::optional<juce::String> text, std::optional<float> height)
    {
        PanelDefinition d;
        d.header = Theme::PanelHeaderDefinition { text, height };
        return d;
    };

    // With no controls the size is 100 x 50. Header text adds its height (30 unless given) to the
    // computed height; an empty text adds nothing. Results are kept between zero and
    // maxCanvasSide: 100000 columns give a width past the bound, and an extreme negative padding
    // drives both sizes to zero.
    const Case cases[] = {
        { "both sizes given", sized (321.0f, 123.0f), five, 321.0f, 123.0f },
        { "no controls", {}, {}, 100.0f, 50.0f },
        { "three controls, 3 columns", {}, three, 3 * 80 + 2 * 20 + 20, 100 + 20 },
        { "one control still takes 3 columns", {}, { { 50.0f, 40.0f } }, 3 * 50 + 40 + 20, 40 + 20 },
        { "five in 2 columns, padding 4", withColumns (2, 4.0f), five, 188.0f, 348.0f },
        { "columns 0 counts as 1", withColumns (0, {}), three, 80 + 20, 300 + 40 + 20 },
        { "negative columns count as 1", withColumns (-4, {}), three, 80 + 20, 300 + 40 + 20 },
        { "mixed sizes use the largest", {}, { { 80.0f, 100.0f }, { 120.0f, 30.0f } }, 3 * 120 + 40 + 20, 120 },
        { "header text adds 30", withHeader ("Tone", {}), three, 300, 120 + 30 },
        { "header height wins", withHeader ("Tone", 24.0f), three, 300, 120 + 24 },
        { "empty header adds nothing", withHeader (juce::String(), {}), three, 300, 120 },
        { "only the width missing", sized ({}, 77.0f), three, 300, 77 },
        // Beyond what any screen shows at the largest zoom: kept to the canvas bounds.
        { "sizes given past the bounds", sized (100000.0f, 1e30f), {}, (float) Theme::maxCanvasSide, (float) Theme::maxCanvasSide },
        { "100000 columns", withColumns (100000, {}), three, (float) Theme::maxCanvasSide, 120 },
        { "the most columns, padding -3.4e38", withColumns (std::numeric_limits<int>::max(), -3.4e38f), three, 0, 0 },
    };

    for (const auto& c : cases)
    {
        PanelDefinitions panels { { "p", c.panel } };
        // The second argument maps each panel name to its controls' sizes; an empty flow argument
        // is passed.
        Theme::computePanelSizes (panels, { { "p", c.controls } }, {});
        EXPECT_EQ (panels.at ("p").width, c.width) << c.what;
        EXPECT_EQ (panels.at ("p").height, c.height) << c.what;
    }
}

// Given positions and insets are clamped to plus or minus maxCanvasSide, keeping their sign, and
// so is the header height. The far panel has no controls and no width, so it gets the 100-wide
// default.
TEST (PanelSizing, KeepsPositionsAndInsetsWithinTheCanvasBounds)
{
    PanelDefinition far;
    far.x = 1e30f;
    far.y = -1e30f;
    far.padding = 3.4e38f;
    far.collapsedWidth = 1e30f;
    far.dividerX = -1e30f;
    far.header = Theme::PanelHeaderDefinition { juce::String ("Far"), 1e30f };
    PanelDefinition flowed = sized (10.0f, 10.0f);

    PanelDefinitions panels { { "far", far }, { "flowed", flowed } };
    Theme::PanelFlow flow;
    // Even this gap does not move the first flowed panel, which starts at the flow's origin.
    flow.gap = 3.4e38f; // a theme's "panelSpacing"
    Theme::computePanelSizes (panels, {}, flow);

    const float bound = (float) Theme::maxCanvasSide;
    const auto& p = panels.at ("far");
    EXPECT_EQ (p.x, bound);
    EXPECT_EQ (p.y, -bound);
    EXPECT_EQ (p.padding, bound);
    EXPECT_EQ (p.collapsedWidth, bound);
    EXPECT_EQ (p.dividerX, -bound);
    EXPECT_EQ (p.header->height, bound);
    EXPECT_EQ (p.width, 100.0f);
    EXPECT_EQ (panels.at ("flowed").x, 0.0f);
    EXPECT_EQ (panels.at ("flowed").y, 0.0f);
}

// Panels lacking x or y are laid out in columns in zOrder order. Each goes below the previous one,
// a gap apart, unless that would pass the height limit; then a new column starts to the right of
// the current column's panels plus the gap.
TEST (PanelSizing, FlowsUnplacedPanelsDownColumnsByZOrder)
{
    auto panel = [] (float h, std::optional<int> z)
    {
        // Width is 100 + h, so each panel's width differs from its height and the column offsets
        // show which one was used.
        auto d = sized (100.0f + h, h);
        d.zOrder = z;
        return d;
    };

    // Default flow: from (0, 0), 15 apart, wrapping at 600 (not at the 450-pixel canvas).
    PanelDefinitions panels { { "a", panel (250, 2) }, { "b", panel (250, 1) }, { "c", panel (250, 3) },
                              { "d", panel (400, {}) } };
    // A panel with only x given is not flowed, and its y stays unset.
    auto onlyX = sized (10.0f, 10.0f);
    onlyX.x = 5.0f;
    panels["fixed"] = onlyX;

    Theme::ThemeGlobal global;
    // With canvasHeight and edgePadding unset, the flow starts at (0, 0), uses a gap of 15 and
    // wraps at 600.
    global.canvasHeight.reset();
    global.edgePadding.reset();
    Theme::computePanelSizes (panels, {}, Theme::PanelFlow::fromGlobal (global));

    // Order by zOrder (unset = 0): d, b, a, c.
    EXPECT_EQ (juce::Point<float> (*panels["d"].x, *panels["d"].y), juce::Point<float> (0, 0));
    // d fills the first column, so b opens a second column at d's width 500 + 15.
    EXPECT_EQ (juce::Point<float> (*panels["b"].x, *panels["b"].y), juce::Point<float> (515, 0));   // 400 + 15 + 250 > 600
    // a fits under b: 250 + 15 = 265, and 265 + 250 = 515 stays within 600.
    EXPECT_EQ (juce::Point<float> (*panels["a"].x, *panels["a"].y), juce::Point<float> (515, 265));
    // Below a, c would end at 780, so a third column opens.
    EXPECT_EQ (juce::Point<float> (*panels["c"].x, *panels["c"].y), juce::Point<float> (880, 0));   // 515 + 350 + 15
    EXPECT_EQ (panels["fixed"].x, 5.0f);
    EXPECT_FALSE (panels["fixed"].y.has_value());

    // The theme's margin, gap and canvas height; a first panel taller than the limit still goes first.
    PanelDefinitions tall { { "a", panel (500, 1) }, { "b", panel (100, 2) } };
    // edgePadding becomes the start point on both axes, panelSpacing the gap and canvasHeight the
    // wrap limit.
    global.edgePadding = 10;
    global.panelSpacing = 5.0f;
    global.canvasHeight = 300;
    Theme::computePanelSizes (tall, {}, Theme::PanelFlow::fromGlobal (global));
    // a is 500 high, past the 300 limit, but a column's first panel is always placed.
    EXPECT_EQ (juce::Point<float> (*tall["a"].x, *tall["a"].y), juce::Point<float> (10, 10));
    // b cannot fit below a, so its column starts at 10 + a's width 600 + gap 5.
    EXPECT_EQ (juce::Point<float> (*tall["b"].x, *tall["b"].y), juce::Point<float> (10 + 600 + 5, 10));
}

// Only components that name a panel are collected, and of the kinds shown the combo box is left
// out.
TEST (PanelSizing, CountsTheControlKindsThatNameAPanel)
{
    // Read through the theme document, so the component kinds are the parser's own.
    Theme::ThemeSections sections;
    ASSERT_TRUE (Theme::Parsers::parseTheme ({}, R"({
        "components": {
            "gain":   { "type": "slider", "panel": "p", "width": 120, "height": 0 },
            "bypass": { "type": "button", "panel": "p" },
            "title":  { "type": "label", "panel": "p", "width": -5, "height": 30 },
            "vu":     { "type": "meter", "panel": "p", "width": 40, "height": 200 },
            "logo":   { "type": "staticImage", "panel": "p", "width": 10, "height": 10 },
            "mode":   { "type": "combobox", "panel": "p", "width": 900, "height": 900 },
            "free":   { "type": "slider", "width": 900 }
        },
        "panels": { "p": { "columns": 5, "padding": 0 } }
    })", sections));

    // "free" names no panel, so only p appears.
    const auto controls = Theme::collectPanelControlSizes (sections.components);
    ASSERT_EQ (controls.size(), 1u);
    EXPECT_EQ (controls.at ("p").size(), 5u); // the combo box never counts

    // The global section stands in for the flow argument. Cells are the largest width (120, the
    // slider) by the largest height (200, the meter). The zero and negative sizes of the other
    // controls do not shrink them, and padding 0 adds nothing.
    Theme::computePanelSizes (sections.panels, sections.components, sections.global);
    // Five cells of the largest control (120 wide, 200 high) in one row, 20 apart.
    EXPECT_EQ (sections.panels.at ("p").width, 5 * 120 + 4 * 20);
    EXPECT_EQ (sections.panels.at ("p").height, 200.0f);
}
