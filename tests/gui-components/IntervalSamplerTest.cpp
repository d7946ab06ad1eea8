// Fixed-interval samples from readings at irregular ticks: the count keeps the interval's rate
// at any tick rate, and each sample, placed between two readings, lies at its own instant.

#include "gui-components/IntervalSampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST (IntervalSampler, InstantsKeepTheirIntervalAtAnyTickRate)
{
    constexpr double startMs = 1000.0, spanMs = 2000.0; // 30 to 125 samples
    for (const double ticksPerSecond : { 7.0, 30.0, 60.0, 144.0 })
    {
        for (const double intervalMs : { 16.0, 33.0, 50.0 })
        {
            IntervalSampler sampler;
            sampler.restart (startMs);
            // Each reading is its own time, so a sample placed between two readings reads the
            // instant it stands for.
            double previous = startMs, now = startMs;
            std::vector<double> instants;
            const auto ticks = std::lround (spanMs / 1000.0 * ticksPerSecond);
            for (long i = 1; i <= ticks; ++i)
            {
                now = startMs + (double) i * 1000.0 / ticksPerSecond;
                const int due = sampler.samplesDue (now, intervalMs, 1000);
                for (int k = 0; k < due; ++k)
                    instants.push_back (previous + (now - previous) * sampler.fractionOf (k));
                previous = now;
            }
            const auto where = juce::String (ticksPerSecond) + " ticks/s, " + juce::String (intervalMs) + " ms";
            ASSERT_EQ (instants.size(), (size_t) std::floor ((now - startMs) / intervalMs)) << where;
            for (size_t k = 0; k < instants.size(); ++k)
                ASSERT_NEAR (instants[k], startMs + (double) (k + 1) * intervalMs, 1e-3) << where << ", sample " << k;
        }
    }
}

TEST (IntervalSampler, KeepsOnlyTheNewestThatFitAndTakesOnePerReadingWithoutAnInterval)
{
    IntervalSampler sampler;
    sampler.restart (0.0);
    // A second of 16 ms instants (62 of them) into a ring of 10: the newest 10, 848 to 992 ms.
    ASSERT_EQ (sampler.samplesDue (1000.0, 16.0, 10), 10);
    EXPECT_FLOAT_EQ (sampler.fractionOf (0), 0.848f);
    EXPECT_FLOAT_EQ (sampler.fractionOf (9), 0.992f);
    // The count goes on from the last instant, not from the reading.
    EXPECT_EQ (sampler.samplesDue (1007.0, 16.0, 10), 0);
    ASSERT_EQ (sampler.samplesDue (1010.0, 16.0, 10), 1);
    EXPECT_FLOAT_EQ (sampler.fractionOf (0), (1008.0f - 1007.0f) / 3.0f);

    // An interval of 0 or less samples every reading, at the reading; an empty ring takes none.
    EXPECT_EQ (sampler.samplesDue (1011.0, 0.0, 10), 1);
    EXPECT_FLOAT_EQ (sampler.fractionOf (0), 1.0f);
    EXPECT_EQ (sampler.samplesDue (1012.0, -5.0, 10), 1);
    EXPECT_EQ (sampler.samplesDue (2000.0, 16.0, 0), 0);
}
