// The panel manager: creation order, the bottom row and top-left columns of collapsible
// panels, content areas, and moving controls into collapsible panels.

#include "theme/PanelManager.h"

#include <gtest/gtest.h>

using namespace Theme;

namespace
{
    // Panel coordinates are relative to this area. Its top of 56 is added to every y, and its
    // bottom edge at 450 is where the bottom row of collapsible panels sits.
    const juce::Rectangle<int> contentArea (0, 56, 836, 394);

    // Gives a panel its full position and size, so layout uses it as written apart from truncation
    // to whole pixels.
    PanelDefinition plain (float x, float y, float w, float h)
    {
        PanelDefinition d;
        d.x = x; d.y = y; d.width = w; d.height = h;
        return d;
    }

    // These panels expand to 300 x 200; collapsed they are collapsedWidth wide and 30 high, as the
    // layouts below show. With no anchor they join the bottom row, and "topLeft" puts them into
    // columns.
    PanelDefinition collapsible (std::optional<int> zOrder, float collapsedWidth, std::optional<juce::String> anchor = {})
    {
        PanelDefinition d;
        d.collapsible = true;
        d.zOrder = zOrder;
        d.collapsedWidth = collapsedWidth;
        d.width = 300.0f;
        d.height = 200.0f;
        d.collapseAnchor = anchor;
        return d;
    }

    // Dereferences without a check, so the named panel must exist and be collapsible.
    CollapsiblePanelComponent& collapsibleNamed (PanelManager& manager, const juce::String& name)
    {
        return *dynamic_cast<CollapsiblePanelComponent*> (manager.findPanel (name));
    }

    // Drives the animation by hand, with no timer. The 20-tick cap stops a panel that never
    // settles from hanging the test.
    void finish (CollapsiblePanelComponent& panel)
    {
        for (int tick = 0; tick < 20 && panel.isAnimating(); ++tick)
            panel.advanceAnimation();
    }

    juce::StringArray namesInOrder (const PanelManager& manager)
    {
        juce::StringArray names;
        for (const auto& panel : manager.getPanels())
            names.add (panel->panelName);
        return names;
    }
}

// Panels are created in ascending zOrder, with an unset zOrder sorting as 25: a (5), b (25), fold
// (26), c (30). Panels with visible set to false are not created.
TEST (PanelManager, CreatesVisiblePanelsInZOrderWithUnsetCountingAs25)
{
    PanelManager manager;
    auto a = plain (0, 0, 10, 10);
    a.zOrder = 5;
    auto c = plain (0, 0, 10, 10);
    c.zOrder = 30;
    auto hidden = plain (0, 0, 10, 10);
    hidden.visible = false;

    manager.createPanels ({ { "c", c }, { "b", plain (0, 0, 10, 10) }, { "a", a }, { "hidden", hidden },
                            { "fold", collapsible (26, 60) } });

    EXPECT_EQ (namesInOrder (manager), juce::StringArray ({ "a", "b", "fold", "c" }));
    EXPECT_EQ (manager.findPanel ("hidden"), nullptr);
    EXPECT_NE (dynamic_cast<CollapsiblePanelComponent*> (manager.findPanel ("fold")), nullptr);
    EXPECT_EQ (dynamic_cast<CollapsiblePanelComponent*> (manager.findPanel ("b")), nullptr);

    // A theme without panels keeps what exists.
    manager.createPanels ({});
    // An empty definition map leaves the existing four panels in place.
    EXPECT_EQ (manager.getPanels().size(), 4u);
}

TEST (PanelManager, PlacesPlainPanelsAndTheBottomRow)
{
    PanelManager manager;
    manager.createPanels ({ { "left", collapsible (2, 80) }, { "right", collapsible (1, 60) },
                            { "plain", plain (20.7f, 10.2f, 100.9f, 50) }, { "partial", [] { PanelDefinition d; d.x = 1; return d; }() } });
    manager.layoutPanels (contentArea);

    // The bottom row takes collapsible panels in zOrder from x = 10, 4 pixels apart, each ending
    // 10 above the area's bottom. right is 60 wide at 10, and left starts at 10 + 60 + 4 = 74;
    // both sit at y = 450 - 10 - 30 = 410.
    EXPECT_EQ (manager.findPanel ("right")->getBounds(), juce::Rectangle<int> (10, 410, 60, 30));
    EXPECT_EQ (manager.findPanel ("left")->getBounds(), juce::Rectangle<int> (74, 410, 80, 30));
    // Fractional values are truncated, and y is offset by the area top: 10.2 becomes 56 + 10 = 66.
    EXPECT_EQ (manager.findPanel ("plain")->getBounds(), juce::Rectangle<int> (20, 66, 100, 50));
    // A panel given only x gets empty bounds.
    EXPECT_TRUE (manager.findPanel ("partial")->getBounds().isEmpty());

    // Expanding re-lays the row on every tick: the neighbour moves right as the panel grows.
    auto& right = collapsibleNamed (manager, "right");
    right.setExpanded (true);
    finish (right);
    // The expanded panel keeps its bottom at 440 and grows upward: 440 - 200 = 240.
    EXPECT_EQ (right.getBounds(), juce::Rectangle<int> (10, 240, 300, 200));
    // left now starts 4 pixels past right's new right edge: 10 + 300 + 4.
    EXPECT_EQ (manager.findPanel ("left")->getBounds(), juce::Rectangle<int> (314, 410, 80, 30));
}

// Top-left panels that share an x form one column. The column's first panel by zOrder keeps its
// own y, and each later one sits below the previous one.
TEST (PanelManager, StacksTopLeftColumnsFromTheirFirstPanel)
{
    PanelManager manager;
    auto upper = collapsible (1, 60, juce::String ("topLeft"));
    upper.x = 20; upper.y = 40;
    auto lower = collapsible (2, 70, juce::String ("topLeft"));
    lower.x = 20; lower.y = 100;
    auto other = collapsible (3, 60, juce::String ("topLeft"));
    other.x = 400; other.y = 5;
    manager.createPanels ({ { "lower", lower }, { "upper", upper }, { "other", other } });
    manager.layoutPanels (contentArea);

    EXPECT_EQ (manager.findPanel ("upper")->getBounds(), juce::Rectangle<int> (20, 96, 60, 30));
    // lower's own y of 100 is ignored; it goes 10 below upper's collapsed bottom: 96 + 30 + 10 =
    // 136.
    EXPECT_EQ (manager.findPanel ("lower")->getBounds(), juce::Rectangle<int> (20, 136, 70, 30));
    // A different x starts another column, placed at its own y: 56 + 5 = 61.
    EXPECT_EQ (manager.findPanel ("other")->getBounds(), juce::Rectangle<int> (400, 61, 60, 30));
}

TEST (PanelManager, ExpandingCollapsesTheOthersOfTheSameGroupOnly)
{
    juce::Component editor;
    PanelManager manager;
    manager.createPanels ({ { "row1", collapsible (1, 60) }, { "row2", collapsible (2, 60) },
                            { "top1", collapsible (1, 60, juce::String ("topLeft")) },
                            { "top2", [] { auto d = collapsible (2, 60, juce::String ("topLeft")); d.x = 300; return d; }() } });
    for (const auto& panel : manager.getPanels())
        editor.addAndMakeVisible (*panel);
    manager.layoutPanels (contentArea);

    auto& row1 = collapsibleNamed (manager, "row1");
    auto& row2 = collapsibleNamed (manager, "row2");
    auto& top1 = collapsibleNamed (manager, "top1");
    auto& top2 = collapsibleNamed (manager, "top2");

    row1.setExpanded (true);
    top1.setExpanded (true);
    EXPECT_TRUE (row1.isExpanded());
    // Expanding a panel makes it the editor's last child, so it paints above the others.
    EXPECT_EQ (editor.getIndexOfChildComponent (&top1), editor.getNumChildComponents() - 1); // brought to the front

    row2.setExpanded (true);
    // Expanding row2 collapsed row1 in the same bottom row, while top1, in the other group, is
    // unchanged.
    EXPECT_FALSE (row1.isExpanded());
    EXPECT_TRUE (top1.isExpanded());

    // All top-left columns form one group, so top1 collapses even though top2 sits at another x.
    top2.setExpanded (true); // another column of the same top-left group
    EXPECT_FALSE (top1.isExpanded());
    EXPECT_TRUE (row2.isExpanded());
}

TEST (PanelManager, ContentAreasOfPlainAndCollapsiblePanels)
{
    PanelManager manager;
    auto fold = collapsible (1, 60);
    fold.header = PanelHeaderDefinition { juce::String ("Fold"), 24.0f };
    fold.padding = 6.0f;
    auto framed = plain (100, 20, 200, 120);
    framed.header = PanelHeaderDefinition { juce::String ("Tone"), {} };
    framed.padding = 5.0f;
    manager.createPanels ({ { "fold", fold }, { "framed", framed }, { "open", [] { PanelDefinition d; d.x = 1; d.y = 2; d.width = 3; return d; }() } });
    manager.layoutPanels (contentArea);

    // A collapsed bottom-row panel reports the area of its expanded self.
    const auto* panel = manager.findPanel ("fold");
    EXPECT_EQ (panel->getHeight(), 24);
    // The collapsed panel is 24 high, but the reported area is that of the expanded 300 x 200
    // panel sharing its bottom edge. It is inset by padding 6 and the 24-pixel header, leaving 200
    // - 24 - 12 = 164 rows.
    EXPECT_EQ (manager.getPanelContentArea ("fold", contentArea),
               juce::Rectangle<int> (panel->getX() + 6, panel->getBottom() - 200 + 24 + 6, 300 - 12, 164));

    // A plain panel's header without height takes 30 pixels, then the padding.
    EXPECT_EQ (manager.getPanelContentArea ("framed", contentArea), juce::Rectangle<int> (105, 56 + 20 + 30 + 5, 190, 80));

    // A panel without a height has no content area, and neither does a name with no panel.
    EXPECT_FALSE (manager.getPanelContentArea ("open", contentArea).has_value());
    EXPECT_FALSE (manager.getPanelContentArea ("nothing", contentArea).has_value());
}

TEST (PanelManager, MovesControlsNamingACollapsiblePanelIntoItOnce)
{
    juce::Component editor;
    editor.setSize (836, 450);
    PanelManager manager;
    manager.createPanels ({ { "fold", collapsible (1, 60) }, { "framed", plain (10, 10, 100, 100) } });
    for (const auto& panel : manager.getPanels())
        editor.addAndMakeVisible (*panel);
    manager.layoutPanels (contentArea);

    juce::Component inFold, inFrame, loose;
    inFold.getProperties().set ("themePanel", "fold");
    inFrame.getProperties().set ("themePanel", "framed");
    inFold.setBounds (40, 300, 50, 20);
    editor.addChildComponent (inFold); // hidden until it moves
    editor.addAndMakeVisible (inFrame);
    editor.addAndMakeVisible (loose);

    // Only controls whose "themePanel" property names a collapsible panel move. framed is a plain
    // panel, so inFrame stays with the editor, as does loose, which has no property.
    manager.reparentComponentsToPanels (editor);

    auto& fold = collapsibleNamed (manager, "fold");
    ASSERT_EQ (inFold.getParentComponent(), &fold.contentComponent);
    EXPECT_TRUE (inFold.isVisible());
    // The moved control carries this flag afterwards.
    EXPECT_TRUE ((bool) inFold.getProperties()["themeReparentedToCollapsiblePanel"]);
    // The expanded panel's origin is (10, 440 - 200): the control keeps its canvas place.
    EXPECT_EQ (inFold.getBounds(), juce::Rectangle<int> (40 - 10 - 1, 300 - 240 - 1, 50, 20));
    EXPECT_EQ (inFrame.getParentComponent(), &editor);
    EXPECT_EQ (loose.getParentComponent(), &editor);

    // A second call leaves the already moved control where it is instead of shifting it again.
    manager.reparentComponentsToPanels (editor);
    EXPECT_EQ (inFold.getBounds(), juce::Rectangle<int> (29, 59, 50, 20));

    // Deleting the panels detaches the control without deleting it.
    manager.createPanels ({ { "other", plain (0, 0, 1, 1) } });
    // Recreating panels from a new map deletes the old ones. The control is only detached, since
    // the test owns it.
    EXPECT_EQ (inFold.getParentComponent(), nullptr);
}
