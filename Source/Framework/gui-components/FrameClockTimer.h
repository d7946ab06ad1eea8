#pragma once

#include <juce_events/juce_events.h>

/** A message-thread timer with juce::Timer's interface that rides on one 16 ms clock shared
    by the whole process. Every JUCE timer wakes JUCE's timer thread and the message thread
    on its own schedule; the editor's many pollers (meters, scopes, parameter followers, the
    reel animation) at 15 to 100 ms would wake them hundreds of times a second even with
    nothing to show. On the shared clock they fire together, once per tick at most.

    Intervals are kept on average and rounded to whole ticks (16 ms fires every tick, 33 ms
    every second tick, 80 ms every fifth). Start, stop and delete from the message thread
    (or with it locked); a callback may start, stop or delete any such timer, itself too. */
class FrameClockTimer
{
public:
    static constexpr int tickMs = 16;

    FrameClockTimer() = default;
    virtual ~FrameClockTimer();

    virtual void timerCallback() = 0;

    void startTimer (int intervalMs);
    void startTimerHz (int timesPerSecond);
    void stopTimer();
    bool isTimerRunning() const noexcept { return intervalMs > 0; }
    int getTimerInterval() const noexcept { return intervalMs; }

    /** Timers on the shared clock now (for tests: none once every editor is gone). */
    static int getNumRunningTimers();

private:
    friend class FrameClock;
    int intervalMs = 0;
    double dueMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE (FrameClockTimer)
};
