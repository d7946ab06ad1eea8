#include "oversampling/ReSincWrapper.h"

#include <cfloat>
#include <cmath>

template <typename Action>
bool ReSincWrapper::withSelected (Action&& action)
{
#define VYR_CASE(F, H) case F: action (oversamplerF##F##M##H); return true;
#define VYR_FACTORS(M) switch (factor) { VYR_CASE (2, M) VYR_CASE (4, M) VYR_CASE (8, M) VYR_CASE (16, M) VYR_CASE (32, M) VYR_CASE (64, M) default: return false; }
    switch (kind)
    {
        case 0: VYR_FACTORS (16)
        case 1: VYR_FACTORS (24)
        case 2: VYR_FACTORS (32)
        case 3: VYR_FACTORS (48)
        case 4: VYR_FACTORS (64)
        default: return false;
    }
#undef VYR_FACTORS
#undef VYR_CASE
}

template <typename OversamplerType>
void ReSincWrapper::extractPointers (OversamplerType& oversampler)
{
    // After prepare the buffer has numChannels channels, so this keeps the size and allocates nothing.
    auto& channels = oversampler.oversampledBuffer;
    outputPointers.resize (channels.size());
    for (std::size_t i = 0; i < channels.size(); ++i)
        outputPointers[i] = channels[i].data();
}

void ReSincWrapper::prepare (double sampleRate, int newNumChannels, int newMaxBlockSize, int newFactor, int newKind)
{
    numChannels = newNumChannels;
    factor = newFactor;
    kind = newKind;
    kaiserBeta = 10.0f;
    maxBlockSize = newMaxBlockSize;

    // A negative count throws std::length_error here, before any member is touched.
    outputPointers.resize (std::size_t (newNumChannels));

    // The rate reaches the filter design at single precision. Rates beyond float's range are
    // handed on as they are: the member rejects them as invalid.
    const double rate = std::abs (sampleRate) <= double (FLT_MAX) ? double (float (sampleRate)) : sampleRate;

    withSelected ([&] (auto& oversampler) { oversampler.prepare (rate, newNumChannels, newMaxBlockSize, double (kaiserBeta)); });
}

void ReSincWrapper::upsample (const double* const* input, int numInputChannels, int numInputSamples)
{
    numSamples = numInputSamples;
    withSelected ([&] (auto& oversampler)
    {
        oversampler.upsample (input, numInputChannels, numInputSamples);
        extractPointers (oversampler);
    });
}

void ReSincWrapper::downsample (double* const* output, int numOutputChannels, int numOutputSamples)
{
    withSelected ([&] (auto& oversampler) { oversampler.downsample (output, numOutputChannels, numOutputSamples); });
}
