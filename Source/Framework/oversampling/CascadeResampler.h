#pragma once

#include "oversampling/HalfbandStage.h"

#include <memory>
#include <vector>

// Construction record of a CascadeResampler, fields in the order the engine fills them.
struct CascadeResamplerSettings
{
    static constexpr int separateChannelArrays = 1; // the only sample layout: one array per channel

    int maxOrder = 4;
    int numDownsamplingChannels = 2;
    int numUpsamplingChannels = 2;
    int maxInputSamples = 512;
    int upsamplingInputLayout = separateChannelArrays;
    int upsamplingOutputLayout = separateChannelArrays;
    int downsamplingInputLayout = separateChannelArrays;
    int downsamplingOutputLayout = separateChannelArrays;
    int order = 1;               // oversampling by 2^order
    bool linearPhase = false;
    int fftBlockSize = 1024;     // accepted for compatibility; the FIR stages run in the time domain
    double transitionBand = 4.0; // linear phase only: percent of the base-rate Nyquist frequency
};

// Integer-factor resampler by 2^order: a cascade of 2x half-band stages, each with its own
// upsampling and downsampling history.
//
// Minimum phase: polyphase IIR half-bands (allpass branches), low delay and no latency table.
// Linear phase: Kaiser-windowed FIR half-bands. The first stage's transition region is
// transitionBand percent of the base-rate Nyquist frequency wide, centred on it; later stages only
// remove the images of what the first stage passes, so they are short. The last stage's downsampler
// adds a few samples of delay so that the round trip is a whole number of base-rate samples.
//
// Every stage attenuates its stopband by at least 100 dB. Construction allocates everything;
// processing allocates nothing.
class CascadeResampler
{
public:
    static constexpr double stopbandAttenuationDb = 100.0;
    static constexpr int largestOrder = 6;

    // Throws std::invalid_argument for a setting outside the supported range (order outside 1 to
    // maxOrder, maxOrder above 6, differing or non-positive channel counts, a block size below 1, a
    // layout other than separate arrays, a linear-phase transition band outside 0.1 to 45) and
    // std::bad_alloc when memory runs out.
    explicit CascadeResampler (const CascadeResamplerSettings& settings);
    ~CascadeResampler();

    // Upsamples the first min(numChannels, configured) channels of numSamples samples each and
    // returns the upsampled count per channel (numSamples << order). Throws std::invalid_argument,
    // before touching anything, for a count outside 0 to maxInputSamples.
    int upsample (const double* const* input, int numChannels, int numSamples);

    // Downsamples numUpsampledSamples samples per channel (normally getUpsampledChannels(), as
    // processed in place since the last upsample) into numSamples samples of output. Throws
    // std::invalid_argument, before touching anything, unless numUpsampledSamples is
    // numSamples << order and numSamples lies within 0 to maxInputSamples.
    void downsample (const double* const* input, int numUpsampledSamples,
                     double* const* output, int numChannels, int numSamples);

    // One contiguous array per configured channel, maxInputSamples << order long.
    double* const* getUpsampledChannels() const noexcept { return levels.back().pointers.data(); }

    int getOrder() const noexcept             { return order; }
    bool isLinearPhase() const noexcept       { return linearPhase; }
    int getNumChannels() const noexcept       { return numChannels; }
    int getMaxInputSamples() const noexcept   { return maxInputSamples; }
    double getTransitionBand() const noexcept { return transitionBand; }

    // Round-trip delay in base-rate samples for orders 1 to maxOrder (entry order - 1): whole
    // numbers for linear phase, 0 for minimum phase (its delay is small and frequency dependent).
    const std::vector<int>& getLatencyTable() const noexcept { return latencyTable; }

    void reset() noexcept;

private:
    struct Level
    {
        std::vector<std::vector<double>> channels;
        std::vector<double*> pointers;
    };

    int order = 1;
    bool linearPhase = false;
    int numChannels = 0;
    int maxInputSamples = 0;
    double transitionBand = 0.0;
    std::vector<int> latencyTable;
    std::vector<std::unique_ptr<HalfbandStage>> stages; // stage s works between level s - 1 and s
    std::vector<Level> levels;                          // levels[s - 1] holds rate 2^s
};
