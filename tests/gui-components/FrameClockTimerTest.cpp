// The shared 16 ms clock behind the editor's pollers: intervals kept on average and rounded to
// whole ticks (on a clock ticked by hand), timers of one tick firing together, and callbacks
// that stop or delete timers.

#include "gui-components/FrameClockTimer.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>
#include <memory>

namespace
{
    struct CountingTimer : FrameClockTimer
    {
        void timerCallback() override
        {
            ++fired;
            lastFiredAt = juce::Time::getMillisecondCounterHiRes();
            if (onFire != nullptr)
                onFire();
        }

        int fired = 0;
        double lastFiredAt = 0.0;
        std::function<void()> onFire;
    };
}

TEST (FrameClockTimer, KeepsEachIntervalOnAverageAndFiresTimersTogether)
{
    // On a clock that ticks every 16 ms, two seconds long: each timer fires as often as its
    // interval goes into them, give or take one.
    {
        FrameClockTimer::ManualClock clock;
        CountingTimer every16, every33, every80, every100;
        every16.startTimer (16);
        every33.startTimer (33);
        every80.startTimer (80);
        every100.startTimerHz (10);
        for (int tick = 0; tick < 125; ++tick)
            clock.tickAfter (16.0);
        for (const auto& [timer, interval] : { std::pair<CountingTimer*, double> { &every16, 16.0 }, { &every33, 33.0 },
                                               { &every80, 80.0 }, { &every100, 100.0 } })
            EXPECT_NEAR (timer->fired, 2000.0 / interval, 1.0) << interval << " ms";
    }

    CountingTimer every16, every33, every80, every100;
    every16.startTimer (16);
    every33.startTimer (33);
    every80.startTimer (80);
    every100.startTimerHz (10);
    EXPECT_EQ (FrameClockTimer::getNumRunningTimers(), 4);
    EXPECT_EQ (every100.getTimerInterval(), 100);

    // On the real clock the slower timers fire on the ticks the fastest one fires on: the
    // process wakes for those ticks only (a loaded machine may now and then split one).
    std::vector<double> firings, ticks;
    for (auto* timer : { &every16, &every33, &every80, &every100 })
        timer->onFire = [&] { firings.push_back (juce::Time::getMillisecondCounterHiRes()); };
    every16.onFire = [&] { firings.push_back (ticks.emplace_back (juce::Time::getMillisecondCounterHiRes())); };

    // Ten firings of the slowest, about a second (longer on a loaded machine, whose late ticks
    // only ever make timers fire less often): none fires more often than its interval allows.
    const double start = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (MessagePump::until ([&] { return every100.fired >= 10; }));
    const double elapsedMs = juce::Time::getMillisecondCounterHiRes() - start;
    for (const auto& [timer, interval] : { std::pair<CountingTimer*, double> { &every16, 16.0 }, { &every33, 33.0 },
                                           { &every80, 80.0 }, { &every100, 100.0 } })
        EXPECT_LT (timer->fired, elapsedMs / interval * 1.2 + 1.0) << interval << " ms";
    // The clock's own timer ticks at its tick, not at the quarter second it watches a display with.
    double shortestGap = elapsedMs;
    for (size_t i = 1; i < ticks.size(); ++i)
        shortestGap = std::min (shortestGap, ticks[i] - ticks[i - 1]);
    EXPECT_LT (shortestGap, 100.0);

    std::sort (firings.begin(), firings.end());
    int wakes = 0;
    for (size_t i = 0; i < firings.size(); ++i)
        if (i == 0 || firings[i] - firings[i - 1] > 2.0)
            ++wakes;
    EXPECT_LE (wakes, every16.fired + every16.fired / 10) << "slower timers fired on ticks of their own";

    every16.stopTimer();
    EXPECT_FALSE (every16.isTimerRunning());
    EXPECT_EQ (FrameClockTimer::getNumRunningTimers(), 3);
}

TEST (FrameClockTimer, CallbacksMayStopOrDeleteTimersAndTheClockStopsWithTheLast)
{
    auto victim = std::make_unique<CountingTimer>();
    CountingTimer killer, selfStopping;
    victim->startTimer (16);
    killer.startTimer (16);
    selfStopping.startTimer (16);
    killer.onFire = [&] { victim.reset(); killer.stopTimer(); };
    selfStopping.onFire = [&] { selfStopping.stopTimer(); };

    ASSERT_TRUE (MessagePump::until ([&] { return victim == nullptr && ! selfStopping.isTimerRunning(); }));
    MessagePump::until ([] { return false; }, 100);
    EXPECT_EQ (killer.fired, 1);
    EXPECT_EQ (selfStopping.fired, 1);
    EXPECT_EQ (FrameClockTimer::getNumRunningTimers(), 0);
}
