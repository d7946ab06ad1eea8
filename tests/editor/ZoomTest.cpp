// The zoom controller and its corner handle: limits, the drag mapping, preview versus commit.

#include "editor/ZoomController.h"

#include "../look-and-feels/LookTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

// setZoom clamps to the range 0.5 to 3.0 and hands the clamped value to both the corner and
// zoomListener.
TEST (Zoom, SetZoomLimitsAndTellsTheListenerTheLimitedValue)
{
    ZoomController controller;
    std::vector<float> heard;
    controller.zoomListener = [&] (float z) { heard.push_back (z); };
    auto& corner = controller.createScalableCorner();

    // Each pair is the asked zoom and the kept one: 0.2 rises to the 0.5 floor, 5.0 falls to the
    // 3.0 ceiling, and 1.25 passes unchanged.
    const std::pair<float, float> cases[] = { { 0.2f, 0.5f }, { 5.0f, 3.0f }, { 1.25f, 1.25f } };
    for (const auto& [asked, expected] : cases)
    {
        controller.setZoom (asked);
        EXPECT_FLOAT_EQ (controller.zoom, expected);
        EXPECT_FLOAT_EQ (corner.zoom, expected);
        EXPECT_FLOAT_EQ (heard.back(), expected);
    }
    // One listener call per setZoom, clamped ones included.
    EXPECT_EQ (heard.size(), 3u);
    EXPECT_EQ (corner.getBounds().getWidth(), 20);
    EXPECT_TRUE (corner.isAlwaysOnTop());
}

TEST (Zoom, DragDistanceMapsToZoomWithTheSignOfDxPlusDy)
{
    struct Case
    {
        float start;
        int dx, dy;
        float expected;
    };
    // Zoom moves by the drag's length times 0.00074, shrinking when dx + dy is zero or below, and
    // is clamped to 0.5 to 3.0; for -30, -40 the length is 50, so 1.0 becomes 0.963.
    const Case cases[] = {
        { 1.0f, 100, 100, 1.0f + 141.42136f * 0.00074f }, // about +0.105
        { 1.0f, -50, 50, 1.0f - 70.710678f * 0.00074f },  // dx + dy = 0 shrinks, about -0.052
        { 1.0f, -30, -40, 1.0f - 50.0f * 0.00074f },
        { 1.0f, 0, 80, 1.0f + 80.0f * 0.00074f },          // purely vertical counts by its sign
        { 1.0f, 0, 0, 1.0f },
        { 3.0f, 400, 400, 3.0f },                          // already at the limits
        { 0.5f, -400, -400, 0.5f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (ScalableCorner::zoomForDrag (c.start, c.dx, c.dy), c.expected, 1e-5f) << c.dx << ", " << c.dy;
}

// One drag previews on every move without committing; the release commits once, also when
// the mouse never moved.
TEST (Zoom, CornerPreviewsWhileDraggingAndCommitsOnRelease)
{
    ZoomController controller;
    int commits = 0;
    std::vector<float> previews;
    controller.zoomListener = [&] (float) { ++commits; };
    controller.previewListener = [&] (float z) { previews.push_back (z); };
    juce::Component parent;
    parent.setSize (400, 400);
    auto& corner = controller.createScalableCorner();
    parent.addAndMakeVisible (corner);
    // Puts the 20-pixel handle in the 400-pixel parent's bottom-right corner.
    corner.setTopLeftPosition (380, 380);

    using LookTestSupport::mouseAt;
    corner.mouseDown (mouseAt (corner, { 10.0f, 10.0f }));
    EXPECT_TRUE (corner.dragging);
    corner.mouseDrag (mouseAt (corner, { 60.0f, 10.0f }));
    // The second preview, at 100, 100 from the down point, is 141.42 × 0.00074 above 1.0, so each
    // move is measured from the press, not from the last move.
    corner.mouseDrag (mouseAt (corner, { 110.0f, 110.0f }));
    ASSERT_EQ (previews.size(), 2u);
    EXPECT_NEAR (previews[0], 1.0f + 50.0f * 0.00074f, 1e-5f);
    EXPECT_NEAR (previews[1], 1.0f + 141.42136f * 0.00074f, 1e-5f);
    // Previewing changes controller.zoom without calling zoomListener.
    EXPECT_FLOAT_EQ (controller.zoom, previews[1]);
    EXPECT_EQ (commits, 0);

    corner.mouseUp (mouseAt (corner, { 110.0f, 110.0f }));
    EXPECT_FALSE (corner.dragging);
    EXPECT_EQ (commits, 1);
    EXPECT_FLOAT_EQ (controller.zoom, previews[1]);

    // A press and release without a move commits the unchanged zoom and sends no preview.
    corner.mouseDown (mouseAt (corner, { 5.0f, 5.0f }));
    corner.mouseUp (mouseAt (corner, { 5.0f, 5.0f }));
    EXPECT_EQ (commits, 2);
    EXPECT_EQ (previews.size(), 2u);
    EXPECT_FLOAT_EQ (controller.zoom, previews[1]);
}

TEST (Zoom, CornerDrawsATriangleOfTenDots)
{
    ScalableCorner corner;
    corner.setSize (20, 20);
    juce::Image image (juce::Image::ARGB, 20, 20, true);
    {
        juce::Graphics g (image);
        corner.paint (g);
    }
    int dots = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
            {
                // Dots are 2 by 2 pixels on a 3-pixel grid whose first cell starts at 8, 8; the x
                // and y checks keep the modulo away from negative values.
                const bool inDot = (x - 8) % 3 < 2 && (y - 8) % 3 < 2 && x >= 8 && y >= 8;
                EXPECT_TRUE (inDot) << x << ", " << y;
                // Each dot is counted once, at its top-left pixel; rows of one to four dots give
                // ten.
                dots += (x - 8) % 3 == 0 && (y - 8) % 3 == 0 ? 1 : 0;
                EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 76); // faint while idle
            }
    EXPECT_EQ (dots, 10);
    EXPECT_EQ (image.getPixelAt (8, 8).getAlpha(), 0);   // the top row has only its rightmost dot
    EXPECT_GT (image.getPixelAt (17, 8).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (8, 17).getAlpha(), 0);
}
