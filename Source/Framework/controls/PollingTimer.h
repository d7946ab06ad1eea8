#pragma once

#include "gui-components/FrameClockTimer.h"

#include <functional>

/** A message-thread timer that calls a function, on the shared clock: for owners that already
    are a timer for something else. */
class PollingTimer : public FrameClockTimer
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
