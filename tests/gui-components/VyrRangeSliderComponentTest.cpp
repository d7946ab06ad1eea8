// The range slider: its two halves, the labels, binding by theme ID on the real processor,
// drags as host gestures, changes from elsewhere, and the colours a theme resets.

#include "gui-components/VyrRangeSliderComponent.h"
#include "look-and-feels/LookTestSupport.h"
#include "look-and-feels/ScopedTestTheme.h"
#include "processor/FrameworkProcessor.h"
#include "support/MessagePump.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using GUIComponents::VyrRangeSliderComponent;
using LookTestSupport::mouseAt;

namespace
{
    // The embedded theme's geometry: a 141-pixel bar 48 pixels from the left.
    const char* barTheme = R"({ "rangeSliders": { "default": { "x": 0, "y": 0, "width": 244, "height": 39,
        "barWidth": 141, "barLeftOffset": 48, "handleSize": 8, "fillColor": "#FF00FF00",
        "handleColor": "#FF0000FF", "trackColor": "#FF000000", "showLabels": false } } })";

    // Returns the parameter's normalised 0..1 value, so drags can be checked against the ends of
    // each half of the bar whatever plain range the parameter has.
    float normalised (juce::AudioProcessorParameter& parameter) { return parameter.getValue(); }

    // Runs one whole gesture at y = 10, inside the 39-pixel height: the press chooses the handle,
    // the drag sets its value, and the release ends the gesture.
    void drag (VyrRangeSliderComponent& slider, float fromX, float toX)
    {
        slider.mouseDown (mouseAt (slider, { fromX, 10.0f }));
        slider.mouseDrag (mouseAt (slider, { toX, 10.0f }));
        slider.mouseUp (mouseAt (slider, { toX, 10.0f }));
    }
}

// The bar runs from 48 to 189 (48 + 141), and its middle is at 118.5 (48 + 70.5). The low handle
// takes the left half and the high handle the right half.
TEST (VyrRangeSlider, EachHalfOfTheBarSweepsOneHandleOverItsWholeRange)
{
    ScopedTestTheme theme (barTheme);
    VyrRangeSliderComponent slider;
    slider.initialise();
    ASSERT_EQ (slider.getBounds(), juce::Rectangle<int> (0, 0, 244, 39));

    struct Hit { float x, y; int handle; };
    // Handle 0 means no handle. The left end and the middle are inclusive (48 gives 1, 118.5 gives
    // 2), and the right end is exclusive (189 gives 0). Rows -1 and 39 lie outside the height and
    // hit nothing.
    for (const auto& c : { Hit { 47.9f, 10, 0 }, Hit { 48, 10, 1 }, Hit { 118.4f, 10, 1 }, Hit { 118.5f, 10, 2 },
                           Hit { 188.9f, 10, 2 }, Hit { 189, 10, 0 }, Hit { 100, -1, 0 }, Hit { 100, 39, 0 } })
        EXPECT_EQ (slider.hitTestHandle (c.x, c.y), c.handle) << c.x << ", " << c.y;

    struct Drag { int handle; float x, value; };
    // Each half maps onto 0..1 on its own and clamps beyond it. Low: (83.25 - 48) / 70.5 = 0.5.
    // High: (153.75 - 118.5) / 70.5 = 0.5. x = 400 clamps to 1 and x = 0 clamps to 0.
    for (const auto& c : { Drag { 1, 48, 0 }, Drag { 1, 48 + 141 * 0.25f, 0.5f }, Drag { 1, 118.5f, 1 }, Drag { 1, 400, 1 },
                           Drag { 2, 118.5f, 0 }, Drag { 2, 48 + 141 * 0.75f, 0.5f }, Drag { 2, 189, 1 }, Drag { 2, 0, 0 } })
        EXPECT_NEAR (slider.proportionForDrag (c.handle, c.x), c.value, 1e-5f) << c.handle << " at " << c.x;
}

// Below 1000 the text is whole hertz, cut rather than rounded: 999.9 gives 999Hz. From 1000 up it
// is kilohertz with one decimal: 12345 gives 12.3kHz.
TEST (VyrRangeSlider, FormatsFrequencies)
{
    struct Case { float value; const char* text; };
    for (const auto& c : { Case { 20, "20Hz" }, Case { 999.9f, "999Hz" }, Case { 1000, "1.0kHz" },
                           Case { 12345, "12.3kHz" }, Case { 22000, "22.0kHz" } })
        EXPECT_EQ (VyrRangeSliderComponent::formatFrequency (c.value), c.text);
}

TEST (VyrRangeSlider, DragsTheProcessorsRangeParametersAndFollowsChangesFromElsewhere)
{
    TempHome home;
    ScopedTestTheme theme (barTheme);
    FrameworkProcessor processor;
    VyrRangeSliderComponent slider;
    slider.setProcessor (&processor);
    slider.initialise();

    auto* low = slider.getLowParameter();
    auto* high = slider.getHighParameter();
    ASSERT_NE (low, nullptr);
    ASSERT_NE (high, nullptr);
    EXPECT_EQ (processor.findParameterMetadata (low->getParameterID()), juce::String ("range_low"));
    EXPECT_EQ (processor.findParameterMetadata (high->getParameterID()), juce::String ("range_high"));

    // Low half, from its left end to its middle: the low parameter from 0 to 1.
    drag (slider, 48.0f, 48.0f);
    EXPECT_FLOAT_EQ (normalised (*low), 0.0f);
    // A drag from the left end to the middle takes the low parameter to 1. The slider's own low
    // value then matches the parameter's plain value, not its normalised one.
    drag (slider, 48.0f, 118.5f);
    EXPECT_FLOAT_EQ (normalised (*low), 1.0f);
    EXPECT_FLOAT_EQ (slider.getLowValue(), low->get());
    // High half, from the middle to its right end.
    drag (slider, 150.0f, 118.5f);
    EXPECT_FLOAT_EQ (normalised (*high), 0.0f);
    drag (slider, 150.0f, 189.0f);
    EXPECT_FLOAT_EQ (normalised (*high), 1.0f);

    // A press outside the bar starts nothing.
    low->setValueNotifyingHost (0.25f);
    // A press at 10 is left of the bar's 48-pixel offset, so it hits no handle. The low value set
    // directly just before is kept.
    drag (slider, 10.0f, 118.5f);
    EXPECT_FLOAT_EQ (normalised (*low), 0.25f);

    // Automation from elsewhere reaches the labels asynchronously.
    high->setValueNotifyingHost (high->convertTo0to1 (5000.0f));
    // The change comes from outside the slider, so the shown value updates only once messages are
    // pumped. The 1 Hz tolerance allows for the round trip through the normalised value.
    ASSERT_TRUE (MessagePump::until ([&] { return std::abs (slider.getHighValue() - 5000.0f) < 1.0f; }));
}

TEST (VyrRangeSlider, WithoutMatchingParametersItShowsTheDefaultsAndDragsOnlyHover)
{
    TempHome home;
    // Both IDs match no parameter, so the slider binds nothing. Hover and drags must still work
    // without touching any value.
    ScopedTestTheme theme (R"({ "rangeSliders": { "default": { "x": 0, "y": 0, "barLeftOffset": 48, "barWidth": 141,
        "lowParameterID": "nothing", "highParameterID": "nothing either" } } })");
    FrameworkProcessor processor;
    VyrRangeSliderComponent slider;
    slider.setProcessor (&processor);
    slider.initialise();
    EXPECT_EQ (slider.getLowParameter(), nullptr);
    EXPECT_EQ (slider.getHighParameter(), nullptr);

    slider.mouseMove (mouseAt (slider, { 60.0f, 10.0f }));
    // x = 60 is inside the low half (48 to 118.5), so the hover shows handle 1.
    EXPECT_EQ (slider.getHoverHandle(), 1);
    drag (slider, 60.0f, 100.0f);
    // With no parameters bound, the drag leaves the defaults of 20 Hz and 22 kHz.
    EXPECT_EQ (slider.getLowValue(), 20.0f);
    EXPECT_EQ (slider.getHighValue(), 22000.0f);
    slider.mouseExit (mouseAt (slider, { 300.0f, 10.0f }));
    EXPECT_EQ (slider.getHoverHandle(), 0);
}

TEST (VyrRangeSlider, PaintsTheSpanOnlyWhenTheHandlesAreInOrder)
{
    TempHome home;
    FrameworkProcessor processor;
    auto paintWith = [&] (float lowProportion, float highProportion)
    {
        VyrRangeSliderComponent slider;
        slider.setProcessor (&processor);
        slider.initialise();
        slider.getLowParameter()->setValueNotifyingHost (lowProportion);
        slider.getHighParameter()->setValueNotifyingHost (highProportion);
        EXPECT_TRUE (MessagePump::until ([&] { return slider.getLowValue() == slider.getLowParameter()->get()
                                                      && slider.getHighValue() == slider.getHighParameter()->get(); }));
        return slider.createComponentSnapshot (slider.getLocalBounds(), false, 1.0f);
    };

    ScopedTestTheme theme (barTheme);
    // u = 141 - 8: handles at 48 + 133 * p / 2 (low) and 48 + 133 * (p + 1) / 2 (high).
    const auto inOrder = paintWith (0.0f, 1.0f);
    // With u = 133, the low handle sits at 48 and the high handle at 181. Pixel 50 falls inside
    // the 8-pixel low handle, pixel 183 inside the high one, and pixel 118 between them.
    EXPECT_EQ (inOrder.getPixelAt (50, 20), juce::Colour (0xff0000ff));  // low handle
    EXPECT_EQ (inOrder.getPixelAt (118, 20), juce::Colour (0xff00ff00)); // span
    EXPECT_EQ (inOrder.getPixelAt (183, 20), juce::Colour (0xff0000ff)); // high handle
    EXPECT_EQ (inOrder.getPixelAt (20, 20), juce::Colour (0xff000000));  // track

    const auto crossed = paintWith (1.0f, 0.0f); // low handle right of the high one
    // No pixel in row 20 may have the fill colour once the handles are out of order.
    for (int x = 0; x < crossed.getWidth(); ++x)
        ASSERT_NE (crossed.getPixelAt (x, 20), juce::Colour (0xff00ff00)) << x;
}

TEST (VyrRangeSlider, AThemeWithoutFillColourPutsTheBuiltInOneBack)
{
    ScopedTestTheme theme (barTheme);
    VyrRangeSliderComponent slider;
    slider.initialise();
    // Pixel (70, 15) lies inside the filled span under the first theme.
    auto fill = [&] { return slider.createComponentSnapshot (slider.getLocalBounds(), false, 1.0f).getPixelAt (70, 15); };
    EXPECT_EQ (fill(), juce::Colour (0xff00ff00));

    // The next theme change (the slider listens) gives no fill colour.
    ASSERT_TRUE (Theme::ThemeManager::getInstance().loadThemeFromString (R"({ "rangeSliders": { "default": {
        "x": 0, "y": 0, "width": 244, "height": 39, "barWidth": 141, "barLeftOffset": 48, "showLabels": false } } })"));
    EXPECT_EQ (fill(), juce::Colour (0xffff8c45));
}
