#pragma once

#include "CollapsiblePanelComponent.h"
#include "PanelComponent.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

/** Turns the theme's panel definitions into components and keeps them placed. The editor
    content owns one, adds its panels as children (later ones above earlier ones), and asks
    it on every layout pass to place them, where a panel's controls go, and finally to move
    the controls of collapsible panels into those panels. Message thread only. */
class PanelManager
{
public:
    /** Builds the components from the theme manager's committed panels. */
    void createPanels();

    /** Builds the components from these definitions: invisible ones are skipped, collapsible
        ones become collapsible panels, and the order is zOrder ascending (unset counts as
        25). An empty map leaves the existing panels as they are. */
    void createPanels (const Theme::PanelDefinitions& definitions);

    /** Places every panel inside the content area (the editor below the top bar, inset by
        the edge padding): plain panels where the theme puts them, collapsible ones in a row
        along the bottom or in columns at the top left. */
    void layoutPanels (juce::Rectangle<int> contentArea);

    /** Where the controls of the named panel go, in the editor content's coordinates. */
    std::optional<juce::Rectangle<int>> getPanelContentArea (const juce::String& panelName,
                                                             juce::Rectangle<int> contentArea) const;

    /** Moves the editor content's direct children that name a collapsible panel (component
        property "themePanel", else a display component's panel name) into that panel, keeping
        their place on the canvas. */
    void reparentComponentsToPanels (juce::Component& editorContent);

    const std::vector<std::unique_ptr<Theme::PanelComponent>>& getPanels() const noexcept { return panels; }
    Theme::PanelComponent* findPanel (const juce::String& name) const;

    bool collapseOthersOnExpand = true;

private:
    void layoutBottomRow (const std::vector<Theme::CollapsiblePanelComponent*>& group, juce::Rectangle<int> contentArea);
    void layoutTopLeftColumns (const std::vector<Theme::CollapsiblePanelComponent*>& group, juce::Rectangle<int> contentArea);

    std::vector<std::unique_ptr<Theme::PanelComponent>> panels;
    std::map<juce::String, size_t> panelIndexByName;
};
