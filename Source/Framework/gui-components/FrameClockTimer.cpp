#include "FrameClockTimer.h"

#include <algorithm>
#include <vector>

/** The one JUCE timer behind every FrameClockTimer: runs while any of them runs. */
class FrameClock : private juce::Timer
{
public:
    static FrameClock& get()
    {
        static FrameClock clock;
        return clock;
    }

    void add (FrameClockTimer& timer)
    {
        const juce::ScopedLock lock (mutex);
        if (std::find (timers.begin(), timers.end(), &timer) == timers.end())
            timers.push_back (&timer);
        if (! isTimerRunning())
            startTimer (FrameClockTimer::tickMs);
    }

    void remove (FrameClockTimer& timer)
    {
        const juce::ScopedLock lock (mutex);
        const auto found = std::find (timers.begin(), timers.end(), &timer);
        if (found == timers.end())
            return;
        // While a tick walks the list, the slot is only emptied; the tick compacts it.
        *found = nullptr;
        if (! ticking)
            compact();
    }

    int count()
    {
        const juce::ScopedLock lock (mutex);
        return (int) std::count_if (timers.begin(), timers.end(), [] (auto* t) { return t != nullptr; });
    }

private:
    void timerCallback() override
    {
        const juce::ScopedLock lock (mutex);
        ticking = true;
        const double now = juce::Time::getMillisecondCounterHiRes();
        // Timers added by a callback join the list's end and wait for their own due time.
        for (size_t i = 0; i < timers.size(); ++i)
        {
            auto* timer = timers[i];
            // Due within half a tick counts as due: intervals round to whole ticks.
            if (timer == nullptr || now < timer->dueMs - 0.5 * FrameClockTimer::tickMs)
                continue;
            timer->dueMs += timer->intervalMs;
            if (timer->dueMs < now)
                timer->dueMs = now + timer->intervalMs; // fell behind: no burst of catching up
            timer->timerCallback(); // may delete the timer: not touched afterwards
        }
        ticking = false;
        compact();
    }

    void compact()
    {
        timers.erase (std::remove (timers.begin(), timers.end(), nullptr), timers.end());
        if (timers.empty())
            stopTimer();
    }

    juce::CriticalSection mutex;
    std::vector<FrameClockTimer*> timers;
    bool ticking = false;
};

FrameClockTimer::~FrameClockTimer()
{
    stopTimer();
}

void FrameClockTimer::startTimer (int newIntervalMs)
{
    intervalMs = juce::jmax (1, newIntervalMs);
    dueMs = juce::Time::getMillisecondCounterHiRes() + intervalMs;
    FrameClock::get().add (*this);
}

void FrameClockTimer::startTimerHz (int timesPerSecond)
{
    if (timesPerSecond > 0)
        startTimer (1000 / timesPerSecond);
    else
        stopTimer();
}

void FrameClockTimer::stopTimer()
{
    if (intervalMs <= 0)
        return;
    intervalMs = 0;
    FrameClock::get().remove (*this);
}

int FrameClockTimer::getNumRunningTimers()
{
    return FrameClock::get().count();
}
