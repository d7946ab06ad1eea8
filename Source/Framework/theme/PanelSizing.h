#pragma once

#include "ComponentDefinition.h"
#include "PanelDefinition.h"
#include "ThemeGlobal.h"

#include <vector>

namespace Theme
{
    /** The sizes (width, height) of the controls that name each panel, by panel name. */
    using PanelControlSizes = std::map<juce::String, std::vector<juce::Point<float>>>;

    /** The sizes of the slider, button, label, meter and static-image definitions that name
        a panel (80 x 100 where a size is unset or not above 0); other kinds never count. */
    PanelControlSizes collectPanelControlSizes (const ComponentMap& components);

    /** How panels without a position are flowed into columns on the canvas. */
    struct PanelFlow
    {
        float margin = 0.0f;   // the theme's "edgePadding"
        float gap = 15.0f;     // "panelSpacing"
        float limit = 600.0f;  // "canvasHeight"

        static PanelFlow fromGlobal (const ThemeGlobal& global);
    };

    /** Fills in what the theme left out of its panels: a width or height from the panel's
        controls laid out in a grid (columns, padding and header, 20 pixels between cells),
        then a position for every panel that has neither x nor y, flowing them by zOrder
        down columns of the canvas. Every size and position, given or computed, is then kept
        within the canvas bounds (CanvasBounds.h). Does nothing when there are no panels. */
    void computePanelSizes (PanelDefinitions& panels, const PanelControlSizes& controls, const PanelFlow& flow);

    /** Keeps a panel's sizes within 0..maxCanvasSide and its positions and insets (padding,
        divider, header height) within +-maxCanvasSide. */
    void boundPanelGeometry (PanelDefinition& panel);

    /** The same for a committed theme: its component definitions and global section. */
    void computePanelSizes (PanelDefinitions& panels, const ComponentMap& components, const ThemeGlobal& global);
}
