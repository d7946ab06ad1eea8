// Kept apart from JUCE's GUI headers: Xlib's macros (KeyPress, Window...) clash with them.

#include "ScreenPointer.h"

#include "MessagePump.h"
#include "ScreenUser.h"

#include <chrono>
#include <iostream>

namespace ScreenPointer
{
bool xdotool (const juce::StringArray& arguments)
{
    std::vector<std::string> command { "xdotool" };
    for (const auto& argument : arguments)
        command.push_back (argument.toStdString());
    return ScreenUser::run (command);
}

void moveTo (juce::Point<int> p)
{
    xdotool ({ "mousemove", juce::String (p.x), juce::String (p.y) });
}

void clickAt (juce::Point<int> p, int button)
{
    xdotool ({ "mousemove", juce::String (p.x), juce::String (p.y), "click", juce::String (button) });
}

bool waitUntilPlaced (juce::Component& component, int timeoutMs)
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;
    // A menu may close while it is waited for: then it is not placed, and never read again.
    juce::Component::SafePointer<juce::Component> watched (&component);
    juce::Component::SafePointer<juce::Component> window (component.getTopLevelComponent());
    const bool placed = MessagePump::until ([&]
    {
        if (watched == nullptr || window == nullptr)
            return true;
        const auto handle = (::Window) (juce::pointer_sized_uint) window->getWindowHandle();
        if (handle == 0 || ! watched->isShowing())
            return false;
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (display, handle, &attributes) == 0 || attributes.map_state != IsViewable)
            return false;
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates (display, handle, DefaultRootWindow (display), 0, 0, &x, &y, &child);
        return juce::Point<int> (x, y) == window->getScreenPosition();
    }, timeoutMs);
    XCloseDisplay (display);
    return placed && watched != nullptr && window != nullptr;
}

bool waitUntilFocused (juce::Component& component, int timeoutMs)
{
    // A window manager need not focus a new window: openbox withholds the focus from one that
    // maps after the user's last input elsewhere (earlier tests' clicks). Ask it to activate
    // the window, as a taskbar does, and again every few seconds while it has not.
    auto* window = component.getTopLevelComponent();
    auto lastAsk = std::chrono::steady_clock::time_point {};
    return MessagePump::until ([&]
    {
        auto* peer = component.getPeer();
        if (peer != nullptr && peer->isFocused() && juce::Process::isForegroundProcess())
            return true;
        const auto handle = (juce::pointer_sized_uint) window->getWindowHandle();
        const auto now = std::chrono::steady_clock::now();
        if (handle != 0 && now - lastAsk > std::chrono::seconds (3))
        {
            xdotool ({ "windowactivate", juce::String ((juce::uint64) handle) });
            lastAsk = now;
        }
        return false;
    }, timeoutMs);
}
}

namespace ScreenPointer
{
juce::Component* openMenuAt (juce::Component& window, juce::Point<int> p, const std::function<juce::Component*()>& findMenu)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes (2);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (! waitUntilFocused (window))
            return nullptr;
        clickAt (p);
        // A click that opened nothing in ten seconds was lost: a user clicks again.
        if (! MessagePump::until ([&] { return findMenu() != nullptr; }, 10000))
        {
            std::cerr << "a click on the menu's button opened nothing\n";
            continue;
        }
        if (waitUntilPlaced (*findMenu()))
        {
            // JUCE's menus take a release as a choice only once they have been open 250 ms.
            MessagePump::until ([] { return false; }, 300);
            if (auto* menu = findMenu())
                return menu;
        }
        std::cerr << "the menu closed by itself: the focus was elsewhere\n";
    }
    return nullptr;
}
}
