// Slider and parameter in step: drags, wheel steps and typed values are host gestures and
// undo steps on the processor's undo manager; right-click resets; host changes move the
// slider at the sync timer's next poll.

#include "SliderTestSupport.h"

#include "look-and-feels/LookTestSupport.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

using namespace SliderTestSupport;
using LookTestSupport::mouseAt;

namespace
{
    /** A manager over one free-running 0..1 control (no step), its slider 200 pixels wide. */
    struct OneSlider
    {
        explicit OneSlider (int sensitivityPercent = 100)
        {
            parameter = p.addControl ("free", 0.5, 0.0, 1.0, 0.0);
            p.processor.getSettingsStore()->sliderSensitivity = sensitivityPercent;
            manager.createSliders();
            slider = sliderFor (manager, "free");
            slider->setBounds (0, 0, 200, 40);
            for (const auto& l : manager.mouseListeners)
                if (l->slider == slider)
                    listener = l.get();
            // The initial value arrives asynchronously and writes the parameter once.
            MessagePump::until ([] { return false; }, 20);
        }

        /** A left-button drag, as the component delivers it: the slider, then its listener. */
        void drag (std::initializer_list<std::pair<float, juce::ModifierKeys>> moves, float startX = 100.0f)
        {
            const auto buttons = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
            // Keys held before the press come with the press.
            const auto down = mouseAt (*slider, { startX, 20.0f }, moves.begin()->second.withFlags (juce::ModifierKeys::leftButtonModifier));
            slider->mouseDown (down);
            listener->mouseDown (down);
            float x = startX;
            for (const auto& [dx, mods] : moves)
            {
                x = startX + dx;
                const auto move = mouseAt (*slider, { x, 20.0f }, mods.withFlags (juce::ModifierKeys::leftButtonModifier));
                slider->mouseDrag (move);
                listener->mouseDrag (move);
            }
            const auto up = mouseAt (*slider, { x, 20.0f }, buttons);
            slider->mouseUp (up);
            listener->mouseUp (up);
        }

        int undoSteps()
        {
            auto& undo = p.processor.getUndoManager();
            int steps = 0;
            while (undo.canUndo())
            {
                undo.undo();
                ++steps;
            }
            while (undo.canRedo())
                undo.redo();
            return steps;
        }

        TestProcessor p;
        SliderManager manager { p.processor };
        juce::AudioParameterFloat* parameter = nullptr;
        CustomSlider* slider = nullptr;
        SliderMouseListener* listener = nullptr;
    };
}

TEST (SliderEditing, AFinishedDragThatMovedTheValueIsOneUndoStep)
{
    OneSlider s;
    int recorded = 0;
    s.manager.onUndoRecorded = [&] { ++recorded; };
    ASSERT_FLOAT_EQ (s.parameter->get(), 0.5f);

    s.drag ({ { 0.01f, {} } }); // 0.00005: below the threshold
    EXPECT_NEAR (s.parameter->get(), 0.50005f, 1e-6);
    EXPECT_FALSE (s.p.processor.getUndoManager().canUndo());
    EXPECT_EQ (recorded, 0);

    s.drag ({ { 10.0f, {} }, { 19.99f, {} } }); // 200 pixels for the range: to 0.6
    EXPECT_NEAR (s.parameter->get(), 0.6f, 1e-5);
    EXPECT_EQ (recorded, 1);
    EXPECT_EQ ((double) s.slider->getProperties()["valueBeforeDrag"], (double) 0.50005f);

    auto& undo = s.p.processor.getUndoManager();
    ASSERT_TRUE (undo.undo());
    EXPECT_NEAR (s.parameter->get(), 0.50005f, 1e-6);
    EXPECT_FALSE (undo.canUndo());
    ASSERT_TRUE (undo.redo());
    EXPECT_NEAR (s.parameter->get(), 0.6f, 1e-5);

    s.drag ({ { -40.0f, {} } });
    EXPECT_EQ (recorded, 2);
    EXPECT_EQ (s.undoSteps(), 2); // each drag its own transaction
}

TEST (SliderEditing, WheelStepsAndTypedValuesAreUndoStepsAndClickModesAreNot)
{
    OneSlider s;
    const auto noButton = mouseAt (*s.slider, { 50.0f, 20.0f }, juce::ModifierKeys());
    juce::MouseWheelDetails wheel { 0.0f, 0.5f, false, false, false };
    s.slider->mouseWheelMove (noButton, wheel);
    EXPECT_NE (s.parameter->get(), 0.5f);
    EXPECT_EQ (s.undoSteps(), 1);

    // Typed with its unit, into the value box.
    juce::Label* box = nullptr;
    for (auto* child : s.slider->getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;
    ASSERT_NE (box, nullptr);
    box->setText ("0.25 %", juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (s.parameter->get(), 0.25f);
    EXPECT_EQ (s.undoSteps(), 2);

    // A text-toggle click changes the parameter without a gesture or undo step.
    s.manager.pollParameterChanges(); // the undo and redo above have reached the slider
    s.slider->textToggleMode = true;
    const auto click = mouseAt (*s.slider, { 50.0f, 20.0f });
    s.slider->mouseDown (click);
    s.slider->mouseUp (click);
    EXPECT_TRUE (MessagePump::until ([&] { return s.parameter->get() == 1.0f; }));
    EXPECT_EQ (s.undoSteps(), 2);
}

TEST (SliderEditing, DragSensitivityFromTheSettingsWithAFineMode)
{
    struct Case
    {
        int sensitivity;
        juce::ModifierKeys mods;
        float expected; // after 20 pixels from 0
    };
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    const Case cases[] = {
        { 100, {}, 0.1f },     // 200 pixels for the range
        { 50, {}, 0.2f },      // 100
        { 50, shift, 0.05f },  // 400
        { 50, ctrl, 0.05f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sensitivity) + " " + juce::String (c.mods.getRawFlags()));
        OneSlider s (c.sensitivity);
        s.slider->setValue (0.0, juce::sendNotificationSync);
        s.drag ({ { 20.0f, c.mods } }, 10.0f);
        EXPECT_NEAR (s.parameter->get(), c.expected, 1e-5);
        EXPECT_EQ (s.slider->getMouseDragSensitivity(), 2 * c.sensitivity); // back without the fine factor
    }

    // Letting go of Shift mid-drag returns to the normal distance at the next move.
    OneSlider s (50);
    s.slider->setValue (0.0, juce::sendNotificationSync);
    s.drag ({ { 20.0f, shift }, { 40.0f, shift }, { 40.5f, {} }, { 40.0f, {} } }, 10.0f);
    EXPECT_NEAR (s.parameter->get(), 0.4f, 1e-5);
}

TEST (SliderEditing, RightClickResetsToTheDefaultEvenWhenLocked)
{
    OneSlider s;
    s.slider->setValue (0.9, juce::sendNotificationSync);
    ASSERT_FLOAT_EQ (s.parameter->get(), 0.9f);
    s.slider->setValueLocked (true);

    const auto right = mouseAt (*s.slider, { 150.0f, 20.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    s.slider->mouseDown (right);
    s.listener->mouseDown (right);
    EXPECT_FLOAT_EQ (s.parameter->get(), 0.5f); // the DSP control's default, written at once
    EXPECT_FALSE (s.p.processor.getUndoManager().canUndo());
}

TEST (SliderEditing, HostChangesFromAnotherThreadMoveTheSliderAtTheNextPoll)
{
    OneSlider s;
    std::thread host ([&] { s.parameter->setValueNotifyingHost (0.25f); });
    host.join();
    EXPECT_DOUBLE_EQ (s.slider->getValue(), 0.5); // nothing touched the slider off the message thread
    s.manager.pollParameterChanges();
    EXPECT_DOUBLE_EQ (s.slider->getValue(), 0.25);
    EXPECT_FALSE (s.p.processor.getUndoManager().canUndo());

    // The timer does the same on its own.
    std::thread ([&] { s.parameter->setValueNotifyingHost (0.75f); }).join();
    EXPECT_TRUE (MessagePump::until ([&] { return s.slider->getValue() == 0.75; }));
}
