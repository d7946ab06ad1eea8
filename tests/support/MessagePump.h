#pragma once

// Runs JUCE's message loop until a condition holds, for tests and tools that wait on timers,
// posted calls or windows.

#include <juce_events/juce_events.h>

namespace MessagePump
{
    /** Dispatches messages until condition() is true; false after timeoutMs without it. The
        default is generous: timers, threads and windows run late on a loaded machine, and a
        wait that is met returns as soon as it is. */
    template <typename Condition>
    bool until (Condition condition, int timeoutMs = 60000, int stepMs = 5)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (stepMs);
        }
        return true;
    }
}
