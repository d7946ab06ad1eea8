#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

/** Sample instants at a fixed interval, served from readings taken at irregular ticks. The
    shared clock ticks with the display, which may be slower than the interval (two or more
    samples fall due in one tick) or faster (none in some ticks): counting the instants that
    passed keeps a trail's or strip chart's time span whatever the tick rate. Each instant lies
    between the previous reading and the current one; fractionOf says where, so a caller can
    interpolate between the two readings. */
class IntervalSampler
{
public:
    /** Starts counting from a first reading at nowMs; the first instant is one interval later. */
    void restart (double nowMs) noexcept
    {
        previousReadingMs = readingMs = lastInstantMs = baseMs = nowMs;
        stepMs = 0.0;
    }

    /** Takes the reading at nowMs and returns the number of instants since the last reading,
        at most maxSamples (the newest ones: a ring of that size would overwrite the others).
        An interval of 0 or less takes one sample per reading. */
    int samplesDue (double nowMs, double intervalMs, int maxSamples) noexcept
    {
        previousReadingMs = readingMs;
        readingMs = nowMs;
        if (maxSamples < 1)
            return 0;
        if (! (intervalMs > 0.0))
        {
            lastInstantMs = nowMs;
            stepMs = 0.0;
            return 1;
        }

        const double passed = std::floor ((nowMs - lastInstantMs) / intervalMs);
        if (! (passed >= 1.0))
            return 0;
        const double kept = juce::jmin (passed, (double) maxSamples);
        // Instant i of the kept ones is at baseMs + (i + 1) steps.
        baseMs = lastInstantMs + (passed - kept) * intervalMs;
        stepMs = intervalMs;
        lastInstantMs += passed * intervalMs;
        return (int) kept;
    }

    /** Where instant i (0 the oldest) of the last samplesDue lies between the previous reading
        (0) and the current one (1). */
    float fractionOf (int i) const noexcept
    {
        if (stepMs <= 0.0)
            return 1.0f;
        const double span = readingMs - previousReadingMs;
        if (! (span > 0.0))
            return 1.0f;
        const double instantMs = baseMs + (double) (i + 1) * stepMs;
        return (float) juce::jlimit (0.0, 1.0, (instantMs - previousReadingMs) / span);
    }

private:
    double previousReadingMs = 0.0, readingMs = 0.0, lastInstantMs = 0.0, baseMs = 0.0, stepMs = 0.0;
};
