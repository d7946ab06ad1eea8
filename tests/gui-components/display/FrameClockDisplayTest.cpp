// The shared clock on a real display: a shown window's refresh ticks it, and its own timer
// takes over once the window is gone, without the timers on it noticing; while it ticks, the
// window gets the pointer's events that Xlib read ahead of JUCE.

#include "gui-components/FrameClockTimer.h"
#include "support/MessagePump.h"
#include "support/ScreenPointer.h"

#include <gtest/gtest.h>

namespace
{
    struct CountingTimer : FrameClockTimer
    {
        void timerCallback() override { ++fired; }
        int fired = 0;
    };

    struct Window : juce::Component
    {
        Window()
        {
            setBounds (100, 100, 200, 100);
            addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            setVisible (true);
        }
        FrameClockDriver driver { *this };
    };
}

TEST (FrameClockOnScreen, TicksWithTheWindowsRefreshThenOnItsOwnTimer)
{
    CountingTimer timer;
    timer.startTimer (16);
    {
        Window window;
        ASSERT_TRUE (MessagePump::until ([] { return FrameClockTimer::isTickedByDisplay(); }));
        const int before = timer.fired;
        EXPECT_TRUE (MessagePump::until ([&] { return timer.fired - before > 10; })) << "the 16 ms timer stopped on the display's ticks";
        // Still the display's ticks (a tick that a loaded machine ran late hands over to the
        // clock's own timer until the next one comes).
        EXPECT_TRUE (MessagePump::until ([] { return FrameClockTimer::isTickedByDisplay(); }));
    }
    ASSERT_TRUE (MessagePump::until ([] { return ! FrameClockTimer::isTickedByDisplay(); }));
    const int before = timer.fired;
    EXPECT_TRUE (MessagePump::until ([&] { return timer.fired - before > 10; })) << "the clock stopped with the window";
}

namespace
{
    struct PointerTarget : juce::Component
    {
        void mouseEnter (const juce::MouseEvent&) override { ++entered; }
        int entered = 0;
    };

    /** An editor's window as far as the pointer goes: a child to point at, and the driver. */
    struct DrivenWindow : juce::Component
    {
        DrivenWindow()
        {
            addAndMakeVisible (target);
            target.setBounds (50, 40, 100, 60);
            setBounds (300, 200, 200, 150);
            addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            setVisible (true);
        }
        PointerTarget target;
        FrameClockDriver driver { *this };
    };
}

// JUCE 7 dispatches X events when its connection to the X server has data to read. Xlib also
// reads events in while it waits for a reply to a request of JUCE's (a paint asking whether an
// image is on screen, a query of the pointer...); those then waited in Xlib's queue until
// something else arrived, on a busy machine for seconds: a pointer that left a meter left its
// tooltip open.
TEST (FrameClockOnScreen, TheDriversWindowGetsThePointerEventsXlibReadAhead)
{
    DrivenWindow window;
    ScreenPointer::moveTo ({ 5, 5 }); // away from where the window opens
    ASSERT_TRUE (ScreenPointer::waitUntilPlaced (window.target));
    ASSERT_TRUE (MessagePump::until ([] { return FrameClockTimer::isTickedByDisplay(); }));
    ASSERT_EQ (window.target.entered, 0);

    // While the pointer moves onto the target, the test holds the message thread; the query of
    // the pointer then reads the X server's events in with its reply, nothing else follows.
    ScreenPointer::moveTo (window.target.getScreenBounds().getCentre());
    EXPECT_EQ (juce::Desktop::getMousePosition(), window.target.getScreenBounds().getCentre());
    EXPECT_TRUE (MessagePump::until ([&] { return window.target.entered > 0; }, 30000))
        << "the pointer's move reached the window " << window.target.entered << " times";
}
