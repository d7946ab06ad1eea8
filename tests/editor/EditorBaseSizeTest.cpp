// The editor's base size from the theme's canvas or the slider grid, and meter group titles.

#include "editor/EditorBaseSize.h"
#include "editor/MeterGroupTitle.h"

#include <gtest/gtest.h>

// Inputs are given by position and a {} field takes its default; 12 sliders and 7 sliders both
// fill five columns, and a canvas counts only when it has both width and height.
TEST (EditorBaseSize, CanvasGridAndMinimums)
{
    struct Case
    {
        const char* name;
        EditorBaseSize::Inputs inputs;
        int width, height;
    };
    // The width-only case, traced: 7 default cells make 5 columns x 150 - 20 = 730 wide and 2 rows
    // x 170 + 5 + 56 = 401 high, ignoring the 500. A 200 by 100 canvas and an empty input both
    // give 836 by 450.
    const Case cases[] = {
        { "compiled-in canvas", { 0, {}, {}, {}, {}, 836, 450 }, 836, 450 },
        { "canvas wins over the grid", { 12, 130, 150, 10, 56, 1000, 600 }, 1000, 600 },
        // 5 columns x 219 - 20 = 1075; 3 rows x 33 + 5 + 56 = 160, below 200.
        { "12 sliders of 199 x 13", { 12, 199, 13, {}, {}, {}, {} }, 1075, 450 },
        // 3 columns x 150 - 20 + 2 x 8 = 446; 1 row x 170 + 5 + 40 + 16 = 231.
        { "3 default cells with padding", { 3, {}, {}, 8, 40, {}, {} }, 446, 231 },
        { "only a canvas width counts as no canvas", { 7, {}, {}, {}, {}, 500, {} }, 730, 401 },
        { "no sliders and no canvas", { 0, {}, {}, {}, {}, {}, {} }, 836, 450 },
        { "a tiny canvas", { 0, {}, {}, {}, {}, 200, 100 }, 836, 450 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto size = EditorBaseSize::compute (c.inputs);
        EXPECT_EQ (size.width, c.width);
        EXPECT_EQ (size.height, c.height);
    }
}

// A space goes before a digit run that follows a letter and before a capital, underscores become
// spaces, and only the first letter is capitalised; a leading digit or an empty name passes
// unchanged.
TEST (MeterGroupTitle, RewritesGroupNames)
{
    EXPECT_EQ (meterGroupTitle ("meter1"), "Meter 1");
    EXPECT_EQ (meterGroupTitle ("tapeTone_out"), "Tape Tone out");
    EXPECT_EQ (meterGroupTitle ("input12"), "Input 12");
    EXPECT_EQ (meterGroupTitle ("1x"), "1x");
    EXPECT_EQ (meterGroupTitle (""), "");
}
