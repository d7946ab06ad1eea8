// The meter looks: their geometry, what they paint where (pixel probes with colours chosen
// to be told apart), the scale's ticks, the hit tests and the zoom look-ups.

#include "gui-components/VisualMeter.h"
#include "look-and-feels/LookAndFeelRegistry.h"
#include "look-and-feels/MeterLookAndFeel.h"
#include "look-and-feels/ParentZoom.h"
#include "look-and-feels/SimpleMeterLookAndFeel.h"
#include "look-and-feels/VyrMeterLookAndFeel.h"

#include "LookTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Six fully opaque colours that differ from one another in every case. Each probe below counts
    // pixels near one of them, so each count can be traced to a single part of the meter.
    const juce::Colour background (0xff000000), peak (0xff00ff00), over (0xffff0000), glow (0xff0000ff),
        hold (0xffffffff), tick (0xffff00ff);

    /** Opaque, distinct colours, so each part's pixels can be counted. */
    void useProbeColours (juce::LookAndFeel& look)
    {
        look.setColour (VisualMeter::backgroundColourId, background);
        look.setColour (VisualMeter::peakColourId, peak);
        look.setColour (VisualMeter::overColourId, over);
        // The glow gets alpha zero, so it paints nothing over the bar and cannot tint the peak or
        // over pixels the tests count.
        look.setColour (VisualMeter::glowColourId, glow.withAlpha (0.0f));
        look.setColour (VisualMeter::peakHoldColourId, hold);
        look.setColour (VisualMeter::tickMarkColourId, tick);
        // The RMS colour is transparent for the same reason, so only the peak bar's colours show
        // in the bar area.
        look.setColour (VisualMeter::rmsColourId, juce::Colours::transparentBlack);
    }

    /** A meter whose bar shows the level now (one tick with an instant attack). */
    void showLevel (VisualMeter& meter, float db)
    {
        // A single call to advanceBallistics must bring the displayed level all the way to the set
        // level. Without that, the pixel counts would depend on how many ticks had run.
        meter.setBallistics (0.0f, 1500.0f, 0.0f, 2000.0f, VisualMeter::Exponential);
        meter.setLevelDb (db);
        meter.advanceBallistics();
    }

    juce::Image paint (VisualMeter& meter)
    {
        // Paints at zoom 1 over grey, a colour no probe uses, so pixels left unpainted by the look
        // are never counted as any part.
        return LookTestSupport::paintAtZoom (meter, 1.0f, juce::Colours::grey);
    }

    int rowsOf (const juce::Image& image, int x, juce::Colour colour)
    {
        // Counts the pixels near the colour in a one-pixel-wide column at x. That equals the
        // number of rows where this part shows at that column.
        return LookTestSupport::countNear (image, { x, 0, 1, image.getHeight() }, colour);
    }
}

TEST (MeterLooks, GeometryOfTheGradientMeter)
{
    MeterLookAndFeel look;
    VisualMeter horizontal (true), vertical (false);
    const juce::Rectangle<float> wide (0, 0, 200, 10), tall (0, 0, 10, 200);

    // In the 200 x 10 horizontal case, the area keeps a 2-pixel margin. After it come a 4-pixel
    // gap (188 to 192), the 6 x 6 light and another 2-pixel margin (198 to 200).
    EXPECT_EQ (look.getMeterArea (wide, horizontal), juce::Rectangle<float> (2, 2, 186, 6));
    EXPECT_EQ (look.getClipIndicatorBounds (wide, horizontal), juce::Rectangle<float> (192, 2, 6, 6));
    // The vertical meter puts the light at the top, so its area starts at y = 12: 2 for the
    // margin, 6 for the light and 4 for the gap.
    EXPECT_EQ (look.getMeterArea (tall, vertical), juce::Rectangle<float> (2, 12, 6, 186));
    EXPECT_EQ (look.getClipIndicatorBounds (tall, vertical), juce::Rectangle<float> (2, 2, 6, 6));

    vertical.showClipIndicator = false;
    vertical.showValueText = true;
    // With the light hidden, the area takes the full 196 rows inside the margins. Showing value
    // text does not shrink it.
    EXPECT_EQ (look.getMeterArea (tall, vertical), juce::Rectangle<float> (2, 2, 6, 196));
    EXPECT_TRUE (look.getClipIndicatorBounds (tall, vertical).isEmpty());
    // The value text gets the bottom 14 rows across the full width, margins included.
    EXPECT_EQ (look.getPeakLabelBounds (tall, vertical), juce::Rectangle<float> (0, 186, 10, 14));

    // The light's left and top edges belong to it, its right and bottom edges do not.
    EXPECT_TRUE (look.hitTestClipIndicator ({ 192, 2 }, wide, horizontal));
    // x = 198 is 192 + 6, the light's right edge, so it misses. On the next line, y = 8 is the
    // bottom edge, 2 + 6.
    EXPECT_FALSE (look.hitTestClipIndicator ({ 198, 4 }, wide, horizontal));
    EXPECT_FALSE (look.hitTestClipIndicator ({ 194, 8 }, wide, horizontal));
    // Missing because showValueText is false, even though (5, 5) lies in the meter.
    EXPECT_FALSE (look.hitTestPeakLabel ({ 5, 5 }, wide, horizontal)); // no value text shown
}

TEST (MeterLooks, ValueTextAndScaleTicks)
{
    // -60 reads as "-inf" while -59.5 still shows a number. Values use one decimal, so 3.04 rounds
    // to "3.0".
    EXPECT_EQ (MeterLookAndFeel::peakLabelText (-60.0f), "-inf");
    EXPECT_EQ (MeterLookAndFeel::peakLabelText (-59.5f), "-59.5");
    EXPECT_EQ (MeterLookAndFeel::peakLabelText (3.04f), "3.0");

    struct Case { float minDb; int ticks; };
    // The tick count changes with the dB range. The expected counts come from painting each range
    // at the same 304-pixel height.
    for (const auto c : { Case { -30.0f, 6 }, Case { -60.0f, 8 }, Case { -12.0f, 4 } })
    {
        MeterLookAndFeel look;
        useProbeColours (look);
        VisualMeter meter (false);
        meter.showClipIndicator = false;
        meter.setDbRange (c.minDb, 0.0f);
        meter.setLookAndFeel (&look);
        // A column at x = 3 lies inside the 3-pixel tick band that starts at the area's left edge
        // (x = 2). Only tick pixels are counted there.
        meter.setSize (20, 304);
        // Ticks are 3 pixels wide from the area's left (x = 2); the level is at the bottom.
        EXPECT_EQ (rowsOf (paint (meter), 3, tick), c.ticks) << c.minDb;
        // The look is local to each loop pass, so it is detached before it goes out of scope.
        meter.setLookAndFeel (nullptr);
    }
}

TEST (MeterLooks, SimpleBarsPutTheZoneAboveZeroInTheOverColour)
{
    struct Case { float maxDb; int overRows; };
    // 8 x 300 with the clip strip off: the bar is the whole meter; at +6 dB over -60 the top
    // 6/66 of it (27 rows) lies above 0 dB.
    for (const auto c : { Case { 0.0f, 0 }, Case { 6.0f, 27 } })
    {
        SimpleMeterLookAndFeel look;
        useProbeColours (look);
        VisualMeter meter (false);
        meter.showClipIndicator = false;
        meter.showPeakHold = false;
        meter.setDbRange (-60.0f, c.maxDb);
        meter.setLookAndFeel (&look);
        meter.setSize (8, 300);
        // The level is set 1 dB above the top of the range, so the bar fills the full 300 rows.
        // The over and peak rows must then add up to 300, as the next two checks assume.
        showLevel (meter, c.maxDb + 1.0f);

        const auto image = paint (meter);
        // With maxDb = 0, no part of the scale lies above 0 dB, so no over rows are expected. The
        // tolerance of 1 absorbs rounding, for example 300 x 6 / 66 = 27.3.
        EXPECT_NEAR (rowsOf (image, 4, over), c.overRows, 1) << c.maxDb;
        EXPECT_NEAR (rowsOf (image, 4, peak), 300 - c.overRows, 1) << c.maxDb;
        meter.setLookAndFeel (nullptr);
    }
}

TEST (MeterLooks, InvertedVerticalMeters)
{
    // A gain-reduction meter: -6 dB on -24..0 inverted is a quarter of the scale.
    SimpleMeterLookAndFeel simple;
    VyrMeterLookAndFeel vyr;
    // The same probe runs against both looks. Later checks tell them apart by comparing pointers
    // with &simple.
    for (auto* look : { static_cast<juce::LookAndFeel*> (&simple), static_cast<juce::LookAndFeel*> (&vyr) })
    {
        useProbeColours (*look);
        VisualMeter meter (false);
        meter.inverted = true;
        meter.showClipIndicator = false;
        meter.showPeakHold = false;
        meter.setDbRange (-24.0f, 0.0f);
        meter.setLookAndFeel (look);
        meter.setSize (8, 200);
        showLevel (meter, -6.0f);
        // Not inverted, -6 on a -24..0 scale is 18 / 24 = 0.75. Inverting it gives 0.25.
        EXPECT_FLOAT_EQ (meter.getDisplayedLevel(), 0.25f);

        const auto image = paint (meter);
        const bool fromTop = look == &simple;
        // The simple look fills the inverted bar from the top and the Vyr look from the bottom. So
        // the probe sits 10 pixels from the filled end, and its mirror at 200 - probeY must stay
        // background.
        const int probeY = fromTop ? 10 : 190;
        EXPECT_TRUE (LookTestSupport::near (image.getPixelAt (4, probeY), peak)) << (fromTop ? "SimpleMeter" : "VyrMeter");
        EXPECT_TRUE (LookTestSupport::near (image.getPixelAt (4, 200 - probeY), background));
        meter.setLookAndFeel (nullptr);
    }

    VisualMeter meter (false);
    meter.inverted = true;
    const juce::Rectangle<float> area (0, 0, 8, 200);
    // A 2-pixel band centred on 0.25 x 200 = 50 from the top for the simple look. The Vyr look
    // centres it on 200 - 50 = 150.
    EXPECT_EQ (simple.getPeakHoldBounds (area, 0.25f, meter), juce::Rectangle<float> (0, 49, 8, 2));
    EXPECT_EQ (vyr.getPeakHoldBounds (area, 0.25f, meter), juce::Rectangle<float> (0, 149, 8, 2));
}

TEST (MeterLooks, RegisteredUnderTheirNamesWithTheirPalettes)
{
    for (const char* name : { "Meter", "SimpleMeter", "VyrMeter", "FilmstripMeter" })
    {
        VisualMeter meter (false);
        // Each name must resolve through the registry. Each look must also implement the meter
        // drawing methods that VisualMeter calls.
        ASSERT_TRUE (Theme::LookAndFeelRegistry::applyLookAndFeel (&meter, name)) << name;
        EXPECT_NE (dynamic_cast<VisualMeterLookAndFeelMethods*> (&meter.getLookAndFeel()), nullptr) << name;
        meter.setLookAndFeel (nullptr);
    }
    auto* registry = Theme::LookAndFeelRegistry::getInstance();
    EXPECT_NE (dynamic_cast<VyrMeterLookAndFeel*> (registry->find ("VyrMeter")), nullptr);
    // The VyrMeter entry is not a SimpleMeterLookAndFeel, so changes to the simple look do not
    // carry over to it.
    EXPECT_EQ (dynamic_cast<SimpleMeterLookAndFeel*> (registry->find ("VyrMeter")), nullptr);

    // The class defaults (the shared instances may carry a theme's colours by now).
    EXPECT_EQ (MeterLookAndFeel().findColour (VisualMeter::peakColourId).getARGB(), 0xff4caf50u);
    EXPECT_EQ (SimpleMeterLookAndFeel().findColour (VisualMeter::peakColourId).getARGB(), 0xffff8c45u);
    EXPECT_EQ (VyrMeterLookAndFeel().findColour (VisualMeter::peakColourId).getARGB(), 0xff00ced1u);
    EXPECT_EQ (VyrMeterLookAndFeel().findColour (VisualMeter::rmsColourId).getARGB(), 0xff008b8bu);
    // The gradient look leaves the over colour unset, so findColour falls back to whatever JUCE's
    // lookup gives.
    EXPECT_FALSE (MeterLookAndFeel().isColourSpecified (VisualMeter::overColourId));
}

TEST (MeterLooks, ZoomLookUpsWalkUpToTheNearestHolder)
{
    juce::Component root, parent, child;
    root.addChildComponent (parent);
    parent.addChildComponent (child);

    // A null component and a chain with no "currentZoom" property both give a zoom of 1.
    EXPECT_FLOAT_EQ (getParentZoom (nullptr), 1.0f);
    EXPECT_FLOAT_EQ (getParentZoom (&child), 1.0f);
    EXPECT_FALSE (isParentZoomDragging (&child));

    // Stored as doubles and bools in the root's properties. The child finds them by walking up
    // through its parent.
    root.getProperties().set ("currentZoom", 1.5);
    root.getProperties().set ("isDraggingZoom", true);
    EXPECT_FLOAT_EQ (getParentZoom (&child), 1.5f);
    EXPECT_TRUE (isParentZoomDragging (&child));

    // The nearest holder decides, even with false.
    parent.getProperties().set ("isDraggingZoom", false);
    // The parent now holds both properties, so the walk stops there. The false and 2.0 on the
    // parent hide the root's true and 1.5.
    parent.getProperties().set ("currentZoom", 2.0);
    EXPECT_FALSE (isParentZoomDragging (&child));
    EXPECT_FLOAT_EQ (getParentZoom (&child), 2.0f);
}
