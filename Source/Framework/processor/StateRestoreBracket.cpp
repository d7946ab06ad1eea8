/*
 * Counts restores under way through a shared Target that holds a mutex and a pointer to the count.
 * begin increments under the lock. end's posted lambda owns its own shared_ptr, so the Target
 * outlives the bracket. Clearing the pointer in the destructor turns any later decrement into a
 * no-op.
 */
#include "StateRestoreBracket.h"

#include <juce_events/juce_events.h>

StateRestoreBracket::StateRestoreBracket (std::atomic<int>& restoreCount)
    : target (std::make_shared<Target>())
{
    target->count = &restoreCount;
}

StateRestoreBracket::~StateRestoreBracket()
{
    const std::lock_guard<std::mutex> guard (target->lock);
    target->count = nullptr;
}

void StateRestoreBracket::begin()
{
    const std::lock_guard<std::mutex> guard (target->lock);
    if (target->count != nullptr)
        target->count->fetch_add (1);
}

void StateRestoreBracket::end()
{
    const auto decrement = [pending = target]
    {
        const std::lock_guard<std::mutex> guard (pending->lock);
        if (pending->count != nullptr)
            pending->count->fetch_sub (1);
    };

    if (! juce::MessageManager::callAsync (decrement))
        decrement();
}
