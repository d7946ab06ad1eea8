#pragma once

#include <optional>

/** The editor's base size (the canvas at zoom 1.0): the theme's canvas size when it gives
    one, else a grid of the slider cells under the top bar; never more than
    Theme::maxCanvasSide along a side. */
struct EditorBaseSize
{
    struct Inputs
    {
        int numSliders = 0;
        std::optional<int> sliderCellWidth, sliderCellHeight; // the theme's "slider" definition
        std::optional<int> edgePadding;
        std::optional<int> topBarHeight;
        std::optional<int> canvasWidth, canvasHeight;
    };

    static EditorBaseSize compute (const Inputs& inputs);

    int width = 836;
    int height = 450;
};
