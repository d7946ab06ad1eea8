#pragma once

// Runs JUCE's message loop until a condition holds, for tests and tools that wait on timers,
// posted calls or windows.

#include <juce_events/juce_events.h>

namespace MessagePump
{
    /** Dispatches messages until condition() is true; false after timeoutMs without it. */
    template <typename Condition>
    bool until (Condition condition, int timeoutMs = 10000, int stepMs = 5)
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
