#pragma once

// Placeholder oversampling engine: factor 1 only. Replaced by the real engine.

#include <juce_audio_basics/juce_audio_basics.h>

class OversamplingEngine
{
public:
    struct OversampledBlock
    {
        double* const* channels = nullptr;
        unsigned numChannels = 0;
        std::uint64_t startSample = 0, numSamples = 0;
    };

    void prepare (double rate, int maxBlock, int channels, int newFactor, int newFilterType)
    {
        sampleRate = rate; maxBlockSize = maxBlock; numChannels = channels; factor = newFactor; filterType = newFilterType;
    }
    int getLatencySamples() const { return 0; }
    template <typename T> void upsample (juce::AudioBuffer<T>&) {}
    template <typename T> void downsample (juce::AudioBuffer<T>&) {}
    template <typename T> void upsampleChannels (juce::AudioBuffer<T>&, int) {}
    template <typename T> void downsampleChannels (juce::AudioBuffer<T>&, int) {}
    bool isUsingOversimple() const { return false; }
    bool hasResampler() const { return false; }
    double** getOversimpleChannels() { return nullptr; }
    int getOversimpleNumSamples() const { return 0; }
    int getFactor() const { return factor; }

    OversampledBlock oversampledBlock;

private:
    double sampleRate = 44100.0;
    int maxBlockSize = 512, numChannels = 2, factor = 1, filterType = 0;
};
