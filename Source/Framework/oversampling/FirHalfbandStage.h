#pragma once

#include "oversampling/DoublePair.h"
#include "oversampling/HalfbandStage.h"

#include <vector>

// Linear-phase half-band FIR 2x stage. With K odd taps per side (tap count a multiple of 4), the
// filter is 4K - 1 long and delays by 2K - 1 samples of the fast rate in each direction, so an
// up-and-down round trip through the stage delays by exactly 2K - 1 samples of the slow rate.
// The downsampler can add an even number of fast-rate samples of delay, so that a cascade's round
// trip comes to a whole number of base-rate samples.
//
// Histories are kept interleaved per channel pair, so that one instruction serves two channels.
class FirHalfbandStage final : public HalfbandStage
{
public:
    // taps: the odd taps from HalfbandDesign::designKaiserHalfband. Allocates for blocks of up to
    // maxSlowSamples. Throws std::invalid_argument for an empty tap list or a tap count that is not
    // a multiple of 4, a channel count or block size below 1, or a negative extra delay.
    FirHalfbandStage (const std::vector<double>& taps, int numChannels, int maxSlowSamples, int extraDownDelay);

    void upsample (const double* const* input, double* const* output, int numChannels, int numSlowSamples) noexcept override;
    void downsample (const double* const* input, double* const* output, int numChannels, int numSlowSamples) noexcept override;
    void reset() noexcept override;

    int getNumTaps() const noexcept { return numTaps; }

private:
    int numChannels = 0;
    int numPairs = 0;
    int numTaps = 0;
    int maxSlowSamples = 0;
    int upHistory = 0;    // slow samples kept between blocks
    int downHistory = 0;  // fast samples kept between blocks
    std::vector<DoublePair> upTaps, downTaps;  // 2 x taps (upsampling gain) and taps, in both lanes
    std::vector<DoublePair> upBuffer, downBuffer; // per pair: history followed by the current block
};
