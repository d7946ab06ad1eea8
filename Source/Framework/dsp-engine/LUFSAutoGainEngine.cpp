/*
 * Applies one gain to both channels of each chunk and measures the chunk before that gain. process
 * first honours a pending reset, then updateGainTarget turns the manual plus automatic dB into a
 * linear target and either snaps to it or starts a ramp, then the meter sees the raw input, then
 * the samples are scaled and the three readings published. Before prepare runs, rampLength is 0
 * and every gain change snaps.
 */
#include "LUFSAutoGainEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr auto relaxed = std::memory_order_relaxed;
    // Changes of this linear size or smaller leave the target alone, so tiny float differences in
    // the dB sum never restart a ramp.
    constexpr float minimumGainChange = 0.0001f;
}

LUFSAutoGainEngine::LUFSAutoGainEngine()
    : meter (std::make_unique<LoudnessMeter>())
{
}

void LUFSAutoGainEngine::prepare (int sampleRate)
{
    // 50 ms, but at least one sample: 48000 Hz gives 2400 samples and 44100 Hz gives 2205.
    rampLength = std::max (1, (int) ((float) sampleRate * 0.05f));
    // A ramp that started at a higher rate must not run longer than the new length, or its
    // gain would overshoot backwards past the start.
    rampSamplesRemaining = std::min (rampSamplesRemaining, rampLength);
    meter->prepare (sampleRate, 2, 512);
}

void LUFSAutoGainEngine::setAutoGainCorrection (float dB)
{
    // +25 stores 20, -25 stores -20 and 5 stores 5.
    autoGainDb.store (dB >= correctionLimitDb ? correctionLimitDb : std::max (dB, -correctionLimitDb), relaxed);
}

float LUFSAutoGainEngine::getReferenceLoudness() const
{
    const std::atomic<float>* reference = nullptr;
    switch (measurementMode.load (relaxed))
    {
        case 0: reference = integratedReference; break;
        case 1: reference = shortTermReference; break;
        case 2: reference = momentaryReference; break;
        default: break;
    }
    if (reference == nullptr)
        reference = fallbackReference;
    // An unknown mode or an unwired pointer for the chosen kind uses fallbackReference instead.
    return reference != nullptr ? reference->load (relaxed) : targetLoudness;
}

void LUFSAutoGainEngine::updateGainTarget()
{
    // dB to linear over the sum of both gains: 6 dB gives 10^0.3, about 1.995, and -20 dB gives
    // 0.1.
    const float g = std::pow (10.0f, (manualGainDb.load (relaxed) + autoGainDb.load (relaxed)) * 0.05f);

    // exchange clears the flag, so a snap request applies once; the snap also ends any running
    // ramp.
    if (snapGainRequested.exchange (false) || rampLength < 1)
    {
        targetGain = settledGain = appliedGain = g;
        rampSamplesRemaining = 0;
    }
    else if (std::abs (g - targetGain) > minimumGainChange)
    {
        // A change during a ramp starts from the gain reached so far, so the output never steps.
        rampStartGain = appliedGain;
        rampTargetGain = g;
        targetGain = g;
        // Every ramp lasts the full rampLength, even when it restarts partway through an earlier
        // one.
        rampSamplesRemaining = rampLength;
    }
}

void LUFSAutoGainEngine::process (float** in, float** out, int n)
{
    // The reset happens before this chunk, so the chunk is the first one the restarted meter
    // measures.
    if (resetRequested.exchange (false))
    {
        meter->reset();
        integratedLufs.store (-70.0f, relaxed);
        shortTermLufs.store (-70.0f, relaxed);
        momentaryLufs.store (-70.0f, relaxed);
    }

    updateGainTarget();

    n = std::min (n, maxChunkSize);
    if (n > 0)
    {
        // Measured before the gain is applied; in and out may be the same memory.
        meter->process (in, 2, n);

        const float* inLeft = in[0];
        const float* inRight = in[1];
        float* outLeft = out[0];
        float* outRight = out[1];
        int i = 0;

        for (; i < n && rampSamplesRemaining > 0; ++i)
        {
            // With rampLength 2400 the first ramped sample gets progress 0 (rampStartGain itself)
            // and the last gets 2399/2400; the sample after that takes settledGain, which equals
            // rampTargetGain.
            const float progress = 1.0f - (float) rampSamplesRemaining / (float) rampLength;
            appliedGain = rampStartGain + (rampTargetGain - rampStartGain) * progress;
            if (--rampSamplesRemaining == 0)
                settledGain = rampTargetGain;
            outLeft[i] = appliedGain * inLeft[i];
            outRight[i] = appliedGain * inRight[i];
        }

        if (i < n)
        {
            // Also sets appliedGain, so a ramp started in a later chunk begins from the settled
            // value.
            const float gain = appliedGain = settledGain;
            for (; i < n; ++i)
            {
                outLeft[i] = gain * inLeft[i];
                outRight[i] = gain * inRight[i];
            }
        }
    }

    // Stored on every call, including one with no samples, so the -70 written by a reset is
    // replaced by the meter's own values at once.
    integratedLufs.store (meter->getIntegratedLoudness(), relaxed);
    shortTermLufs.store (meter->getShortTermLoudness(), relaxed);
    momentaryLufs.store (meter->getMomentaryLoudness(), relaxed);
}
