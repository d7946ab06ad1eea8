#pragma once

#include <array>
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

    /** One sample of one channel (0 <= channel < maxChannels). Output and state values within
        1e-8 of zero are stored as exactly 0, so decaying tails never turn denormal. */
    float processSample (int channel, float x) noexcept
    {
        double& s1 = z1[(std::size_t) channel];
        double& s2 = z2[(std::size_t) channel];
        double w = (double) x - active.a1 * s1 - active.a2 * s2;
        double y = active.b0 * w + active.b1 * s1 + active.b2 * s2;
        y = flushTiny (y);
        w = flushTiny (w);
        s2 = s1;
        s1 = w;
        return (float) y;
    }

    const Coefficients& getCoefficients() const noexcept { return active; }
    int getNumChannels() const noexcept { return channelCount; }
    double getSampleRate() const noexcept { return sampleRate; }

private:
    static double flushTiny (double v) noexcept { return (v >= -1.0e-8 && v <= 1.0e-8) ? 0.0 : v; }
    void recompute();

    Coefficients reference;
    Coefficients active;
    double Q = 0, VH = 0, VB = 0, VL = 0, arctanK = 0;
    int channelCount = 0;
    std::array<double, maxChannels> z1 {};
    std::array<double, maxChannels> z2 {};
    bool needsRecompute = false;
    double sampleRate = referenceSampleRate;
    int requestedChannels = 0;
};
