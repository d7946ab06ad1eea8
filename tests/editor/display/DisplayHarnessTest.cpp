// The display harness itself: a JUCE window appears on the test display under the window
// manager, and an X protocol error is counted instead of ending the test process.

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include "support/TestDisplay.h"

TEST (DisplayHarness, JuceWindowIsShownOnTheTestDisplay)
{
    juce::Component window;
    window.setSize (320, 200);
    window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    window.setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    EXPECT_TRUE (window.isShowing());
    EXPECT_EQ (peer->getBounds().getWidth(), 320);
    ASSERT_NE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr);
}

TEST (DisplayHarness, XErrorIsCountedNotFatal)
{
    Display* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    const int before = TestDisplay::XErrorCounter::count();
    XMapWindow (display, (Window) 0x7fffff0); // no such window: BadWindow
    XSync (display, False);
    XCloseDisplay (display);
    EXPECT_EQ (TestDisplay::XErrorCounter::count(), before + 1);
}
