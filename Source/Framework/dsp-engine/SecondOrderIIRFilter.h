#pragma once

#include <array>
#include <cmath>
#include <cstddef>

/** A biquad (direct form II) for up to four channels of float samples, computed in double.
    It is given its coefficients as published for 48 kHz and re-derives them for any other
    rate through the analogue prototype they describe (a shelf, band and pass mix with gains
    VH, VB, VL and quality Q), so one table serves every sample rate. */
class SecondOrderIIRFilter
{
public:
    static constexpr int maxChannels = 4;
    static constexpr double referenceSampleRate = 48000.0;

    struct Coefficients
    {
        double b0, b1, b2, a1, a2;
    };

    /** Coefficients at 48 kHz with a0 normalised to 1. */
    SecondOrderIIRFilter (double b0, double b1, double b2, double a1, double a2);
    virtual ~SecondOrderIIRFilter() = default;

    /** Stores the rate and channel count; the coefficients are recomputed and the state
        cleared at the next process (or applyPendingPreparation). */
    virtual void prepare (double sampleRate, int numberOfChannels);
    virtual void release() {}

    /** Filters channels [0, min(numChannels, channel count)) in place; the others are left alone. */
    void process (float* const* channels, int numChannels, int numSamples);

    /** Zeroes the state of all four channels. */
    void reset();

    /** Runs the work a prepare defers: channel count, state clear and coefficients. */
    void applyPendingPreparation()
    {
        if (needsRecompute)
            recompute();
    }

    /** The direct form II memory of one channel: w[n-1] and w[n-2]. */
    struct ChannelState
    {
        double z1 = 0.0, z2 = 0.0;
    };

    /** One sample through coefficients c with state s. Output and state values within 1e-8
        of zero are stored as exactly 0, so decaying tails never turn denormal. The arithmetic
        is double; only the samples are float. */
    static float tick (const Coefficients& c, ChannelState& s, float x) noexcept
    {
        // a2 * z2 first: it is known a sample early, which shortens the recursion's critical path.
        double w = ((double) x - c.a2 * s.z2) - c.a1 * s.z1;
        double y = c.b0 * w + c.b1 * s.z1 + c.b2 * s.z2;
        y = flushTiny (y);
        w = flushTiny (w);
        s.z2 = s.z1;
        s.z1 = w;
        return (float) y;
    }

    /** One sample of one channel (0 <= channel < maxChannels). */
    float processSample (int channel, float x) noexcept { return tick (active, state[(std::size_t) channel], x); }

    /** The state of one channel, for callers that run several stages in one loop. */
    ChannelState& channelState (int channel) noexcept { return state[(std::size_t) channel]; }

    const Coefficients& getCoefficients() const noexcept { return active; }
    int getNumChannels() const noexcept { return channelCount; }
    double getSampleRate() const noexcept { return sampleRate; }

    /** v, or 0 when |v| <= 1e-8. A NaN also becomes 0, so one bad sample cannot poison the
        state for ever. */
    static double flushTiny (double v) noexcept { return std::abs (v) > 1.0e-8 ? v : 0.0; }

private:
    void recompute();

    Coefficients reference;
    Coefficients active;
    double Q = 0, VH = 0, VB = 0, VL = 0, arctanK = 0;
    int channelCount = 0;
    std::array<ChannelState, maxChannels> state {};
    bool needsRecompute = false;
    double sampleRate = referenceSampleRate;
    int requestedChannels = 0;
};
