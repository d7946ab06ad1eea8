// Windowed-sinc oversampling (ReSincWrapper, every kind) against juce::dsp::Oversampling's
// half-band FIR equiripple cascade at the same factor: time per base-rate stereo sample for one
// upsampling and downsampling pair, and the worst stopband attenuation of the downsampler
// measured with sines between 0.6 x and (up to) 3 x the base rate.
#include "oversampling/ReSincWrapper.h"

#include <juce_dsp/juce_dsp.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
    constexpr int blockSize = 512;
    constexpr int numChannels = 2;
    constexpr double sampleRate = 48000.0;

    void fillNoise (juce::AudioBuffer<double>& buffer)
    {
        juce::Random random (42);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, random.nextDouble() * 2.0 - 1.0);
    }

    /** Worst attenuation (dB) of sines above half the base rate. downsampleSine (f, phase) must
        upsample a silent block, replace the oversampled samples with a unit sine of frequency f
        (multiples of the base rate) continuing at oversampled sample index phase, downsample
        into the block and return it. */
    template <typename DownsampleSine>
    double worstStopbandDb (int factor, DownsampleSine&& downsampleSine)
    {
        double worst = 1000.0;
        for (double f = 0.6; f < std::min (factor / 2.0, 3.0); f += 0.037)
        {
            double energy = 0.0;
            long phase = 0, count = 0;
            for (int b = 0; b < 6; ++b, phase += long (factor) * blockSize)
            {
                const auto& block = downsampleSine (f, phase);
                if (b < 2)
                    continue;
                for (int i = 0; i < blockSize; ++i, ++count)
                    energy += block.getSample (0, i) * block.getSample (0, i);
            }
            worst = std::min (worst, -10.0 * std::log10 (2.0 * energy / double (count)));
        }
        return worst;
    }

    double sine (double f, int factor, long t) { return std::sin (2.0 * juce::MathConstants<double>::pi * f / factor * double (t)); }

    void setCounters (benchmark::State& state, double stopbandDb)
    {
        // Seconds per base-rate stereo sample (shown with an SI prefix, "n" for nanoseconds).
        state.counters["per_stereo_sample"] = benchmark::Counter (double (state.iterations()) * blockSize,
                                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["stopband_dB"] = stopbandDb;
    }

    void ReSinc (benchmark::State& state)
    {
        const int factor = int (state.range (0));
        const int kind = int (state.range (1));
        juce::AudioBuffer<double> buffer (numChannels, blockSize);

        auto measure = std::make_unique<ReSincWrapper>();
        measure->prepare (sampleRate, numChannels, blockSize, factor, kind);
        const double stopband = worstStopbandDb (factor, [&] (double f, long phase) -> const juce::AudioBuffer<double>&
        {
            buffer.clear();
            measure->upsample (buffer);
            for (int ch = 0; ch < numChannels; ++ch)
                for (int v = 0; v < blockSize * factor; ++v)
                    measure->outputPointers[std::size_t (ch)][v] = sine (f, factor, phase + v);
            measure->downsample (buffer);
            return buffer;
        });

        auto wrapper = std::make_unique<ReSincWrapper>();
        wrapper->prepare (sampleRate, numChannels, blockSize, factor, kind);
        fillNoise (buffer);
        for (auto _ : state)
        {
            wrapper->upsample (buffer);
            wrapper->downsample (buffer);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        setCounters (state, stopband);
    }

    void JuceFirEquiripple (benchmark::State& state)
    {
        const int factor = int (state.range (0));
        const bool maxQuality = state.range (1) != 0;
        const auto order = std::size_t (std::log2 (factor) + 0.5);
        using Oversampling = juce::dsp::Oversampling<double>;
        juce::AudioBuffer<double> buffer (numChannels, blockSize);

        Oversampling measure (numChannels, order, Oversampling::filterHalfBandFIREquiripple, maxQuality);
        measure.initProcessing (blockSize);
        const double stopband = worstStopbandDb (factor, [&] (double f, long phase) -> const juce::AudioBuffer<double>&
        {
            buffer.clear();
            juce::dsp::AudioBlock<double> block (buffer);
            auto oversampled = measure.processSamplesUp (block);
            for (size_t ch = 0; ch < oversampled.getNumChannels(); ++ch)
                for (size_t v = 0; v < oversampled.getNumSamples(); ++v)
                    oversampled.setSample (int (ch), int (v), sine (f, factor, phase + long (v)));
            measure.processSamplesDown (block);
            return buffer;
        });

        Oversampling oversampling (numChannels, order, Oversampling::filterHalfBandFIREquiripple, maxQuality);
        oversampling.initProcessing (blockSize);
        fillNoise (buffer);
        juce::dsp::AudioBlock<double> block (buffer);
        for (auto _ : state)
        {
            oversampling.processSamplesUp (block);
            oversampling.processSamplesDown (block);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        setCounters (state, stopband);
    }
}

// Arguments: factor, kind (0 to 4: half-length 16, 24, 32, 48, 64).
BENCHMARK (ReSinc)->ArgsProduct ({ { 2, 4, 8, 16 }, { 0, 1, 2, 3, 4 } })->Unit (benchmark::kMicrosecond);
// Arguments: factor, maximum quality (1) or not (0).
BENCHMARK (JuceFirEquiripple)->ArgsProduct ({ { 2, 4, 8, 16 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);
