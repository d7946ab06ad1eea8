#include "X11QueuedEvents.h"

// Xlib's declarations, which JUCE's X11Symbols are written in.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX

// JUCE's hook for hosts that run its file descriptors' callbacks themselves.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace X11QueuedEvents
{
namespace
{
    bool deliveryPosted = false;
}

void deliver()
{
    if (deliveryPosted)
        return;
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return;
    auto* symbols = juce::X11Symbols::getInstance();
    {
        // Only what Xlib has already read: no request, no read from the connection.
        juce::XWindowSystemUtilities::ScopedXLock lock;
        if (symbols->xEventsQueued (display, QueuedAlready) == 0)
            return;
    }
    // JUCE's own callback for its connection, run as when the connection has data: it reads
    // and dispatches every event there is. Posted, so that it runs from the message loop as
    // it always does, never inside the caller (a window's refresh the events may close).
    deliveryPosted = true;
    juce::MessageManager::callAsync ([connection = symbols->xConnectionNumber (display)]
    {
        deliveryPosted = false;
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
    });
}
}

#else

namespace X11QueuedEvents
{
void deliver() {}
}

#endif
