#pragma once

#include "GUIComponentBase.h"

#include <memory>
#include <string>
#include <vector>

class PanelManager;

namespace GUIComponents
{
    using ComponentList = std::vector<std::unique_ptr<GUIComponentBase>>;

    /** A node of the list of display components the editor creates: the root (kind 1) and
        the component types to instantiate (kind 3), in order. */
    struct ComponentTypeNode
    {
        static constexpr int rootKind = 1;
        static constexpr int componentKind = 3;

        ComponentTypeNode (int kindToUse, std::string nameToUse, std::string labelToUse = {}, int orderToUse = 0);

        int kind;
        std::string name;
        std::string label;
        std::vector<std::unique_ptr<ComponentTypeNode>> children;
        int order;
    };

    /** A new, unbound and unthemed component of the class with that type name (exact match),
        or null for any other name. */
    std::unique_ptr<GUIComponentBase> createComponent (const std::string& typeName);

    /** What the editor creates: the background, then the analyser, the bar graph, the XY scope
        and the range slider. */
    std::unique_ptr<ComponentTypeNode> buildComponentTypeTree();

    /** Appends the components the subtree describes, visiting it depth first; names the
        factory does not know are skipped. */
    void instantiateComponentTree (ComponentList& components, const ComponentTypeNode* node);

    /** Ascending z-order; equal z-orders keep their order. */
    void sortComponentsByOrder (ComponentList& components);

    /** Flows the components that name a panel (and were not moved into a collapsible one)
        through that panel's content area in rows, at their default sizes. */
    void groupComponentsByPanel (const ComponentList& components, const PanelManager* panelManager,
                                 juce::Rectangle<int> contentArea);

    /** The flow of one panel's components: rows from the area's top-left corner, 8 pixels
        apart; a component that does not fit starts a new row unless it is first in its row. */
    void flowIntoArea (const std::vector<GUIComponentBase*>& group, juce::Rectangle<int> area);
}
