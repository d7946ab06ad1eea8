#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** A message-thread timer that calls a function: for owners that already are a juce::Timer
    for something else. */
class PollingTimer : public juce::Timer
{
public:
    explicit PollingTimer (std::function<void()> onTick) : tick (std::move (onTick)) {}
    ~PollingTimer() override { stopTimer(); }

    void timerCallback() override
    {
        if (tick != nullptr)
            tick();
    }

private:
    std::function<void()> tick;
};
