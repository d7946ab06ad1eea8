#pragma once

// The test display's pointer, for display tests whose windows are JUCE components of the test
// process: xdotool moves and clicks it, and a window is pointed at only once the X server shows
// it where JUCE places it (a window manager maps and places a new window in its own time).

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ScreenPointer
{
    /** Moves the pointer there; returns once the X server has moved it. */
    void moveTo (juce::Point<int> screenPosition);

    /** Moves the pointer there and clicks once with the button (1 left, 3 right, 4 wheel up);
        returns once the X server has had the click. */
    void clickAt (juce::Point<int> screenPosition, int button = 1);

    /** Runs xdotool with the arguments and waits for it: false when it did not succeed. */
    bool xdotool (const juce::StringArray& arguments);

    /** Pumps the message loop until the component shows on the X server at the place JUCE gives
        it (its window mapped, JUCE's position of the window the server's); false after the
        timeout, or once the component is gone. Points computed from its screen bounds then lie
        where the server has them. */
    bool waitUntilPlaced (juce::Component& component, int timeoutMs = 60000);

    /** Has the window manager activate the component's window and pumps the message loop until
        the window has the keyboard focus and JUCE knows it (JUCE's menus close at once while
        none of the process's windows has the focus); false after the timeout. */
    bool waitUntilFocused (juce::Component& component, int timeoutMs = 60000);

    /** Clicks at the point until a menu window shows where JUCE put it and stays open: JUCE
        closes a menu by itself while none of the process's windows has the keyboard focus,
        which a window manager on a loaded machine may still be handing over, so the focus is
        waited for before each click, and a click that opened nothing in ten seconds comes
        again. findMenu() names the open menu's window or null. The
        menu's window, or null after two minutes without one. */
    juce::Component* openMenuAt (juce::Component& window, juce::Point<int> p, const std::function<juce::Component*()>& findMenu);
}
