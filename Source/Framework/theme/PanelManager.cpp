/*
 * Builds panel components from the theme's definitions, keeps them in zOrder order with a
 * name-to-index map, and places them on each layout pass. Plain panels take absolute bounds from
 * their definition. Collapsible ones form a bottom row or top-left columns, and each panel gets
 * lambdas that re-lay its group when asked and collapse siblings when it expands.
 * getPanelContentArea gives where controls go, using a collapsible panel's expanded size.
 * reparentComponentsToPanels then moves matching children into collapsible panels. createPanels
 * has to run first, since the other methods read panels and the index map.
 */
#include "PanelManager.h"

#include "gui-components/GUIComponentBase.h"

#include "ThemeManager.h"

#include <algorithm>
#include <cmath>

namespace
{
    // std::nearbyint follows the current rounding mode, which by default rounds halves to even:
    // 2.5 gives 2 and 3.5 gives 4.
    int roundHalfEven (float v) { return (int) std::nearbyint (v); }

    /** The height of a collapsible panel when expanded, for its content area and origin. */
    int expandedHeightOf (const Theme::PanelDefinition& d)
    {
        // An explicit panel height wins, then the header's height, then the default header height.
        // So a panel with neither height expands only to the default header height.
        if (d.height.has_value())
            return roundHalfEven (*d.height);
        if (d.hasHeader() && d.header->height.has_value())
            return roundHalfEven (*d.header->height);
        return (int) Theme::PanelDefinition::defaultHeaderHeight;
    }

    // Passing false raises the component without taking keyboard focus.
    void bringToFrontQuietly (juce::Component& c) { c.toFront (false); }
}

void PanelManager::createPanels()
{
    createPanels (Theme::ThemeManager::getInstance().panels);
}

void PanelManager::createPanels (const Theme::PanelDefinitions& definitions)
{
    if (definitions.empty())
        return;

    // Clearing destroys the previous components, so pointers taken earlier from findPanel or
    // getPanels no longer refer to live panels.
    panels.clear();
    panelIndexByName.clear();

    for (const auto& [name, definition] : definitions)
    {
        // An unset visible counts as visible; only an explicit false skips the panel.
        if (definition.visible.has_value() && ! *definition.visible)
            continue;

        if (definition.collapsible.value_or (false))
            panels.push_back (std::make_unique<Theme::CollapsiblePanelComponent> (name, definition));
        else
            panels.push_back (std::make_unique<Theme::PanelComponent> (name, definition));
    }

    // The stable sort keeps the definitions' iteration order among equal zOrders. Unset counts as
    // 25 here, whereas the bottom row and the sizing code count unset as 0.
    std::stable_sort (panels.begin(), panels.end(), [] (const auto& a, const auto& b)
                      { return a->definition.zOrder.value_or (25) < b->definition.zOrder.value_or (25); });

    // The index is built after sorting, so each name maps to its panel's final position.
    for (size_t i = 0; i < panels.size(); ++i)
        panelIndexByName[panels[i]->panelName] = i;
}

Theme::PanelComponent* PanelManager::findPanel (const juce::String& name) const
{
    const auto found = panelIndexByName.find (name);
    return found != panelIndexByName.end() ? panels[found->second].get() : nullptr;
}

void PanelManager::layoutPanels (juce::Rectangle<int> contentArea)
{
    std::vector<Theme::CollapsiblePanelComponent*> bottomGroup, topLeftGroup;

    for (auto& panel : panels)
    {
        // Collapsible panels are only grouped here; their bounds come from the group layouts
        // below.
        if (auto* collapsible = dynamic_cast<Theme::CollapsiblePanelComponent*> (panel.get()))
        {
            (collapsible->definition.isTopLeftAnchored() ? topLeftGroup : bottomGroup).push_back (collapsible);
            continue;
        }

        const auto& d = panel->definition;
        // A plain panel is placed only when x, y, width and height are all set; otherwise its
        // bounds stay as they were. Values are truncated toward zero, not rounded.
        if (d.x.has_value() && d.y.has_value() && d.width.has_value() && d.height.has_value())
            panel->setBounds (contentArea.getX() + (int) *d.x, contentArea.getY() + (int) *d.y, (int) *d.width, (int) *d.height);
    }

    if (! bottomGroup.empty())
        layoutBottomRow (bottomGroup, contentArea);

    if (! topLeftGroup.empty())
        layoutTopLeftColumns (topLeftGroup, contentArea);
}

void PanelManager::layoutBottomRow (const std::vector<Theme::CollapsiblePanelComponent*>& group, juce::Rectangle<int> contentArea)
{
    // The group is copied so it can be re-sorted, here by zOrder with unset as 0, and captured by
    // value in lambdas that outlive this call.
    auto row = group;
    std::stable_sort (row.begin(), row.end(), [] (const auto* a, const auto* b)
                      { return a->definition.zOrder.value_or (0) < b->definition.zOrder.value_or (0); });

    // The row starts 10 pixels in from the content area's left, and its baseline sits 10 pixels
    // above the bottom.
    const int left = contentArea.getX() + 10;
    const int bottom = contentArea.getBottom() - 10;

    // Panels share a baseline and grow upward and to the right as they expand.
    const auto layoutRow = [row, left, bottom]
    {
        // Each panel's current size is read on every call, so when one expands, the panels to its
        // right shift. With left 10 and widths 120 then 200, the second starts at 134.
        int x = left;
        for (auto* q : row)
        {
            const int w = q->getCurrentWidth(), h = q->getCurrentHeight();
            q->setBounds (x, bottom - h, w, h);
            x += w + 4;
        }
    };

    for (auto* panel : row)
    {
        // A layout request from any panel re-lays the whole row, not just that panel.
        panel->onLayoutRequest = [layoutRow] (Theme::CollapsiblePanelComponent&) { layoutRow(); };
        // Only expansions act, and only when collapseOthersOnExpand is set at the moment of the
        // change; collapsing never touches siblings.
        panel->onExpandedChange = [row, this] (Theme::CollapsiblePanelComponent& changing, bool expanding)
        {
            if (! expanding || ! collapseOthersOnExpand)
                return;

            for (auto* other : row)
                if (other != &changing && other->isExpanded())
                    other->setExpanded (false);
        };
    }

    // The first placement happens here; later ones come from the panels' layout requests.
    layoutRow();
}

void PanelManager::layoutTopLeftColumns (const std::vector<Theme::CollapsiblePanelComponent*>& group, juce::Rectangle<int> contentArea)
{
    // Columns are keyed by absolute x, truncated, so panels with the same x share a column and the
    // map keeps columns in ascending x.
    std::map<int, std::vector<Theme::CollapsiblePanelComponent*>> columns;
    for (auto* panel : group)
        columns[contentArea.getX() + (int) panel->definition.x.value_or (0.0f)].push_back (panel);

    for (auto& [key, column] : columns)
    {
        // Within a column, panels are ordered by truncated y; ties keep group order.
        std::stable_sort (column.begin(), column.end(), [] (const auto* a, const auto* b)
                          { return (int) a->definition.y.value_or (0.0f) < (int) b->definition.y.value_or (0.0f); });

        const int startY = contentArea.getY() + (int) column.front()->definition.y.value_or (0.0f);

        // Only the first panel's y matters: the others stack below it, 10 pixels apart. (The
        // binding is copied by an init-capture: C++17 does not capture a binding by name.)
        const auto layoutColumn = [column = column, x = key, startY]
        {
            // With startY 20 and heights 30 then 150, the panels land at y 20 and y 60.
            int y = startY;
            for (auto* q : column)
            {
                const int w = q->getCurrentWidth(), h = q->getCurrentHeight();
                q->setBounds (x, y, w, h);
                y += h + 10;
            }
        };

        for (auto* panel : column)
        {
            panel->onLayoutRequest = [layoutColumn] (Theme::CollapsiblePanelComponent&) { layoutColumn(); };
            // Unlike the bottom row, the collapse sweep covers the whole top-left group across
            // every column. The expanding panel is raised even when collapsing others is turned
            // off.
            panel->onExpandedChange = [group, this] (Theme::CollapsiblePanelComponent& changing, bool expanding)
            {
                if (! expanding)
                    return;

                if (collapseOthersOnExpand)
                    for (auto* other : group)
                        if (other != &changing && other->isExpanded())
                            other->setExpanded (false);

                bringToFrontQuietly (changing);
            };
        }

        layoutColumn();

        // Panels that are already expanded are raised after placement, so one that overlaps the
        // panel stacked below it draws on top.
        for (auto* panel : column)
            if (panel->isExpanded())
                bringToFrontQuietly (*panel);
    }
}

std::optional<juce::Rectangle<int>> PanelManager::getPanelContentArea (const juce::String& panelName,
                                                                      juce::Rectangle<int> contentArea) const
{
    const auto* panel = findPanel (panelName);
    if (panel == nullptr)
        return std::nullopt;

    const auto& d = panel->definition;

    if (const auto* collapsible = dynamic_cast<const Theme::CollapsiblePanelComponent*> (panel))
    {
        // The content area of the expanded panel, whatever its state now.
        int w = d.width.has_value() ? roundHalfEven (*d.width) : collapsible->getCollapsedWidth();
        // The width comes from the rounded explicit width, else the collapsed width. The height is
        // always the expanded height. x is the current position, so the result depends on
        // layoutPanels having placed the panel.
        int h = expandedHeightOf (d);
        int x = panel->getX();
        // A bottom-anchored panel grows upward, so its expanded top is its current bottom minus
        // the expanded height: bottom 590 and height 200 give 390.
        int y = d.isTopLeftAnchored() ? panel->getY() : panel->getBottom() - h;

        if (d.hasHeader())
        {
            // The header trim is clamped to the height, so h never goes negative.
            const int k = std::min (h, d.drawnHeaderHeight());
            y += k;
            h -= k;
        }

        // Padding insets every side, and width and height clamp at zero: padding 10 on a 15-wide
        // area gives width 0.
        if (d.padding.has_value())
        {
            const int p = (int) *d.padding;
            x += p;
            y += p;
            w = std::max (0, w - 2 * p);
            h = std::max (0, h - 2 * p);
        }

        return juce::Rectangle<int> (x, y, w, h);
    }

    // A plain panel without full geometry has no content area, in line with layoutPanels never
    // placing it.
    if (! (d.x.has_value() && d.y.has_value() && d.width.has_value() && d.height.has_value()))
        return std::nullopt;

    const auto local = panel->getLocalBounds();
    // The panel's own look-and-feel computes the area when it has one. The local result is offset
    // by the definition's x and y, not by the component's current position.
    const auto reduced = panel->lookAndFeel != nullptr ? panel->lookAndFeel->getContentArea (local, d)
                                                       : Theme::reducePanelToContentArea (local, d);
    return reduced.translated ((int) *d.x + contentArea.getX(), (int) *d.y + contentArea.getY());
}

void PanelManager::reparentComponentsToPanels (juce::Component& editorContent)
{
    // Only collapsible panels take children; controls of plain panels stay where they are.
    std::map<juce::String, Theme::CollapsiblePanelComponent*> collapsibles;
    for (auto& panel : panels)
        if (auto* collapsible = dynamic_cast<Theme::CollapsiblePanelComponent*> (panel.get()))
            collapsibles[collapsible->panelName] = collapsible;

    if (collapsibles.empty())
        return;

    const auto children = editorContent.getChildren(); // a snapshot: moving changes the list

    for (auto* child : children)
    {
        if (child == nullptr)
            continue;

        // The themePanel property takes precedence over a display component's panelName.
        const auto* property = child->getProperties().getVarPointer ("themePanel");
        auto* display = dynamic_cast<GUIComponents::GUIComponentBase*> (child);
        const auto name = property != nullptr ? property->toString()
                        : display != nullptr  ? display->panelName
                                              : juce::String();
        if (name.isEmpty())
            continue;

        const auto found = collapsibles.find (name);
        if (found == collapsibles.end())
            continue;

        auto* panel = found->second;
        if (child->getParentComponent() == &panel->contentComponent)
            continue;

        if (display != nullptr)
        {
            // Display components keep their bounds and take the panel's style afresh.
            display->setVisible (true);
            panel->contentComponent.addChildComponent (display);
            display->getProperties().set ("themeReparentedToCollapsiblePanel", true);
            display->applyTheme();
            continue;
        }

        // Keep the control where it is on the canvas once the panel is expanded: the content
        // component sits one pixel inside the panel.
        const auto& d = panel->definition;
        // The origin is the panel's expanded top-left, worked out as in getPanelContentArea, so a
        // bottom-anchored panel uses its bottom minus its expanded height.
        const juce::Point<int> origin (panel->getX(), d.isTopLeftAnchored() ? panel->getY()
                                                                             : panel->getBottom() - expandedHeightOf (d));
        const auto b = child->getBounds();
        child->setVisible (true);
        panel->contentComponent.addChildComponent (child);
        // Canvas coordinates become content-component coordinates: a control at (200, 450) in a
        // panel whose expanded origin is (10, 390) lands at (189, 59).
        child->setBounds (b.getX() - origin.x - 1, b.getY() - origin.y - 1, b.getWidth(), b.getHeight());
        child->getProperties().set ("themeReparentedToCollapsiblePanel", true);
    }
}
