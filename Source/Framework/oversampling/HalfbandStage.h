#pragma once

// One 2x step of the cascade resampler: upsampling from a slow rate to twice that rate and
// downsampling back, each direction with its own filter history. Channels are given as separate
// sample arrays; a call processes the first numChannels of them, at most the count the stage
// was built for.
class HalfbandStage
{
public:
    virtual ~HalfbandStage() = default;

    // Reads numSlowSamples samples per channel and writes 2 x numSlowSamples.
    virtual void upsample (const double* const* input, double* const* output, int numChannels, int numSlowSamples) noexcept = 0;

    // Reads 2 x numSlowSamples samples per channel and writes numSlowSamples. The output may be the
    // input arrays themselves.
    virtual void downsample (const double* const* input, double* const* output, int numChannels, int numSlowSamples) noexcept = 0;

    // Clears both filter histories.
    virtual void reset() noexcept = 0;
};

// Channels run in pairs (one pair per SIMD instruction); an odd last channel runs in both lanes.
struct ChannelPair
{
    int first = 0;
    int second = 0;

    static ChannelPair of (int pairIndex, int numChannels) noexcept
    {
        const int first = 2 * pairIndex;
        return { first, first + 1 < numChannels ? first + 1 : first };
    }
};
