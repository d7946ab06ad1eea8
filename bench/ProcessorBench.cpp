// The whole processBlock of the plug-in at 48 kHz stereo in 512-sample blocks, for every
// oversampling factor and each real filter type. Counters: seconds of processing per
// base-rate stereo sample ("s_per_sample") and the share of one core in real time
// ("core_share", processing time / audio time). The unitBlock entries time each unit of the
// graphs alone on one base-rate block, to show which one dominates.
// Run with HOME pointed at a scratch folder: the processor reads and writes its settings there.

#include "processor/FrameworkProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    void setChoice (juce::AudioParameterChoice& parameter, int index)
    {
        parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) index));
    }

    template <typename Sample>
    void processBlock (benchmark::State& state)
    {
        const int factorIndex = (int) state.range (0);
        const int filterType = (int) state.range (1);

        juce::ScopedJuceInitialiser_GUI juce;
        FrameworkProcessor processor;
        setChoice (*processor.getOversamplingParameter(), factorIndex);
        setChoice (*processor.getOversamplingFilterParameter(), filterType);
        processor.setProcessingPrecision (std::is_same_v<Sample, double> ? juce::AudioProcessor::doublePrecision
                                                                        : juce::AudioProcessor::singlePrecision);
        processor.prepareToPlay (sampleRate, blockSize);

        // A music-like signal: two sines and a little noise at about -12 dBFS.
        juce::AudioBuffer<Sample> source (2, blockSize * 16);
        juce::Random random (7);
        for (int i = 0; i < source.getNumSamples(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                source.setSample (ch, i, (Sample) (0.15 * std::sin (0.013 * i + ch) + 0.08 * std::sin (0.21 * i)
                                                   + 0.01 * (random.nextDouble() - 0.5)));

        juce::AudioBuffer<Sample> buffer (2, blockSize);
        juce::MidiBuffer midi;
        int offset = 0;
        for (int warm = 0; warm < 16; ++warm)
            processor.processBlock (buffer, midi);

        for (auto _ : state)
        {
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, source, ch, offset, blockSize);
            offset = (offset + blockSize) % source.getNumSamples();
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        const double samples = (double) state.iterations() * blockSize;
        state.counters["s_per_sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["core_share"] = benchmark::Counter (samples / sampleRate, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void configurations (benchmark::internal::Benchmark* b)
    {
        b->ArgNames ({ "factorIndex", "filter" });
        b->Args ({ 0, 1 });
        for (int factorIndex = 1; factorIndex <= 4; ++factorIndex)
            for (int filter : { 1, 8, 11, 13, 17 })
                b->Args ({ factorIndex, filter });
        b->Unit (benchmark::kMicrosecond);
    }
}

BENCHMARK_TEMPLATE (processBlock, float)->Apply (configurations);
BENCHMARK_TEMPLATE (processBlock, double)->Args ({ 0, 1 })->Args ({ 3, 13 })->Args ({ 4, 1 })->Unit (benchmark::kMicrosecond);

namespace
{
    // Each unit of the processor's graphs alone, on one 512-sample block at the base rate
    // (a MAIN unit at factor F costs about F times this): which unit dominates the block.
    void unitBlock (benchmark::State& state, std::string instanceName)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        FrameworkProcessor processor;
        processor.prepareToPlay (sampleRate, blockSize);
        auto& units = processor.getDSPProcessor()->getDSPMap();
        const auto found = units.find (instanceName);
        if (found == units.end())
        {
            state.SkipWithError ("no such unit");
            return;
        }
        dsp& unit = *found->second;

        std::vector<double> left ((size_t) blockSize), right ((size_t) blockSize);
        for (int i = 0; i < blockSize; ++i)
        {
            left[(size_t) i] = 0.2 * std::sin (0.013 * i);
            right[(size_t) i] = 0.2 * std::sin (0.017 * i);
        }
        double* channels[2] = { left.data(), right.data() };
        juce::ScopedNoDenormals noDenormals;
        for (auto _ : state)
        {
            unit.compute (blockSize, channels, channels);
            benchmark::DoNotOptimize (left.data());
        }
        state.counters["core_share_1x"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate,
                                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    const int registerUnits = []
    {
        for (const char* name : { "LUFSMeasure", "TapeTone", "vyr", "LUFSAutoGainAdvanced", "SpectrumAnalyzerDSP", "LevelMeterDSP#1" })
            benchmark::RegisterBenchmark ((std::string ("unitBlock/") + name).c_str(), unitBlock, std::string (name))
                ->Unit (benchmark::kMicrosecond);
        return 0;
    }();
}
