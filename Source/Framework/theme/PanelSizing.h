#pragma once

#include "PanelDefinition.h"
#include "ThemeGlobal.h"

#include <vector>

namespace Theme
{
    /** The sizes (width, height) of the controls that name each panel, by panel name. */
    using PanelControlSizes = std::map<juce::String, std::vector<juce::Point<float>>>;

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
        down columns of the canvas. Does nothing when there are no panels. */
    void computePanelSizes (PanelDefinitions& panels, const PanelControlSizes& controls, const PanelFlow& flow);
}
