#pragma once

#include <cstddef>
#include <vector>

/** Measures the peak of each block per channel, in single precision. The levels hold the
    latest block only: readers apply their own ballistics. */
class LevelMeterEngine
{
public:
    static constexpr int numChannels = 2;
    static constexpr float floorDb = -100.0f;

    struct ChannelState
    {
        float peak = 0.0f;          // largest absolute sample of the latest block, linear
        float peakLevel = floorDb;  // the same in dB
    };

    LevelMeterEngine();

    /** Sizes the channel states to two (allocates only the first time) and resets them. */
    void prepare();

    /** Every channel back to peak 0 and -100 dB. */
    void reset();

    /** Copies count samples of each channel from inputs to outputs (which may be the same
        buffers) and measures their peak. NaN samples never enter the peak. Does nothing
        when count is below 1. */
    void process (const float* const* inputs, float* const* outputs, int count);

    const ChannelState& channel (int index) const { return channels[(std::size_t) index]; }

    /** 20 log10(x) floored at -100 dB; -100 for zero, negative and NaN arguments. */
    static float toDecibels (float x);

private:
    std::vector<ChannelState> channels;
};
