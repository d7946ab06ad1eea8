/*
 * Tests CustomSlider's mouse handling with its click modes. Most tests build a horizontal slider
 * through barSlider, which installs a look whose track is the whole component and snaps to the
 * mouse, so a pixel position maps straight to a value. Each test then sets the slider's public
 * mode fields (barWidth, bottomExclusion, textToggleMode, dropdownMode, textSelectorMode, options)
 * and calls mouseDown, mouseUp, mouseDrag, mouseWheelMove or mouseDoubleClick directly, checking
 * the value, menu or editor state. The lock test depends on call order: a drag started before
 * locking must still finish.
 */
#include "look-and-feels/CustomSlider.h"

#include "look-and-feels/ThemedLookAndFeel.h"
#include "look-and-feels/LookTestSupport.h"
#include "support/JuceAssertions.h"

#include <gtest/gtest.h>

using LookTestSupport::mouseAt;
using LookTestSupport::rightButton;

namespace
{
    /** The slider's whole area is its track, as under the product looks, so positions map
        to values without the default look's thumb indent. */
    struct FullTrackLook : juce::LookAndFeel_V4
    {
        // The whole local bounds become the slider's track and the text box area is empty, so x
        // maps to value with no thumb indent at either end.
        juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override
        {
            return { slider.getLocalBounds(), {} };
        }
    };

    FullTrackLook& fullTrackLook()
    {
        // A single function-local static that lives for the rest of the process, so it outlives
        // every slider that points at it.
        static FullTrackLook look;
        return look;
    }

    // With snapping on and interval 0, a mouse-down sets the value straight from the position with
    // no rounding. Over a width of 199, x equals the value.
    std::unique_ptr<CustomSlider> barSlider (int width, int height)
    {
        auto slider = CustomSlider::makeCustomSlider();
        slider->setLookAndFeel (&fullTrackLook());
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider->setSliderSnapsToMousePosition (true);
        slider->setRange (0.0, 199.0, 0.0);
        slider->setBounds (0, 0, width, height);
        return slider;
    }

    // The same event is used for down and up, so no drag happens between them.
    void click (CustomSlider& slider, juce::Point<float> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        const auto e = mouseAt (slider, at, mods);
        slider.mouseDown (e);
        slider.mouseUp (e);
    }
}

TEST (CustomSlider, StartsWithEveryModeOffAndTheWholeSliderClickable)
{
    auto slider = CustomSlider::makeCustomSlider();
    // A new slider must start with every mode off: no bar width, no bottom strip, no options,
    // unlocked and no depth control.
    EXPECT_EQ (slider->barWidth, 0.0f);
    EXPECT_EQ (slider->bottomExclusion, 0.0f);
    EXPECT_FALSE (slider->textToggleMode || slider->dropdownMode || slider->textSelectorMode);
    EXPECT_TRUE (slider->options.empty());
    EXPECT_FALSE (slider->isValueLocked());
    EXPECT_EQ (slider->depthControl, nullptr);
}

TEST (CustomSlider, ClickInsideTheBarIsStretchedToTheWholeWidthAndBesideItIsIgnored)
{
    // Range 0..199 over 199 pixels: the value is the stretched x.
    auto slider = barSlider (199, 20);
    // Only x below 141 counts, stretched by 199 / 141. For example, 70.5 is half of 141 and gives
    // 99.5, and 28.2 is a fifth and gives 39.8.
    slider->barWidth = 141.0f;

    click (*slider, { 70.5f, 10.0f });
    EXPECT_NEAR (slider->getValue(), 99.5, 1e-3);
    click (*slider, { 28.2f, 10.0f });
    EXPECT_NEAR (slider->getValue(), 39.8, 1e-3);

    slider->setValue (5.0);
    click (*slider, { 150.0f, 10.0f });  // on the value text beside the bar
    EXPECT_EQ (slider->getValue(), 5.0);

    slider->barWidth = 0.0f;              // 0: the whole width is the bar
    click (*slider, { 150.0f, 10.0f });
    EXPECT_NEAR (slider->getValue(), 150.0, 1e-3);
}

TEST (CustomSlider, BottomStripIgnoresClicksAndTheRestIsStretchedToTheFullHeight)
{
    auto slider = CustomSlider::makeCustomSlider();
    slider->setLookAndFeel (&fullTrackLook());
    slider->setSliderStyle (juce::Slider::LinearVertical);
    slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider->setSliderSnapsToMousePosition (true);
    slider->setRange (0.0, 100.0, 0.0);
    slider->setBounds (0, 0, 20, 100);
    // The bottom 16 of the 100 rows ignore clicks, so y 90 leaves the value at 77.
    slider->bottomExclusion = 16.0f;
    slider->setValue (77.0);

    click (*slider, { 10.0f, 90.0f });
    EXPECT_EQ (slider->getValue(), 77.0);

    // y = 42 is handled at 42 / 84 x 100 = 50; y = 21 at 25, a quarter from the top.
    click (*slider, { 10.0f, 42.0f });
    EXPECT_NEAR (slider->getValue(), 50.0, 1e-3);
    click (*slider, { 10.0f, 21.0f });
    EXPECT_NEAR (slider->getValue(), 75.0, 1e-3);
}

TEST (CustomSlider, TextToggleFlipsAroundTheMiddleOfTheRange)
{
    struct Case { double before, after; };
    // On a 0..1 range, a value at or above 0.5 flips to 0 and anything below flips to 1, wherever
    // the click lands.
    for (const auto& c : { Case { 0.5, 0.0 }, Case { 0.49, 1.0 }, Case { 1.0, 0.0 }, Case { 0.0, 1.0 } })
    {
        auto slider = barSlider (100, 20);
        slider->setRange (0.0, 1.0, 0.0);
        slider->textToggleMode = true;
        slider->setValue (c.before);

        const auto e = mouseAt (*slider, { 30.0f, 10.0f });
        slider->mouseDown (e);
        slider->mouseDrag (e.withNewPosition (juce::Point<float> (90.0f, 10.0f)));  // drags change nothing
        slider->mouseUp (e);
        EXPECT_EQ (slider->getValue(), c.after) << "from " << c.before;
    }
}

TEST (CustomSlider, DropdownMenuListsOptionsThenNumberedFallbacksAndTicksTheCurrentValue)
{
    auto slider = barSlider (120, 20);
    slider->setRange (0.0, 3.0, 1.0);
    slider->dropdownMode = true;
    // Two names for four values (0..3, step 1): the menu uses the names, then "Option 3" and
    // "Option 4". Item ids are value + 1, so the value 1 ticks id 2.
    slider->options = { "Half Inch", "Quarter Inch" };
    slider->setValue (1.0);

    juce::StringArray texts;
    juce::Array<int> ids, ticked;
    const auto menu = slider->buildDropdownMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        texts.add (item.text);
        ids.add (item.itemID);
        if (item.isTicked)
            ticked.add (item.itemID);
        EXPECT_TRUE (item.isEnabled);
    }

    EXPECT_EQ (texts, juce::StringArray ({ "Half Inch", "Quarter Inch", "Option 3", "Option 4" }));
    EXPECT_EQ (ids, juce::Array<int> ({ 1, 2, 3, 4 }));
    EXPECT_EQ (ticked, juce::Array<int> ({ 2 }));
}

TEST (CustomSlider, LockedSliderIgnoresDownDragDoubleClickAndWheelButFinishesAMouseUp)
{
    auto slider = barSlider (199, 20);
    int dragEnds = 0;
    slider->onDragEnd = [&dragEnds] { ++dragEnds; };

    const auto down = mouseAt (*slider, { 20.0f, 10.0f });
    // Snapping makes this down set the value to 20 before the lock is applied.
    slider->mouseDown (down);                    // starts a drag while unlocked
    EXPECT_NEAR (slider->getValue(), 20.0, 1e-3);

    slider->setValueLocked (true);
    EXPECT_TRUE (slider->isValueLocked());
    // The lock is mirrored into the "valueLocked" component property, where other code can read
    // it.
    EXPECT_TRUE ((bool) slider->getProperties()["valueLocked"]);

    slider->mouseDrag (down.withNewPosition (juce::Point<float> (150.0f, 10.0f)));
    EXPECT_NEAR (slider->getValue(), 20.0, 1e-3);
    slider->mouseUp (down);
    // The lock blocks the drag but not the end of the drag begun while unlocked, so onDragEnd
    // still fires exactly once.
    EXPECT_EQ (dragEnds, 1);

    click (*slider, { 120.0f, 10.0f });
    const auto hover = mouseAt (*slider, { 120.0f, 10.0f }, juce::ModifierKeys());
    juce::MouseWheelDetails wheel { 0.0f, 1.0f, false, false, false };
    slider->mouseWheelMove (hover, wheel);
    EXPECT_NEAR (slider->getValue(), 20.0, 1e-3);

    slider->setValueLocked (false);
    slider->mouseWheelMove (hover, wheel);
    // Once unlocked, the same wheel event must move the value.
    EXPECT_GT (slider->getValue(), 20.0);
}

TEST (CustomSlider, RightClickNeverChangesTheValueInAnyMode)
{
    auto slider = barSlider (199, 20);
    slider->setValue (10.0);
    // Right clicks must not set a value by position, nor flip it in text toggle mode.
    click (*slider, { 150.0f, 10.0f }, rightButton());
    EXPECT_EQ (slider->getValue(), 10.0);

    slider->setRange (0.0, 1.0, 0.0);
    slider->setValue (0.0);
    slider->textToggleMode = true;
    click (*slider, { 50.0f, 10.0f }, rightButton());
    EXPECT_EQ (slider->getValue(), 0.0);
}

TEST (CustomSlider, TextSelectorAsksTheLookAndKeepsTheValueWhenNoOptionIsUnderTheClick)
{
    struct PickingLook : Theme::ThemedLookAndFeel
    {
        // Returns no option (-1) left of x 50 and index 2 to the right; the slider is expected to
        // set minimum + index, which is 1 + 2 = 3.
        int getOptionIndexAt (float x, juce::Slider&) override { return x < 50.0f ? -1 : 2; }
    } look;

    auto slider = barSlider (100, 20);
    slider->setRange (1.0, 5.0, 1.0);
    slider->textSelectorMode = true;
    slider->setValue (1.0);

    // The base look has no options: nothing happens.
    Theme::ThemedLookAndFeel plainLook;
    slider->setLookAndFeel (&plainLook);
    click (*slider, { 80.0f, 10.0f });
    EXPECT_EQ (slider->getValue(), 1.0);

    slider->setLookAndFeel (&look);
    click (*slider, { 20.0f, 10.0f });
    EXPECT_EQ (slider->getValue(), 1.0);
    click (*slider, { 80.0f, 10.0f });
    EXPECT_EQ (slider->getValue(), 3.0);  // minimum + index

    // The wheel still moves it.
    juce::MouseWheelDetails wheel { 0.0f, 1.0f, false, false, false };
    slider->mouseWheelMove (mouseAt (*slider, { 10.0f, 10.0f }, juce::ModifierKeys()), wheel);
    EXPECT_NE (slider->getValue(), 3.0);
    // Drops the local looks before the scope ends; plainLook is declared after the slider and
    // would be destroyed first.
    slider->setLookAndFeel (nullptr);
}

TEST (CustomSlider, DoubleClickOpensTheValueEditorOnlyOutsideTheClickModes)
{
    auto slider = barSlider (199, 20);
    slider->setTextBoxStyle (juce::Slider::TextBoxRight, false, 50, 20);
    // Finds the value label created by the TextBoxRight style among the slider's children.
    auto* valueBox = [&slider]() -> juce::Label*
    {
        for (auto* child : slider->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }();
    ASSERT_NE (valueBox, nullptr);

    slider->dropdownMode = true;
    // In dropdown mode a double click must not open the text editor.
    slider->mouseDoubleClick (mouseAt (*slider, { 10.0f, 10.0f }, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_FALSE (valueBox->isBeingEdited());

    slider->dropdownMode = false;
    ScopedJuceAssertionsAllowed editorFocusOffScreen;  // headless: the editor cannot take focus
    slider->mouseDoubleClick (mouseAt (*slider, { 10.0f, 10.0f }, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_TRUE (valueBox->isBeingEdited());
    // Closes the editor opened by the double click before the slider is destroyed.
    valueBox->hideEditor (true);
}

TEST (CustomSlider, DepthHandleSitsInTheTopRightCorner)
{
    auto slider = barSlider (199, 40);
    slider->depthControl = std::make_unique<juce::Component>();
    slider->addAndMakeVisible (*slider->depthControl);
    // The handle is placed when the slider is resized, after the child was added. At 180x40 the
    // 8x8 handle sits at x 171, with its right edge one pixel inside the slider.
    slider->setBounds (0, 0, 180, 40);
    EXPECT_EQ (slider->depthControl->getBounds(), juce::Rectangle<int> (171, 20, 8, 8));
}

TEST (CustomSlider, ValueTextLosesTheMinusSignBeforeZeroOnly)
{
    auto slider = barSlider (199, 20);
    slider->setRange (-1.0, 1.0, 0.0);
    slider->setNumDecimalPlacesToDisplay (1);
    // At one decimal, -0.04 rounds to a negative zero and the sign is dropped, while -0.5 keeps
    // it. The suffix does not stop the sign from being removed.
    EXPECT_EQ (slider->getTextFromValue (-0.04), "0.0");
    EXPECT_EQ (slider->getTextFromValue (-0.5), "-0.5");

    slider->setTextValueSuffix (" dB");
    EXPECT_EQ (slider->getTextFromValue (-0.01), "0.0 dB");
}
