#pragma once

#include "oversampling/ConversionBuffer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class CascadeResampler;
class ReSincWrapper;

// Index of the "oversamplingFilterType" choice: selects the resampler and its latency.
enum class OversamplingFilterType : int32_t
{
    Reserved0 = 0, MinimumPhase = 1,
    Reserved2, Reserved3, Reserved4, Reserved5, Reserved6, Reserved7,
    LinearPhaseSmooth = 8, Reserved9 = 9, Reserved10 = 10,
    LinearPhaseStandard = 11, Reserved12 = 12, LinearPhaseSteep = 13,
    Reserved14 = 14, Reserved15 = 15, Reserved16 = 16, FFTLinear = 17, Reserved18 = 18
};

// Runs the MAIN graph at a multiple of the host rate: builds one resampler per configuration
// (the windowed-sinc family for the linear-phase types 8, 9, 11, 12 and 13, the cascade
// resampler, minimum or linear phase, for every other type), upsamples the host block, exposes
// the oversampled channels and downsamples them back into the block.
//
// Failures never escape: a preparation that throws leaves the engine idle (no resampler, latency
// 0); a block that a resampler rejects leaves the host block as it was. Idle at a factor of 2 or
// more, isOversampling() is false, and the caller then processes at the host rate.
//
// Blocks are any buffer with the interface of juce::AudioBuffer (getNumChannels, getNumSamples,
// getArrayOfWritePointers) of double or float samples, or plain channel arrays.
//
// Threads: prepare and the block operations must be serialised by the caller (they run on the
// audio thread, or prepare on the host's preparation thread). customTransitionBand is the only
// field written from another thread.
class OversamplingEngine
{
public:
    // Non-owning view of the channels the last upsample produced.
    struct BlockView
    {
        double* const* channels = nullptr;
        uint32_t numChannels = 0;
        uint64_t startSample = 0;
        uint64_t numSamples = 0;
    };

    static constexpr int maxKitChannels = 8;

    OversamplingEngine();
    ~OversamplingEngine();
    OversamplingEngine (const OversamplingEngine&) = delete;
    OversamplingEngine& operator= (const OversamplingEngine&) = delete;

    // Records the configuration and builds a fresh resampler for it (filter history cleared).
    // Allocates. Factors the processor passes: 1, 2, 4, 8, 16.
    void prepare (double sampleRate, int maxBlockSize, int numChannels, int factor, int filterType);

    // The round-trip delay in base-rate samples.
    int getLatencySamples() const noexcept;

    // True when blocks are resampled: a factor of 2 or more and a resampler built for it.
    bool isOversampling() const noexcept { return factor > 1 && (oversimpleResampler != nullptr || reSincWrapper != nullptr); }

    // Upsamples the block; the result is getOversampledBlock().
    template <typename Buffer> void upsample (Buffer& block)   { upsample (block.getArrayOfWritePointers(), block.getNumChannels(), block.getNumSamples()); }
    // Downsamples into the block, which has the size of the preceding upsampled block.
    template <typename Buffer> void downsample (Buffer& block) { downsample (block.getArrayOfWritePointers(), block.getNumChannels(), block.getNumSamples()); }

    // Cascade-resampler-only forms with an explicit channel count: the result is read through
    // getOversimpleChannels() and getOversimpleNumSamples().
    template <typename Buffer> void upsampleChannels (Buffer& block, int n)   { upsampleChannels (block.getArrayOfWritePointers(), std::min (n, block.getNumChannels()), block.getNumSamples()); }
    template <typename Buffer> void downsampleChannels (Buffer& block, int n) { downsampleChannels (block.getArrayOfWritePointers(), std::min (n, block.getNumChannels()), block.getNumSamples()); }

    void upsample (double* const* channels, int numBlockChannels, int numSamples);
    void upsample (float* const* channels, int numBlockChannels, int numSamples);
    void downsample (double* const* channels, int numBlockChannels, int numSamples);
    void downsample (float* const* channels, int numBlockChannels, int numSamples);
    void upsampleChannels (double* const* channels, int n, int numSamples);
    void upsampleChannels (float* const* channels, int n, int numSamples);
    void downsampleChannels (double* const* channels, int n, int numSamples);
    void downsampleChannels (float* const* channels, int n, int numSamples);

    bool isUsingOversimple() const noexcept { return oversimpleResampler != nullptr; }
    // The cascade resampler's current output channels (null without it).
    double* const* getOversimpleChannels() noexcept;
    int getOversimpleNumSamples() const noexcept { return oversimpleResampler != nullptr ? oversimpleNumSamples : 0; }

    const BlockView& getOversampledBlock() const noexcept { return oversampledBlock; }

    // For inspection: the resampler of the current configuration, if any.
    const CascadeResampler* getOversimpleResampler() const noexcept { return oversimpleResampler.get(); }
    const ReSincWrapper* getReSincWrapper() const noexcept { return reSincWrapper.get(); }
    bool isOversimpleLinearPhase() const noexcept { return oversimpleLinearPhase; }
    int getFactor() const noexcept     { return factor; }
    int getFilterType() const noexcept { return filterType; }

    // Transition band of filter type 18, in percent; written by the settings window (limited
    // there to 0.5 to 45), read by the next prepare.
    std::atomic<double> customTransitionBand { 2.0 };

private:
    void prepareOversimple (int factor, int numChannels, int maxBlockSize, int filterType);
    void prepareReSinc (double sampleRate, int factor, int numChannels, int maxBlockSize, int filterType);
    int kitChannelCount (int numBlockChannels) const noexcept;
    void convertIn (const float* const* channels, int numBlockChannels, int numSamples);
    void convertOut (float* const* channels, int numBlockChannels, int numSamples) noexcept;

    BlockView oversampledBlock;
    std::unique_ptr<CascadeResampler> oversimpleResampler;
    bool oversimpleLinearPhase = false;
    std::unique_ptr<ReSincWrapper> reSincWrapper;
    std::array<double*, maxKitChannels> oversimpleChannels {};
    int oversimpleNumSamples = 0;
    ConversionBuffer conversionBuffer;
    int factor = 1;
    int filterType = 0;
    int numChannels = 2;
    double sampleRate = 44100.0;
    int maxBlockSize = 512;
};
