/*
 * Re-derives a biquad published for 48 kHz at any sample rate: the constructor turns the
 * coefficients into analogue prototype parameters once, prepare only records the rate and channel
 * count, and the next process (through applyPendingPreparation) runs recompute, which clamps the
 * channels, clears the state and rebuilds the active coefficients.
 */
#include "SecondOrderIIRFilter.h"

#include <algorithm>
#include <cmath>

SecondOrderIIRFilter::SecondOrderIIRFilter (double b0, double b1, double b2, double a1, double a2)
    : reference { b0, b1, b2, a1, a2 }, active (reference)
{
    // Invert the bilinear transform of a prototype H(s) = (VL + VB s/Q + VH s^2) / (1 + s/Q + s^2)
    // whose frequency is prewarped to K = tan(pi f / 48000).
    const double u = 1.0 / (a2 - a1 + 1.0);
    const double d = a1 + a2 + 1.0;
    const double K = std::sqrt (u * d);
    Q = K / ((2.0 - 2.0 * a2) * u);
    arctanK = std::atan (K);
    VH = (b0 - b1 + b2) * u;
    VB = (b0 - b2) / (1.0 - a2);
    VL = (b0 + b1 + b2) / d;
}

void SecondOrderIIRFilter::prepare (double newSampleRate, int numberOfChannels)
{
    sampleRate = newSampleRate;
    requestedChannels = numberOfChannels;
    needsRecompute = true;
}

void SecondOrderIIRFilter::recompute()
{
    // Clamped to four so processSample never indexes past the state array.
    channelCount = std::min (requestedChannels, maxChannels);
    reset();

    // An exact match keeps the published coefficients, so they carry no round-off from the
    // inversion.
    if (sampleRate == referenceSampleRate)
    {
        active = reference;
    }
    else
    {
        // Scales the prewarped angle by the rate ratio; at 96 kHz this is tan(arctanK / 2).
        const double K = std::tan (arctanK * referenceSampleRate / sampleRate);
        const double KK = K * K;
        const double m = 1.0 / (K / Q + 1.0 + KK);
        active.b0 = (VH + VB * K / Q + VL * KK) * m;
        active.b1 = 2.0 * (VL * KK - VH) * m;
        active.b2 = (VH - VB * K / Q + VL * KK) * m;
        active.a1 = 2.0 * (KK - 1.0) * m;
        active.a2 = (1.0 - K / Q + KK) * m;
    }
    needsRecompute = false;
}

void SecondOrderIIRFilter::process (float* const* channels, int numChannels, int numSamples)
{
    applyPendingPreparation();

    const int count = std::min (numChannels, channelCount);
    for (int ch = 0; ch < count; ++ch)
    {
        float* samples = channels[ch];
        for (int i = 0; i < numSamples; ++i)
            samples[i] = processSample (ch, samples[i]);
    }
}

void SecondOrderIIRFilter::reset()
{
    state.fill (ChannelState {});
}
