/*
 * Creates the editor's display components from a fixed list of type names and places those that
 * belong to a theme panel. buildComponentTypeTree makes a root node with one child per type,
 * instantiateComponentTree walks that tree depth first and turns each known name into a component
 * through createComponent, and sortComponentsByOrder orders the result by z-order.
 * groupComponentsByPanel then gathers components by panel name and hands each group to
 * flowIntoArea, which places them inside the content area the PanelManager reports for that panel.
 */
#include "GUIComponentFactory.h"

#include "ScrollingBarGraphComponent.h"
#include "SpectrumAnalyzerComponent.h"
#include "VyrBackgroundComponent.h"
#include "VyrRangeSliderComponent.h"
#include "XYScopeComponent.h"
#include "theme/PanelManager.h"

#include <algorithm>
#include <map>

namespace GUIComponents
{
    ComponentTypeNode::ComponentTypeNode (int kindToUse, std::string nameToUse, std::string labelToUse, int orderToUse)
        : kind (kindToUse), name (std::move (nameToUse)), label (std::move (labelToUse)), order (orderToUse)
    {
        // An empty label falls back to the name, so the nodes buildComponentTypeTree creates with
        // "" labels end up labelled with their type names.
        if (label.empty())
            label = name;
    }

    std::unique_ptr<GUIComponentBase> createComponent (const std::string& typeName)
    {
        // Names must match buildComponentTypeTree's list exactly; a name listed there without a
        // branch here gets null, and instantiateComponentTree drops it without notice.
        if (typeName == "SpectrumAnalyzer")  return std::make_unique<SpectrumAnalyzerComponent>();
        if (typeName == "VyrBackground")     return std::make_unique<VyrBackgroundComponent>();
        if (typeName == "ScrollingBarGraph") return std::make_unique<ScrollingBarGraphComponent>();
        if (typeName == "XYScope")           return std::make_unique<XYScopeComponent>();
        if (typeName == "VyrRangeSlider")    return std::make_unique<VyrRangeSliderComponent>();
        return nullptr;
    }

    std::unique_ptr<ComponentTypeNode> buildComponentTypeTree()
    {
        auto root = std::make_unique<ComponentTypeNode> (ComponentTypeNode::rootKind, "root");
        const char* types[] = { "VyrBackground", "SpectrumAnalyzer", "ScrollingBarGraph", "XYScope", "VyrRangeSlider" };
        int order = 0;
        // order counts up from 0, so the five children get orders 0 to 4 in list order; the root
        // keeps the default 0.
        for (const char* type : types)
            root->children.push_back (std::make_unique<ComponentTypeNode> (ComponentTypeNode::componentKind, type, "", order++));
        return root;
    }

    void instantiateComponentTree (ComponentList& components, const ComponentTypeNode* node)
    {
        if (node == nullptr)
            return;
        // Only component nodes produce a component; the root yields nothing but is still descended
        // into.
        if (node->kind == ComponentTypeNode::componentKind)
            if (auto component = createComponent (node->name))
                components.push_back (std::move (component));
        for (const auto& child : node->children)
            instantiateComponentTree (components, child.get());
    }

    void sortComponentsByOrder (ComponentList& components)
    {
        // stable_sort keeps creation order among equal z-orders, so components that keep the base
        // default of 50 stay in the tree's order.
        std::stable_sort (components.begin(), components.end(),
                          [] (const auto& a, const auto& b) { return a->getZOrder() < b->getZOrder(); });
    }

    void flowIntoArea (const std::vector<GUIComponentBase*>& group, juce::Rectangle<int> area)
    {
        constexpr int gap = 8;
        int cursorX = area.getX(), cursorY = area.getY(), rowHeight = 0;
        for (auto* component : group)
        {
            const int w = component->getDefaultWidth(), h = component->getDefaultHeight();
            // Example: an area from x 0, 400 wide, with 200-wide components: the first goes at 0
            // and the cursor moves to 208; the second would end at 408, past 400, so it wraps to a
            // new row 8 pixels below the tallest component of the first row. A component wider
            // than the area is still placed when it starts a row.
            if (cursorX + w > area.getRight() && cursorX != area.getX())
            {
                cursorX = area.getX();
                cursorY += rowHeight + gap;
                rowHeight = 0;
            }
            component->setBounds (cursorX, cursorY, w, h);
            cursorX += w + gap;
            rowHeight = juce::jmax (rowHeight, h);
        }
    }

    void groupComponentsByPanel (const ComponentList& components, const PanelManager* panelManager,
                                 juce::Rectangle<int> contentArea)
    {
        if (panelManager == nullptr)
            return;

        // The map keeps one group per panel name, in sorted name order; each group keeps the
        // components' list order.
        std::map<juce::String, std::vector<GUIComponentBase*>> groups;
        for (const auto& component : components)
        {
            if (component == nullptr || component->panelName.isEmpty()
                || (bool) component->getProperties()["themeReparentedToCollapsiblePanel"])
                continue;
            groups[component->panelName].push_back (component.get());
        }

        // A panel the PanelManager reports no content area for leaves its components' bounds
        // untouched.
        for (const auto& [panel, group] : groups)
            if (const auto area = panelManager->getPanelContentArea (panel, contentArea))
                flowIntoArea (group, *area);
    }
}
