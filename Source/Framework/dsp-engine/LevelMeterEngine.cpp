/*
 * Copies each block through unchanged while finding each channel's largest absolute sample. Only
 * that block's peak is kept, both linear and in dB, so every process call replaces the previous
 * values.
 */
#include "LevelMeterEngine.h"

#include <algorithm>
#include <cmath>

LevelMeterEngine::LevelMeterEngine()
    : channels ((size_t) numChannels)
{
}

void LevelMeterEngine::prepare()
{
    channels.resize ((size_t) numChannels);
    reset();
}

void LevelMeterEngine::reset()
{
    std::fill (channels.begin(), channels.end(), ChannelState {});
}

void LevelMeterEngine::process (const float* const* inputs, float* const* outputs, int count)
{
    if (count < 1)
        return;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        const float* in = inputs[ch];
        float* out = outputs[ch];
        // Starts at 0 for each block, so a peak never carries over; an all-NaN block reads 0 and
        // -100 dB.
        float peak = 0.0f;

        for (int i = 0; i < count; ++i)
        {
            const float sample = in[i];
            out[i] = sample;
            // A NaN compares false, so it can never become the peak.
            if (std::abs (sample) > peak)
                peak = std::abs (sample);
        }

        auto& state = channels[(size_t) ch];
        state.peak = peak;
        state.peakLevel = toDecibels (peak);
    }
}

float LevelMeterEngine::toDecibels (float x)
{
    // Written as a negated greater-than so that NaN also takes the floor; x = 1e-6 gives -120 dB,
    // raised to -100.
    if (! (x > 0.0f))
        return floorDb;
    return std::max (floorDb, 20.0f * std::log10 (x));
}
