/*
 * Builds and drives one resampler per configuration. prepare clears the previous resampler and
 * view, then for a factor of 2 or more builds either the windowed-sinc wrapper or the cascade
 * resampler, each inside a try block so that a throw leaves no resampler. The block operations
 * test for the cascade resampler first, then the wrapper. Upsampling publishes the result through
 * oversampledBlock, and downsampling reads the state that the preceding upsample left. The float
 * overloads route the block through conversionBuffer as doubles, so a float upsample must come
 * before the float downsample of the same block.
 */
#include "oversampling/OversamplingEngine.h"

#include "oversampling/CascadeResampler.h"
#include "oversampling/ReSincWrapper.h"

#include <exception>

namespace
{
    bool isWindowedSinc (int filterType)
    {
        // Types 8, 9, 11, 12 and 13 take the windowed-sinc path. Every other type, including 10
        // and 14 to 18, takes the cascade path.
        return filterType == 8 || filterType == 9 || filterType == 11 || filterType == 12 || filterType == 13;
    }

    bool isLinearPhaseKit (int filterType)
    {
        // Types 14 to 18 build the cascade as linear phase. Any other cascade type builds it as
        // minimum phase, which prepareOversimple caps at order 4.
        return filterType >= 14 && filterType <= 18;
    }

    // Types 8 and 9 fall to the default and get kind 0, with latency 32.
    int reSincKindFor (int filterType)
    {
        switch (filterType)
        {
            case 11: case 12: return 2;
            case 13:          return 4;
            default:          return 0;
        }
    }

    // Kinds outside 0 to 4 report 48.
    int latencyOfKind (int kind)
    {
        switch (kind)
        {
            case 0: return 32;
            case 1: return 48;
            case 2: return 64;
            case 3: return 96;
            case 4: return 128;
            default: return 48;
        }
    }
}

OversamplingEngine::OversamplingEngine() = default;
OversamplingEngine::~OversamplingEngine() = default;

// The fields are recorded even when they are invalid. getLatencySamples and isOversampling then
// read factor, and the cascade path reads numChannels.
void OversamplingEngine::prepare (double newSampleRate, int newMaxBlockSize, int newNumChannels, int newFactor, int newFilterType)
{
    factor = newFactor;
    filterType = newFilterType;
    sampleRate = newSampleRate;
    numChannels = newNumChannels;
    maxBlockSize = newMaxBlockSize;

    // conversionBuffer is resized only for positive sizes; a non-positive size leaves it at its
    // previous size.
    if (newMaxBlockSize > 0 && newNumChannels > 0)
        conversionBuffer.setSize (newNumChannels, newMaxBlockSize);

    oversimpleResampler.reset();
    reSincWrapper.reset();
    // The view may point into the storage just released: nothing may read it any more.
    oversampledBlock = {};
    oversimpleChannels.fill (nullptr);
    oversimpleNumSamples = 0;

    // With a factor below 2 no resampler exists, so isOversampling is false and every block
    // operation returns at once.
    if (factor < 2)
        return;
    if (isWindowedSinc (filterType))
        prepareReSinc (sampleRate, factor, numChannels, maxBlockSize, filterType);
    else
        prepareOversimple (factor, numChannels, maxBlockSize, filterType);
}

void OversamplingEngine::prepareOversimple (int newFactor, int channels, int blockSize, int type)
{
    if (channels < 1 || blockSize < 1 || newFactor < 1)
        return;

    // Gives floor(log2(factor)). For example, factor 8 runs 8, 4, 2 and gives order 3; factor 6
    // runs 6, 3 and gives order 2; factor 1 gives order 0 and returns with no resampler.
    int order = 0;
    for (int f = newFactor; f > 1; f /= 2)
        ++order;
    if (order == 0)
        return;

    const bool linear = isLinearPhaseKit (type);
    // Factor 32 gives order 5. A linear-phase type keeps that, while a minimum-phase type is
    // clamped to 4.
    const int maxOrder = linear ? 6 : 4;
    order = std::min (order, maxOrder);

    // Types other than 15 to 18 keep a band of 4.0. Type 18 reads the band written from the
    // settings window at this moment, so a later change takes effect only at the next prepare.
    double band = 4.0;
    switch (type)
    {
        case 15: band = 2.0; break;
        case 16: band = 1.0; break;
        case 17: band = 0.5; break;
        case 18: band = customTransitionBand.load (std::memory_order_relaxed); break;
        default: break;
    }

    CascadeResamplerSettings settings;
    settings.maxOrder = maxOrder;
    settings.numDownsamplingChannels = channels;
    settings.numUpsamplingChannels = channels;
    settings.maxInputSamples = blockSize;
    settings.order = order;
    settings.linearPhase = linear;
    settings.fftBlockSize = 1024;
    // The band is rounded to float precision before it is widened back to double.
    settings.transitionBand = (double) (float) band;

    try
    {
        // oversimpleLinearPhase is updated only when construction succeeds.
        oversimpleResampler = std::make_unique<CascadeResampler> (settings);
        oversimpleLinearPhase = linear;
    }
    catch (const std::exception&)
    {
        oversimpleResampler.reset();
    }
}

void OversamplingEngine::prepareReSinc (double rate, int newFactor, int channels, int blockSize, int type)
{
    try
    {
        // The wrapper is reset if either its construction or its prepare throws, so it never stays
        // half-prepared.
        reSincWrapper = std::make_unique<ReSincWrapper>();
        reSincWrapper->prepare (rate, channels, blockSize, newFactor, reSincKindFor (type));
    }
    catch (const std::exception&)
    {
        reSincWrapper.reset();
    }
}

int OversamplingEngine::getLatencySamples() const noexcept
{
    if (factor <= 1)
        return 0;
    if (oversimpleResampler != nullptr)
    {
        const int order = oversimpleResampler->getOrder();
        // Order 0 is tested first because getLatencyTable()[order - 1] would otherwise index with
        // a wrapped size_t. A minimum-phase cascade reports 0.
        if (order == 0 || ! oversimpleResampler->isLinearPhase())
            return 0;
        return oversimpleResampler->getLatencyTable()[(size_t) order - 1];
    }
    if (reSincWrapper != nullptr)
        return latencyOfKind (reSincWrapper->kind);
    return 0;
}

int OversamplingEngine::kitChannelCount (int numBlockChannels) const noexcept
{
    // The count is bounded by the eight slots of oversimpleChannels and never goes below 0. The
    // caller must have checked that oversimpleResampler is not null, because it is dereferenced
    // here.
    return std::max (0, std::min ({ numBlockChannels, oversimpleResampler->getNumChannels(), maxKitChannels }));
}

double* const* OversamplingEngine::getOversimpleChannels() noexcept
{
    if (oversimpleResampler == nullptr)
        return nullptr;
    // The count comes from the prepared channel count, not from the last block's.
    const int count = kitChannelCount (numChannels);
    for (int c = 0; c < count; ++c)
        oversimpleChannels[(size_t) c] = oversimpleResampler->getUpsampledChannels()[c];
    return oversimpleChannels.data();
}

void OversamplingEngine::upsample (double* const* channels, int numBlockChannels, int numSamples)
{
    if (factor <= 1)
        return;

    if (oversimpleResampler != nullptr)
    {
        const int count = kitChannelCount (numBlockChannels);
        // upsampleChannels clamps with kitChannelCount again, which leaves count unchanged. If the
        // block is rejected, oversimpleNumSamples becomes 0 and the view describes an empty block.
        upsampleChannels (channels, count, numSamples);
        for (int c = 0; c < count; ++c)
            oversimpleChannels[(size_t) c] = oversimpleResampler->getUpsampledChannels()[c];
        oversampledBlock = { oversimpleChannels.data(), (uint32_t) count, 0, (uint64_t) oversimpleNumSamples };
    }
    else if (reSincWrapper != nullptr)
    {
        const int count = std::max (0, std::min (numBlockChannels, reSincWrapper->numChannels));
        try
        {
            reSincWrapper->upsample (channels, count, numSamples);
            // The view length is the wrapper's base-rate count times its factor, for example 512 x
            // 4 = 2048. Its channel count never exceeds the number of output pointers.
            oversampledBlock = { reSincWrapper->outputPointers.data(),
                                 (uint32_t) std::min ((size_t) count, reSincWrapper->outputPointers.size()), 0,
                                 (uint64_t) reSincWrapper->numSamples * (uint64_t) reSincWrapper->factor };
        }
        catch (const std::exception&)
        {
            // The view keeps describing the previous block, whose storage is still in place.
        }
    }
}

void OversamplingEngine::downsample (double* const* channels, int numBlockChannels, int numSamples)
{
    if (factor <= 1)
        return;

    if (oversimpleResampler != nullptr)
    {
        downsampleChannels (channels, kitChannelCount (numBlockChannels), numSamples);
    }
    else if (reSincWrapper != nullptr)
    {
        try
        {
            reSincWrapper->downsample (channels, std::max (0, std::min (numBlockChannels, reSincWrapper->numChannels)), numSamples);
        }
        catch (const std::exception&)
        {
            // The wrapper checks sizes before writing: the block keeps what it held.
        }
    }
}

void OversamplingEngine::upsampleChannels (double* const* channels, int n, int numSamples)
{
    if (oversimpleResampler == nullptr)
        return;
    try
    {
        // The resampler returns the oversampled length, and downsampleChannels passes it back
        // unchanged.
        oversimpleNumSamples = oversimpleResampler->upsample (channels, kitChannelCount (n), numSamples);
    }
    catch (const std::exception&)
    {
        // A block the resampler rejects: nothing to process at the high rate, and the matching
        // downsampling leaves the host block as it was.
        oversimpleNumSamples = 0;
    }
}

void OversamplingEngine::downsampleChannels (double* const* channels, int n, int numSamples)
{
    if (oversimpleResampler == nullptr)
        return;
    try
    {
        // The input is the resampler's own upsampled channels at the length of the last upsample.
        // An upsample must therefore come first, or this length is 0 after prepare.
        oversimpleResampler->downsample (oversimpleResampler->getUpsampledChannels(), oversimpleNumSamples,
                                         channels, kitChannelCount (n), numSamples);
    }
    catch (const std::exception&)
    {
        // Rejected before anything was written: the block keeps what it held.
    }
}

// The float forms work on a double copy of the block in conversionBuffer and convert back
// afterwards; without a resampler the block therefore comes back exactly as it went in.

void OversamplingEngine::convertIn (const float* const* channels, int numBlockChannels, int numSamples)
{
    // The buffer takes the size of this block. The later downsample and convertOut calls are
    // bounded by that size.
    conversionBuffer.setSize (numBlockChannels, numSamples);
    auto* const* work = conversionBuffer.getArrayOfWritePointers();
    for (int c = 0; c < conversionBuffer.getNumChannels(); ++c)
        for (int i = 0; i < conversionBuffer.getNumSamples(); ++i)
            work[c][i] = (double) channels[c][i];
}

void OversamplingEngine::convertOut (float* const* channels, int numBlockChannels, int numSamples) noexcept
{
    auto* const* work = conversionBuffer.getArrayOfWritePointers();
    const int count = std::min (numBlockChannels, conversionBuffer.getNumChannels());
    const int length = std::min (numSamples, conversionBuffer.getNumSamples());
    for (int c = 0; c < count; ++c)
        for (int i = 0; i < length; ++i)
            channels[c][i] = (float) work[c][i];
}

void OversamplingEngine::upsample (float* const* channels, int numBlockChannels, int numSamples)
{
    convertIn (channels, numBlockChannels, numSamples);
    upsample (conversionBuffer.getArrayOfWritePointers(), conversionBuffer.getNumChannels(), conversionBuffer.getNumSamples());
}

void OversamplingEngine::downsample (float* const* channels, int numBlockChannels, int numSamples)
{
    // The double path writes into the copy that the float upsample left, so a block larger than
    // that copy is only partly written back.
    downsample (conversionBuffer.getArrayOfWritePointers(), std::min (numBlockChannels, conversionBuffer.getNumChannels()),
                std::min (numSamples, conversionBuffer.getNumSamples()));
    convertOut (channels, numBlockChannels, numSamples);
}

void OversamplingEngine::upsampleChannels (float* const* channels, int n, int numSamples)
{
    convertIn (channels, n, numSamples);
    upsampleChannels (conversionBuffer.getArrayOfWritePointers(), conversionBuffer.getNumChannels(), conversionBuffer.getNumSamples());
}

void OversamplingEngine::downsampleChannels (float* const* channels, int n, int numSamples)
{
    // As in downsample, the copy holds the block passed to the preceding upsampleChannels, and
    // convertOut writes back at most its size.
    downsampleChannels (conversionBuffer.getArrayOfWritePointers(), std::min (n, conversionBuffer.getNumChannels()),
                        std::min (numSamples, conversionBuffer.getNumSamples()));
    convertOut (channels, n, numSamples);
}
