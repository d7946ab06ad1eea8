#include "EditorBaseSize.h"

#include "theme/CanvasBounds.h"

#include <algorithm>
#include <limits>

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

        // In 64 bits: the cell sizes and paddings are the theme's, and may be anything.
        using Wide = long long;
        const auto toInt = [] (Wide v) { return (int) std::clamp<Wide> (v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()); };
        size.width = columns > 0 ? toInt ((Wide) columns * ((Wide) cellWidth + 20) - 20 + 2 * (Wide) edge) : 0;
        size.height = toInt ((Wide) rows * ((Wide) cellHeight + 20) + 5 + (Wide) topBar + 2 * (Wide) edge);
    }

    if (size.width < 300)
        size.width = 836;
    if (size.height < 200)
        size.height = 450;
    // No larger than the largest screen shows at the largest zoom: the editor and its
    // background are images of this size times the zoom.
    size.width = Theme::boundedCanvasSize (size.width);
    size.height = Theme::boundedCanvasSize (size.height);
    return size;
}
