// The editor's sliders under a real mouse and keyboard (xdotool on the test display): a drag
// on a bar is one undo step, a right-click resets, a double-click opens the value editor and
// a typed value with its unit is one undo step, a wheel step moves by one step.

#include "editor/FrameworkEditor.h"
#include "look-and-feels/CustomSlider.h"
#include "processor/FrameworkProcessor.h"

#include "support/MessagePump.h"
#include "support/ScreenPointer.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace
{
    void xdotool (const juce::StringArray& arguments) { ScreenPointer::xdotool (arguments); }

    juce::StringArray at (juce::Point<int> p) { return { "mousemove", juce::String (p.x), juce::String (p.y) }; }

    juce::StringArray operator+ (juce::StringArray a, const juce::StringArray& b)
    {
        a.addArray (b);
        return a;
    }

    struct EditorOnScreen
    {
        explicit EditorOnScreen (FrameworkProcessor& processor) : editor (processor)
        {
            editor.setTopLeftPosition (40, 40);
            editor.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            editor.setVisible (true);
            editor.toFront (true);
        }

        FrameworkEditor editor;
    };

    /** A point on a bar slider's bar at a proportion of its range (its value text is beside). */
    juce::Point<int> onBar (const CustomSlider& slider, double proportion)
    {
        const auto bounds = slider.getScreenBounds();
        const double bar = slider.barWidth > 0.0f ? slider.barWidth : (float) slider.getWidth();
        return { bounds.getX() + (int) std::lround (proportion * bar), bounds.getCentreY() };
    }
}

TEST (EditorSlidersOnScreen, MouseAndKeyboardEditsAreUndoableHostGestures)
{
    TempHome home;
    FrameworkProcessor processor;
    EditorOnScreen screen (processor);
    auto& content = *screen.editor.getContent();
    ASSERT_TRUE (MessagePump::until ([&] { return content.isInterfaceBuilt() && content.isShowing(); }));
    ASSERT_TRUE (ScreenPointer::waitUntilPlaced (content));
    ASSERT_TRUE (ScreenPointer::waitUntilFocused (content));

    auto& manager = content.getSliderManager();
    auto* wow = dynamic_cast<CustomSlider*> (manager.findSliderByThemeLookupID ("wow"));
    ASSERT_NE (wow, nullptr);
    auto* parameter = processor.getParameterBridge().findParameter ("h:entropywow");
    ASSERT_NE (parameter, nullptr);
    auto& undo = processor.getUndoManager();
    undo.clearUndoHistory();

    // A drag along the bar: the value follows the mouse, one undo step at the release.
    xdotool (at (onBar (*wow, 0.2)) + juce::StringArray { "mousedown", "1" } + at (onBar (*wow, 0.5))
             + at (onBar (*wow, 0.7)) + juce::StringArray { "mouseup", "1" });
    ASSERT_TRUE (MessagePump::until ([&] { return ! wow->isMouseButtonDown() && undo.canUndo(); }));
    EXPECT_NEAR (parameter->get(), 70.0f, 1.5f);
    ASSERT_TRUE (undo.undo());
    EXPECT_NEAR (parameter->get(), 0.0f, 1e-4f);
    EXPECT_FALSE (undo.canUndo());
    ASSERT_TRUE (MessagePump::until ([&] { return wow->getValue() == 0.0; })); // the slider follows the undo

    // A right-click puts the default back at once and records nothing.
    *parameter = 40.0f;
    ASSERT_TRUE (MessagePump::until ([&] { return std::abs (wow->getValue() - 40.0) < 0.01; })); // the slider follows first
    xdotool (at (onBar (*wow, 0.5)) + juce::StringArray { "click", "3" });
    ASSERT_TRUE (MessagePump::until ([&] { return parameter->get() == 0.0f; }));
    EXPECT_FALSE (undo.canUndo());

    // A double-click opens the value editor; a typed value with its unit is one undo step.
    xdotool (at (onBar (*wow, 0.3)) + juce::StringArray { "click", "--repeat", "2", "--delay", "80", "1" });
    juce::Label* box = nullptr;
    ASSERT_TRUE (MessagePump::until ([&]
    {
        for (auto* child : wow->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->isBeingEdited())
                box = label;
        return box != nullptr;
    }));
    undo.clearUndoHistory();
    xdotool ({ "key", "ctrl+a" });
    xdotool ({ "type", "--delay", "20", "42.5 %" });
    xdotool ({ "key", "Return" });
    ASSERT_TRUE (MessagePump::until ([&] { return parameter->get() == 42.5f; }));
    EXPECT_TRUE (undo.canUndo());
    ASSERT_TRUE (undo.undo());
    EXPECT_FALSE (undo.canUndo());

    // One wheel notch up: one step of the range's interval (or more), one undo step.
    const float before = parameter->get();
    xdotool (at (onBar (*wow, 0.5)) + juce::StringArray { "click", "4" });
    ASSERT_TRUE (MessagePump::until ([&] { return parameter->get() > before; }));
    EXPECT_TRUE (undo.canUndo());
}
