/*
 * Tests the compact bar slider look in two ways. The static computeLayout and getTextJustification
 * are checked against table cases built from a bare SliderDefinition. The instance registered as
 * "CompactBarSlider" is then driven under a ScopedTestTheme that styles the component named "bar".
 * Its text box bounds, value text, painted fill and edge, disabled state and text-box creation are
 * read back from real slider calls and rendered images.
 */
#include "look-and-feels/CompactBarSliderLookAndFeel.h"
#include "look-and-feels/LookAndFeelRegistry.h"

#include "look-and-feels/LookTestSupport.h"
#include "look-and-feels/ScopedTestTheme.h"

using LookTestSupport::near;

TEST (CompactBarSlider, LayoutPutsTheBarAtTheBottomWithTheNameAbove)
{
    struct Case { int width, height; std::optional<float> textBoxHeight, barWidth; juce::Rectangle<int> bar; int textHeight; };
    // Each row gives a size, the optional text box height and bar width, the expected bar, and the
    // text height; the text area always ends one pixel above the bar. Without overrides a 100x40
    // slider gets a 22-pixel bar at y 18. A 0.6 text box height still leaves a one-pixel bar, and
    // 500 gives the bar all 40 rows and the text none. A bar width of 0.5 halves the width, 1.5
    // gives 2 pixels, and 300 is held to the full 100.
    const Case cases[] = {
        { 100, 40, std::nullopt, std::nullopt, { 0, 18, 100, 22 }, 17 },
        { 100, 20, std::nullopt, std::nullopt, { 0, 6, 100, 14 }, 5 },
        { 100, 40, 0.6f, std::nullopt, { 0, 39, 100, 1 }, 38 },
        { 100, 40, 500.0f, std::nullopt, { 0, 0, 100, 40 }, 0 },
        { 100, 40, 20.0f, 0.5f, { 0, 20, 50, 20 }, 19 },
        { 100, 40, 20.0f, 1.0f, { 0, 20, 100, 20 }, 19 },
        { 100, 40, 20.0f, 1.5f, { 0, 20, 2, 20 }, 19 },
        { 100, 40, 20.0f, 300.0f, { 0, 20, 100, 20 }, 19 },
    };
    for (const auto& c : cases)
    {
        Theme::SliderDefinition definition;
        definition.textBoxHeight = c.textBoxHeight;
        definition.barWidth = c.barWidth;
        const auto layout = CompactBarSliderLookAndFeel::computeLayout ({ 0, 0, c.width, c.height }, definition);
        EXPECT_EQ (layout.barArea, c.bar) << c.width << "x" << c.height;
        // The text area is always anchored at the top-left and spans the whole width.
        EXPECT_EQ (layout.textArea, juce::Rectangle<int> (0, 0, c.width, c.textHeight)) << c.width << "x" << c.height;
    }

    Theme::SliderDefinition definition;
    // The first entry has a capital letter and a trailing space and must still read as centred;
    // "justify" must fall back to centredLeft, like "left".
    for (const auto& [align, justification] : { std::pair<const char*, int> { "Center ", juce::Justification::centred },
                                                { "centre", juce::Justification::centred },
                                                { "right", juce::Justification::centredRight },
                                                { "left", juce::Justification::centredLeft },
                                                { "justify", juce::Justification::centredLeft } })
    {
        definition.textAlign = juce::String (align);
        EXPECT_EQ (CompactBarSliderLookAndFeel::getTextJustification (definition).getFlags(), justification) << align;
    }
}

TEST (CompactBarSlider, FillEdgeAndTextBoxFollowThePositionAndTheEnabledState)
{
    // This is the shared instance owned by the registry, so the slider below must drop it before
    // it is destroyed.
    auto* look = dynamic_cast<CompactBarSliderLookAndFeel*> (Theme::LookAndFeelRegistry::getInstance()->find ("CompactBarSlider"));
    ASSERT_NE (look, nullptr);
    EXPECT_EQ (look->fontSize, 15.0f);

    // The JSON key "bar" only applies because the slider is given that name below. fillColor is
    // the painted fill, and thumbColor is expected as the edge line at the fill's end.
    ScopedTestTheme theme (R"({ "components": { "bar": { "type": "slider", "fillColor": "#FF00FF00", "thumbColor": "#FFFF0000",
                                                          "textBoxHeight": 20 } } })");
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
    slider.setName ("bar");
    slider.setRange (0.0, 1.0, 0.01);
    // The "unit" property is what appends " dB" to the value text checked below.
    slider.getProperties().set ("unit", " dB");
    slider.setLookAndFeel (look);
    slider.setBounds (0, 0, 100, 40);

    // The value sits inside the bar, 5 pixels from each end, and shows trailing zeros removed.
    const auto layout = look->getSliderLayout (slider);
    // The box is inset 5 pixels at each side of the 100-pixel width (x 5, width 90). It takes the
    // theme's 20-pixel height in the lower half of the 40-pixel slider.
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (5, 20, 90, 20));
    slider.setValue (0.5, juce::dontSendNotification);
    EXPECT_EQ (slider.getTextFromValue (0.5), "0.5 dB");

    const auto draw = [&] (double value)
    {
        juce::Image image (juce::Image::ARGB, 100, 40, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        // The painted position is computed from the slider's own value-to-proportion mapping, so
        // the value 0.5 in range 0..1 draws at 0.5. Both angles are passed as 0.
        look->drawRotarySlider (g, 0, 0, 100, 40, (float) slider.valueToProportionOfLength (value), 0.0f, 0.0f, slider);
        return image;
    };

    const auto half = draw (0.5);
    // At half, the fill covers x 25, the edge line falls at x 49 next to the 50-pixel midpoint,
    // and x 75 must be far from the fill colour even with a tolerance of 40.
    EXPECT_TRUE (near (half.getPixelAt (25, 30), juce::Colour (0xff00ff00)));   // filled
    EXPECT_TRUE (near (half.getPixelAt (49, 30), juce::Colour (0xffff0000)));   // the edge line
    EXPECT_FALSE (near (half.getPixelAt (75, 30), juce::Colour (0xff00ff00), 40));
    EXPECT_TRUE (near (draw (1.0).getPixelAt (97, 30), juce::Colour (0xff00ff00)));   // filled to the end

    slider.setEnabled (false);
    // Disabled, not one pixel of the bar strip may come within 10 of the fill colour, even at full
    // value.
    EXPECT_EQ (LookTestSupport::countNear (draw (1.0), { 0, 20, 100, 20 }, juce::Colour (0xff00ff00), 10), 0);

    // A text function set before (by the slider manager) stays.
    juce::Slider managed;
    managed.textFromValueFunction = [] (double) { return juce::String ("kept"); };
    std::unique_ptr<juce::Label> label (look->createSliderTextBox (managed));
    EXPECT_EQ (managed.getTextFromValue (0.3), "kept");
    // Detaches the shared registered look so the slider holds no pointer to it when it goes out of
    // scope.
    slider.setLookAndFeel (nullptr);
}
