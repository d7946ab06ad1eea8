#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A message-thread timer with juce::Timer's interface that rides on one clock shared by the
    whole process. Every JUCE timer wakes JUCE's timer thread and the message thread on its
    own schedule; the editor's many pollers (meters, scopes, parameter followers, the reel
    animation) at 15 to 100 ms would wake them hundreds of times a second even with nothing to
    show. On the shared clock they fire together.

    The clock ticks with the display's refresh of an open editor (FrameClockDriver): the window
    is woken for it anyway. Without one it ticks every 16 ms on a JUCE timer of its own. Each
    timer fires on the first tick at or after its due time (a quarter tick early counts), so
    intervals are kept on average, but a timer faster than the display fires once per tick:
    whatever moves with time measures the time that passed (nowMs) instead of counting
    callbacks. Start, stop and delete from the message thread (or with it locked); a callback
    may start, stop or delete any such timer, itself too. */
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
    /** Whether a shown editor's display ticks the clock now (else its own 16 ms timer does). */
    static bool isTickedByDisplay();

    /** Milliseconds on the clock the timers run by (monotonic; a ManualClock's while one
        lives). What moves with time reads its elapsed time here. */
    static double nowMs();

    /** A clock that moves and ticks only when told, for tests: while one lives, neither the
        display nor the fallback timer ticks the shared clock, and nowMs reads this clock. It
        starts at the real time. One at a time, on the message thread. */
    class ManualClock
    {
    public:
        ManualClock();
        ~ManualClock();

        /** Moves the clock on by the given milliseconds, then ticks every due timer. */
        void tickAfter (double ms);
        double getNowMs() const noexcept { return now; }

    private:
        double now;

        JUCE_DECLARE_NON_COPYABLE (ManualClock)
    };

private:
    friend class FrameClock;
    int intervalMs = 0;
    double dueMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE (FrameClockTimer)
};

/** Ticks the shared clock with the vertical blank of the display a component is shown on, and
    has JUCE deliver the window events Xlib already holds (X11QueuedEvents); the editor holds
    one for as long as it lives. */
class FrameClockDriver
{
public:
    explicit FrameClockDriver (juce::Component& shownComponent);

private:
    juce::VBlankAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE (FrameClockDriver)
};
