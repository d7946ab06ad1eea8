// The shared clock on a real display: a shown window's refresh ticks it, and its own timer
// takes over once the window is gone, without the timers on it noticing.

#include "gui-components/FrameClockTimer.h"
#include "support/MessagePump.h"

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
        ASSERT_TRUE (MessagePump::until ([] { return FrameClockTimer::isTickedByDisplay(); }, 5000));
        const int before = timer.fired;
        MessagePump::until ([] { return false; }, 500);
        EXPECT_GT (timer.fired - before, 10) << "a 16 ms timer hardly fired on the display's ticks";
        EXPECT_TRUE (FrameClockTimer::isTickedByDisplay());
    }
    ASSERT_TRUE (MessagePump::until ([] { return ! FrameClockTimer::isTickedByDisplay(); }, 2000));
    const int before = timer.fired;
    MessagePump::until ([] { return false; }, 500);
    EXPECT_GT (timer.fired - before, 10) << "the clock stopped with the window";
}
