#include "EditorBaseSize.h"

#include <algorithm>

EditorBaseSize EditorBaseSize::compute (const Inputs& in)
{
    EditorBaseSize size;

    if (in.canvasWidth.has_value() && in.canvasHeight.has_value())
    {
        size.width = *in.canvasWidth;
        size.height = *in.canvasHeight;
    }
    else
    {
        // With no sliders there is no grid: an empty grid gives no size, and the minimums
        // below give the default canvas.
        const int columns = std::min (in.numSliders, 5);
        const int rows = columns > 0 ? (in.numSliders + columns - 1) / columns : 0;
        const int cellWidth = in.sliderCellWidth.value_or (130);
        const int cellHeight = in.sliderCellHeight.value_or (150);
        const int edge = in.edgePadding.value_or (0);
        const int topBar = in.topBarHeight.value_or (56);

        size.width = columns > 0 ? columns * (cellWidth + 20) - 20 + 2 * edge : 0;
        size.height = rows * (cellHeight + 20) + 5 + topBar + 2 * edge;
    }

    if (size.width < 300)
        size.width = 836;
    if (size.height < 200)
        size.height = 450;
    return size;
}
