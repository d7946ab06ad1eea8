/*
 * Fills in missing panel geometry before the panels are built. collectPanelControlSizes gathers
 * the sizes of the controls assigned to each panel. computePanelSizes then gives each panel
 * lacking a width or height a grid size derived from those controls, and clamps all geometry to
 * the canvas limits. It flows panels with neither x nor y down the canvas in columns, starting a
 * new column when the next panel would pass the canvas height. The ThemeGlobal overload derives
 * the margin, gap and limit from the global settings and gathers the control sizes itself.
 */
#include "PanelSizing.h"

#include "CanvasBounds.h"

#include <algorithm>
#include <type_traits>
#include <variant>
#include <cmath>

namespace Theme
{
    namespace
    {
        constexpr float cellGap = 20.0f;
        constexpr int defaultColumns = 3;
        constexpr float defaultPadding = 10.0f;

        void fillMissingSize (PanelDefinition& panel, const std::vector<juce::Point<float>>* controls)
        {
            // When only one size is set, that one is kept and only the missing one is filled
            // below.
            if (panel.width.has_value() && panel.height.has_value())
                return;

            // A panel with no controls falls back to 100 by 50.
            float width = 100.0f, height = 50.0f;

            if (controls != nullptr && ! controls->empty())
            {
                float maxW = 0.0f, maxH = 0.0f;
                for (const auto& size : *controls)
                {
                    maxW = std::max (maxW, size.x);
                    maxH = std::max (maxH, size.y);
                }

                // A columns value below 1 counts as 1, and unset counts as 3.
                const int columns = panel.columns.has_value() ? std::max (1, *panel.columns) : defaultColumns;
                const float rows = std::ceil ((float) controls->size() / (float) columns);
                const float padding = panel.padding.value_or (defaultPadding);

                float headerHeight = 0.0f;
                // A header adds its explicit height, or the default height when it has non-empty
                // text; a header with neither adds nothing.
                if (panel.hasHeader())
                {
                    if (panel.header->height.has_value())
                        headerHeight = *panel.header->height;
                    else if (panel.header->text.has_value() && panel.header->text->isNotEmpty())
                        headerHeight = PanelDefinition::defaultHeaderHeight;
                }

                // Four controls of at most 80 by 100, three columns, padding 10 and a 30-high
                // header give width 2*20 + 3*80 + 20 = 300. There are ceil(4/3) = 2 rows, so
                // height is 200 + 20 + 20 + 30 = 270.
                width = (float) (columns - 1) * cellGap + (float) columns * maxW + 2.0f * padding;
                height = rows * maxH + (rows - 1.0f) * cellGap + 2.0f * padding + headerHeight;
            }

            if (! panel.width.has_value())
                panel.width = width;
            if (! panel.height.has_value())
                panel.height = height;
        }
    }

    PanelControlSizes collectPanelControlSizes (const ComponentMap& components)
    {
        PanelControlSizes sizes;

        for (const auto& [name, component] : components)
        {
            std::visit ([&sizes] (const auto& record)
            {
                using Record = std::decay_t<decltype (record)>;
                // Only sliders, buttons, labels, meters and static images count toward panel
                // sizes; other component kinds are ignored.
                if constexpr (std::is_same_v<Record, SliderDefinition> || std::is_same_v<Record, ButtonDefinition>
                              || std::is_same_v<Record, LabelDefinition> || std::is_same_v<Record, MeterDefinition>
                              || std::is_same_v<Record, StaticImageDefinition>)
                {
                    const auto panel = record.panel.value_or (juce::String());
                    if (panel.isEmpty())
                        return;

                    // A missing or non-positive size falls back to 80 wide or 100 high.
                    const float w = record.width.has_value() && *record.width > 0.0f ? *record.width : 80.0f;
                    const float h = record.height.has_value() && *record.height > 0.0f ? *record.height : 100.0f;
                    sizes[panel].push_back ({ w, h });
                }
            }, component.definition);
        }

        return sizes;
    }

    void boundPanelGeometry (PanelDefinition& panel)
    {
        // Each set value is replaced by the limit function's result; unset ones stay unset.
        const auto bound = [] (std::optional<float>& value, float (*limit) (float))
        {
            if (value.has_value())
                value = limit (*value);
        };
        // The cast names the float-to-float form of boundedCanvasSize, so it converts to the plain
        // function pointer the lambda takes.
        const auto size = static_cast<float (*) (float)> (&boundedCanvasSize);
        bound (panel.x, &boundedCanvasOffset);
        bound (panel.y, &boundedCanvasOffset);
        bound (panel.width, size);
        bound (panel.height, size);
        bound (panel.padding, &boundedCanvasOffset);
        bound (panel.collapsedWidth, size);
        bound (panel.dividerX, &boundedCanvasOffset);
        if (panel.header.has_value())
            bound (panel.header->height, &boundedCanvasOffset);
    }

    PanelFlow PanelFlow::fromGlobal (const ThemeGlobal& global)
    {
        PanelFlow flow;
        // The defaults are no margin, a 15-pixel gap and a 600-pixel canvas height.
        flow.margin = (float) global.edgePadding.value_or (0);
        flow.gap = global.panelSpacing.value_or (15.0f);
        flow.limit = (float) global.canvasHeight.value_or (600);
        return flow;
    }

    void computePanelSizes (PanelDefinitions& panels, const PanelControlSizes& controls, const PanelFlow& flow)
    {
        if (panels.empty())
            return;

        for (auto& [name, panel] : panels)
        {
            const auto found = controls.find (name);
            fillMissingSize (panel, found != controls.end() ? &found->second : nullptr);
            // Sizes are filled before bounding, so derived sizes are clamped too.
            boundPanelGeometry (panel);
        }

        std::vector<PanelDefinition*> unplaced;
        // Only panels with neither x nor y are flowed; a panel with just one of them keeps the
        // other unset.
        for (auto& [name, panel] : panels)
            if (! panel.x.has_value() && ! panel.y.has_value())
                unplaced.push_back (&panel);

        // Unset zOrder counts as 0 here; ties keep the map's iteration order.
        std::stable_sort (unplaced.begin(), unplaced.end(), [] (const PanelDefinition* a, const PanelDefinition* b)
                   { return a->zOrder.value_or (0) < b->zOrder.value_or (0); });

        float columnX = flow.margin, cursorY = flow.margin, columnWidth = 0.0f;

        for (auto* panel : unplaced)
        {
            // Both sizes are set by now, since fillMissingSize filled any that were missing.
            const float w = *panel->width, h = *panel->height;

            // Wrapping is skipped at a column's top, so a panel taller than the canvas still gets
            // a column of its own. With margin 10, gap 15, limit 600 and two panels 300 high, the
            // second would start at 325 and end at 625 > 590, so it moves to a new column.
            if (cursorY + h > flow.limit - flow.margin && cursorY > flow.margin)
            {
                columnX += columnWidth + flow.gap;
                cursorY = flow.margin;
                columnWidth = 0.0f;
            }

            panel->x = columnX;
            panel->y = cursorY;
            // Bounding again keeps the flowed x and y within the canvas limits.
            boundPanelGeometry (*panel);
            cursorY += h + flow.gap;
            columnWidth = std::max (columnWidth, w);
        }
    }
}

namespace Theme
{
    void computePanelSizes (PanelDefinitions& panels, const ComponentMap& components, const ThemeGlobal& global)
    {
        // The empty check avoids gathering control sizes when there is nothing to size.
        if (! panels.empty())
            computePanelSizes (panels, collectPanelControlSizes (components), PanelFlow::fromGlobal (global));
    }
}
