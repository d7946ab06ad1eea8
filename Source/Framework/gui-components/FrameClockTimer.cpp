#include "FrameClockTimer.h"

#include "X11QueuedEvents.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace
{
    std::atomic<const FrameClockTimer::ManualClock*> manualClock { nullptr };
}

/** The clock behind every FrameClockTimer: ticked by the display while an editor is shown,
    else by a 16 ms JUCE timer. That timer runs only while some FrameClockTimer runs; while the
    display ticks, it only checks every quarter second that the display still does. */
class FrameClock : private juce::Timer
{
public:
    static constexpr int watchIntervalMs = 250;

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
            startTimer (displayTicking() ? watchIntervalMs : FrameClockTimer::tickMs);
    }

    /** One vertical blank of a shown editor's display. */
    void tickFromDisplay()
    {
        if (manualClock.load() != nullptr)
            return;
        const juce::ScopedLock lock (mutex);
        lastDisplayTickMs = FrameClockTimer::nowMs();
        if (isTimerRunning() && getTimerInterval() != watchIntervalMs)
            startTimer (watchIntervalMs);
        tick();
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

    /** A tick of a test's manual clock. */
    void tickByHand()
    {
        const juce::ScopedLock lock (mutex);
        tick();
    }

    /** Moves every due time by the same amount (a manual clock handing back to the real one). */
    void shiftDueTimes (double deltaMs)
    {
        const juce::ScopedLock lock (mutex);
        for (auto* timer : timers)
            if (timer != nullptr)
                timer->dueMs += deltaMs;
    }

    bool tickedByDisplay()
    {
        const juce::ScopedLock lock (mutex);
        return displayTicking();
    }

    int count()
    {
        const juce::ScopedLock lock (mutex);
        return (int) std::count_if (timers.begin(), timers.end(), [] (auto* t) { return t != nullptr; });
    }

private:
    bool displayTicking() const
    {
        return FrameClockTimer::nowMs() - lastDisplayTickMs < 3.0 * FrameClockTimer::tickMs;
    }

    void timerCallback() override
    {
        if (manualClock.load() != nullptr)
            return;
        const juce::ScopedLock lock (mutex);
        if (displayTicking())
        {
            if (getTimerInterval() != watchIntervalMs)
                startTimer (watchIntervalMs);
            return;
        }
        if (getTimerInterval() != FrameClockTimer::tickMs)
            startTimer (FrameClockTimer::tickMs);
        tick();
    }

    void tick()
    {
        if (ticking)
            return; // a callback that pumps the message loop: this tick goes on when it returns
        ticking = true;
        const double now = FrameClockTimer::nowMs();
        // Timers added by a callback join the list's end and wait for their own due time.
        for (size_t i = 0; i < timers.size(); ++i)
        {
            auto* timer = timers[i];
            // A quarter tick early counts as due: a display at 60 Hz serves 16 ms timers.
            if (timer == nullptr || now < timer->dueMs - 0.25 * FrameClockTimer::tickMs)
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
    double lastDisplayTickMs = -1.0e9;
};

FrameClockDriver::FrameClockDriver (juce::Component& shownComponent)
    : attachment (&shownComponent, []
      {
          X11QueuedEvents::deliver();
          FrameClock::get().tickFromDisplay();
      })
{
}

FrameClockTimer::~FrameClockTimer()
{
    stopTimer();
}

void FrameClockTimer::startTimer (int newIntervalMs)
{
    intervalMs = juce::jmax (1, newIntervalMs);
    dueMs = nowMs() + intervalMs;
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

bool FrameClockTimer::isTickedByDisplay()
{
    return FrameClock::get().tickedByDisplay();
}

double FrameClockTimer::nowMs()
{
    if (const auto* manual = manualClock.load())
        return manual->getNowMs();
    return juce::Time::getMillisecondCounterHiRes();
}

FrameClockTimer::ManualClock::ManualClock()
    : now (juce::Time::getMillisecondCounterHiRes())
{
    [[maybe_unused]] const ManualClock* none = nullptr;
    const bool first = manualClock.compare_exchange_strong (none, this);
    jassert (first); // one manual clock at a time
}

FrameClockTimer::ManualClock::~ManualClock()
{
    const ManualClock* self = this;
    if (manualClock.compare_exchange_strong (self, nullptr))
        // Timers still running keep their distance to their due times on the real clock.
        FrameClock::get().shiftDueTimes (juce::Time::getMillisecondCounterHiRes() - now);
}

void FrameClockTimer::ManualClock::tickAfter (double ms)
{
    now += ms;
    FrameClock::get().tickByHand();
}
