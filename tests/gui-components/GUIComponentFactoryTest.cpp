// The display components' factory, the type tree the editor instantiates, the z-order sort
// and the placement of components that name a panel.

#include "gui-components/GUIComponentFactory.h"
#include "gui-components/ScrollingBarGraphComponent.h"
#include "gui-components/SpectrumAnalyzerComponent.h"
#include "gui-components/VyrBackgroundComponent.h"
#include "gui-components/VyrRangeSliderComponent.h"
#include "gui-components/XYScopeComponent.h"
#include "theme/PanelManager.h"

#include <gtest/gtest.h>

using namespace GUIComponents;

namespace
{
    /** A display component of a chosen z-order and default size, to sort and place. */
    struct Probe : GUIComponentBase
    {
        // The defaults, z-order 50 and 200 by 150, are the sizes the placement tests below compute
        // with.
        Probe (int z = 50, int w = 200, int h = 150) : zOrder (z), width (w), height (h) {}
        std::string getTypeName() const override { return "Probe"; }
        int getZOrder() const override { return zOrder; }
        int getDefaultWidth() const override { return width; }
        int getDefaultHeight() const override { return height; }
        int zOrder, width, height;
    };

    std::vector<std::string> typeNames (const ComponentList& list)
    {
        std::vector<std::string> names;
        for (const auto& c : list)
            names.push_back (c->getTypeName());
        return names;
    }
}

TEST (GUIComponentFactory, CreatesTheClassOfEachExactTypeName)
{
    // Each case pairs an exact type name with a check of the class created for it.
    struct Case { const char* name; bool (*isRightClass) (GUIComponentBase*); };
    const Case cases[] = {
        { "SpectrumAnalyzer", [] (GUIComponentBase* c) { return dynamic_cast<SpectrumAnalyzerComponent*> (c) != nullptr; } },
        { "VyrBackground", [] (GUIComponentBase* c) { return dynamic_cast<VyrBackgroundComponent*> (c) != nullptr; } },
        { "ScrollingBarGraph", [] (GUIComponentBase* c) { return dynamic_cast<ScrollingBarGraphComponent*> (c) != nullptr; } },
        { "XYScope", [] (GUIComponentBase* c) { return dynamic_cast<XYScopeComponent*> (c) != nullptr; } },
        { "VyrRangeSlider", [] (GUIComponentBase* c) { return dynamic_cast<VyrRangeSliderComponent*> (c) != nullptr; } },
    };
    for (const auto& c : cases)
    {
        auto component = createComponent (c.name);
        ASSERT_NE (component, nullptr) << c.name;
        EXPECT_TRUE (c.isRightClass (component.get())) << c.name;
        EXPECT_EQ (component->getTypeName(), c.name); // the table holds both ways
        // A freshly created component names no panel.
        EXPECT_TRUE (component->panelName.isEmpty());
    }

    // Matching is exact: a different case, a trailing space, an empty name or an unknown name each
    // give nullptr.
    for (const char* unknown : { "xyscope", "XYScope ", "", "Meter" })
        EXPECT_EQ (createComponent (unknown), nullptr) << "'" << unknown << "'";
}

TEST (GUIComponentFactory, TheTreeGivesTheFiveComponentsInOrderAndTheSortKeepsIt)
{
    auto tree = buildComponentTypeTree();
    ASSERT_NE (tree, nullptr);
    EXPECT_EQ (tree->kind, ComponentTypeNode::rootKind);
    EXPECT_EQ (tree->name, "root");
    ASSERT_EQ (tree->children.size(), 5u);
    for (size_t i = 0; i < tree->children.size(); ++i)
    {
        // Children are ordered 0 to 4 by index, and each child's label is its name.
        EXPECT_EQ (tree->children[i]->order, (int) i);
        EXPECT_EQ (tree->children[i]->label, tree->children[i]->name);
    }

    ComponentList list;
    instantiateComponentTree (list, tree.get());
    const std::vector<std::string> expected { "VyrBackground", "SpectrumAnalyzer", "ScrollingBarGraph", "XYScope", "VyrRangeSlider" };
    EXPECT_EQ (typeNames (list), expected);
    // The background comes first, with z-order 0 and filling its parent.
    EXPECT_EQ (list.front()->getZOrder(), 0);
    EXPECT_TRUE (list.front()->fillsParent());

    // The list is already in z-order, so a stable sort leaves it unchanged.
    sortComponentsByOrder (list);
    EXPECT_EQ (typeNames (list), expected);
}

TEST (GUIComponentFactory, UnknownNodesAreSkippedButTheirChildrenVisited)
{
    // The root holds an unknown component node with an XYScope child, plus a root-kind node named
    // VyrBackground.
    ComponentTypeNode root (ComponentTypeNode::rootKind, "root");
    auto unknown = std::make_unique<ComponentTypeNode> (ComponentTypeNode::componentKind, "NoSuchThing");
    unknown->children.push_back (std::make_unique<ComponentTypeNode> (ComponentTypeNode::componentKind, "XYScope"));
    root.children.push_back (std::move (unknown));
    root.children.push_back (std::make_unique<ComponentTypeNode> (ComponentTypeNode::rootKind, "VyrBackground"));

    ComponentList list;
    // A null tree adds nothing.
    instantiateComponentTree (list, nullptr);
    instantiateComponentTree (list, &root);
    // Only XYScope is created. The unknown node is skipped but its child is still visited, and the
    // root-kind node is not instantiated even though its name is a known type.
    EXPECT_EQ (typeNames (list), std::vector<std::string> { "XYScope" });
}

TEST (GUIComponentFactory, SortIsStableByZOrder)
{
    ComponentList list;
    // The z-orders 50, 0, 50, -3 and 0 sit at indices 0 to 4.
    for (int z : { 50, 0, 50, -3, 0 })
        list.push_back (std::make_unique<Probe> (z));
    std::vector<GUIComponentBase*> before;
    for (auto& c : list)
        before.push_back (c.get());

    sortComponentsByOrder (list);
    // A stable ascending sort gives -3 (index 3), then 0 (indices 1 and 4), then 50 (indices 0 and
    // 2). Equal keys keep their insertion order.
    const std::vector<GUIComponentBase*> expected { before[3], before[1], before[4], before[0], before[2] };
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ (list[i].get(), expected[i]) << i;
}

TEST (GUIComponentFactory, PlacementFlowsAPanelsComponentsInRows)
{
    const juce::Rectangle<int> content (0, 56, 836, 394);
    Theme::PanelDefinition scopes;
    // The panel's y is taken from the top of the content area: 56 + -36 gives 20.
    scopes.x = 10.0f; scopes.y = -36.0f; scopes.width = 450.0f; scopes.height = 400.0f; // content area at (10, 20)
    PanelManager manager;
    manager.createPanels ({ { "scopes", scopes } });
    manager.layoutPanels (content);
    ASSERT_EQ (manager.getPanelContentArea ("scopes", content), juce::Rectangle<int> (10, 20, 450, 400));

    ComponentList list;
    for (int i = 0; i < 3; ++i)
    {
        list.push_back (std::make_unique<Probe>());
        list.back()->panelName = "scopes";
    }
    auto* moved = list.emplace_back (std::make_unique<Probe>()).get();
    moved->panelName = "scopes";
    moved->getProperties().set ("themeReparentedToCollapsiblePanel", true);
    moved->setBounds (1, 2, 3, 4);
    auto* loose = list.emplace_back (std::make_unique<Probe>()).get();
    loose->setBounds (5, 6, 7, 8);
    auto* lost = list.emplace_back (std::make_unique<Probe>()).get();
    lost->panelName = "noSuchPanel";
    lost->setBounds (9, 9, 9, 9);

    // Without a panel manager nothing is placed, so list[0] keeps its empty bounds.
    groupComponentsByPanel (list, nullptr, content);
    EXPECT_EQ (list[0]->getBounds(), juce::Rectangle<int>());

    groupComponentsByPanel (list, &manager, content);
    // Probes flow left to right with an 8 px gap. The second starts at 10 + 200 + 8 = 218. A third
    // would end at 218 + 208 + 200 = 626, past 10 + 450 = 460, so it starts a new row at 20 + 150
    // + 8 = 178.
    EXPECT_EQ (list[0]->getBounds(), juce::Rectangle<int> (10, 20, 200, 150));
    EXPECT_EQ (list[1]->getBounds(), juce::Rectangle<int> (218, 20, 200, 150));
    EXPECT_EQ (list[2]->getBounds(), juce::Rectangle<int> (10, 178, 200, 150));
    // Three components are left untouched: one flagged as moved into a collapsible panel, one
    // naming no panel and one naming an unknown panel.
    EXPECT_EQ (moved->getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_EQ (loose->getBounds(), juce::Rectangle<int> (5, 6, 7, 8));
    EXPECT_EQ (lost->getBounds(), juce::Rectangle<int> (9, 9, 9, 9));
}

TEST (GUIComponentFactory, AComponentWiderThanTheAreaTakesARowOfItsOwn)
{
    std::vector<std::unique_ptr<Probe>> owned;
    owned.push_back (std::make_unique<Probe> (50, 100, 30));
    owned.push_back (std::make_unique<Probe> (50, 500, 60));
    owned.push_back (std::make_unique<Probe> (50, 100, 30));
    std::vector<GUIComponentBase*> group { owned[0].get(), owned[1].get(), owned[2].get() };

    // The area's height of 10 limits nothing. The 500 wide probe cannot share the first row, so it
    // goes to 30 + 8 = 38. The third probe goes below it at 38 + 60 + 8 = 106.
    flowIntoArea (group, { 0, 0, 300, 10 });
    EXPECT_EQ (owned[0]->getBounds(), juce::Rectangle<int> (0, 0, 100, 30));
    EXPECT_EQ (owned[1]->getBounds(), juce::Rectangle<int> (0, 38, 500, 60)); // not clipped
    EXPECT_EQ (owned[2]->getBounds(), juce::Rectangle<int> (0, 106, 100, 30));
}

TEST (GUIComponentFactory, ADisplayComponentMovesIntoItsCollapsiblePanelKeepingItsBounds)
{
    juce::Component editor;
    editor.setSize (836, 450);
    Theme::PanelDefinition fold;
    fold.collapsible = true;
    fold.width = 300.0f;
    fold.height = 200.0f;
    PanelManager manager;
    manager.createPanels ({ { "fold", fold } });
    // The panels become children of the editor before layout, so reparenting can find them there.
    for (const auto& panel : manager.getPanels())
        editor.addAndMakeVisible (*panel);
    manager.layoutPanels ({ 0, 56, 836, 394 });

    Probe scope;
    scope.panelName = "fold";
    scope.setBounds (40, 300, 50, 20);
    // addChildComponent leaves the probe hidden; the check below shows that reparenting makes it
    // visible.
    editor.addChildComponent (scope);
    manager.reparentComponentsToPanels (editor);

    auto* panel = dynamic_cast<Theme::CollapsiblePanelComponent*> (manager.findPanel ("fold"));
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (scope.getParentComponent(), &panel->contentComponent);
    EXPECT_TRUE (scope.isVisible());
    EXPECT_TRUE ((bool) scope.getProperties()["themeReparentedToCollapsiblePanel"]);
    // The bounds are kept as they were in the editor and are not converted into the panel's
    // coordinates.
    EXPECT_EQ (scope.getBounds(), juce::Rectangle<int> (40, 300, 50, 20));
    // The editor's children are removed before createPanels replaces the panel set and before the
    // locals are destroyed.
    editor.removeAllChildren();
    manager.createPanels ({ { "other", Theme::PanelDefinition() } });
}
