#pragma once

#include "oversampling/Oversampler.h"

#include <vector>

/** Holds one windowed-sinc oversampler of every factor (2 to 64) and half-length (kinds 0 to 4:
    16, 24, 32, 48, 64 base-rate samples), prepares the one chosen by factor and kind, and runs
    it on blocks. Upsampling followed by downsampling delays by twice the half-length.

    About 200 KB (every coefficient table lives inside): always create it on the heap.

    Blocks are any audio buffer of doubles with the interface of juce::AudioBuffer<double>
    (getNumChannels, getNumSamples, getArrayOfReadPointers, getArrayOfWritePointers), so this
    class needs no JUCE itself. */
class ReSincWrapper
{
public:
    ReSincWrapper() = default;
    ~ReSincWrapper() = default;
    ReSincWrapper (const ReSincWrapper&) = delete;
    ReSincWrapper& operator= (const ReSincWrapper&) = delete;

    /** Configures the wrapper and prepares the member for kind and factor (none for values
        outside the tables). The sample rate is passed on at single precision. Throws
        std::invalid_argument "Invalid configuration." for a rate, channel count or block size
        the member rejects, std::length_error for a negative channel count. */
    void prepare (double sampleRate, int numChannels, int maxBlockSize, int factor, int kind);

    /** Upsamples every channel of the block with the selected member and publishes its output
        channels in `outputPointers`: `numChannels` channels of `numSamples` x `factor` samples. */
    template <typename AudioBufferType>
    void upsample (AudioBufferType& input)
    {
        upsample (input.getArrayOfReadPointers(), input.getNumChannels(), input.getNumSamples());
    }

    /** Filters the selected member's oversampled channels, as processed in place since the last
        upsampling, back into every channel of the block. */
    template <typename AudioBufferType>
    void downsample (AudioBufferType& output)
    {
        downsample (output.getArrayOfWritePointers(), output.getNumChannels(), output.getNumSamples());
    }

    /** The same operations on plain channel arrays. */
    void upsample (const double* const* input, int numInputChannels, int numInputSamples);
    void downsample (double* const* output, int numOutputChannels, int numOutputSamples);

    Oversampler<double, 2, 16> oversamplerF2M16;
    Oversampler<double, 4, 16> oversamplerF4M16;
    Oversampler<double, 8, 16> oversamplerF8M16;
    Oversampler<double, 16, 16> oversamplerF16M16;
    Oversampler<double, 32, 16> oversamplerF32M16;
    Oversampler<double, 64, 16> oversamplerF64M16;
    Oversampler<double, 2, 24> oversamplerF2M24;
    Oversampler<double, 4, 24> oversamplerF4M24;
    Oversampler<double, 8, 24> oversamplerF8M24;
    Oversampler<double, 16, 24> oversamplerF16M24;
    Oversampler<double, 32, 24> oversamplerF32M24;
    Oversampler<double, 64, 24> oversamplerF64M24;
    Oversampler<double, 2, 32> oversamplerF2M32;
    Oversampler<double, 4, 32> oversamplerF4M32;
    Oversampler<double, 8, 32> oversamplerF8M32;
    Oversampler<double, 16, 32> oversamplerF16M32;
    Oversampler<double, 32, 32> oversamplerF32M32;
    Oversampler<double, 64, 32> oversamplerF64M32;
    Oversampler<double, 2, 48> oversamplerF2M48;
    Oversampler<double, 4, 48> oversamplerF4M48;
    Oversampler<double, 8, 48> oversamplerF8M48;
    Oversampler<double, 16, 48> oversamplerF16M48;
    Oversampler<double, 32, 48> oversamplerF32M48;
    Oversampler<double, 64, 48> oversamplerF64M48;
    Oversampler<double, 2, 64> oversamplerF2M64;
    Oversampler<double, 4, 64> oversamplerF4M64;
    Oversampler<double, 8, 64> oversamplerF8M64;
    Oversampler<double, 16, 64> oversamplerF16M64;
    Oversampler<double, 32, 64> oversamplerF32M64;
    Oversampler<double, 64, 64> oversamplerF64M64;

    std::vector<double*> outputPointers; // into the selected member's oversampledBuffer; not owned
    int factor = 1;
    int kind = 1;
    float kaiserBeta = 8.0f;
    int numChannels = 2;
    int maxBlockSize = 512;
    int numSamples = 0; // base-rate samples of the last upsampled block

private:
    /** Calls action with the member selected by `kind` and `factor`; false when there is none. */
    template <typename Action>
    bool withSelected (Action&& action);

    template <typename OversamplerType>
    void extractPointers (OversamplerType& oversampler);
};
