// Cost of the two meter units: the audio-thread block of each, and the analyser update the
// editor runs 60 times a second.

#include "dsp-engine/LevelMeterDSP.h"
#include "dsp-engine/SpectrumAnalyzerDSP.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
    // A sine at 0.0713 radians per sample and amplitude 0.5, which repeats about every 88 samples.
    std::vector<double> testSignal (int count)
    {
        std::vector<double> v ((size_t) count);
        for (int i = 0; i < count; ++i)
            v[(size_t) i] = 0.5 * std::sin (0.0713 * i);
        return v;
    }

    // Works for any unit with init(int) and compute(int, double**, double**). Input and output are
    // the same arrays, so whatever the unit writes feeds its next call.
    template <typename Unit>
    void computeBlock (benchmark::State& state)
    {
        const int blockSize = (int) state.range (0);
        Unit unit;
        unit.init (48000);
        auto left = testSignal (blockSize), right = testSignal (blockSize);
        double* channels[] = { left.data(), right.data() };
        for (auto _ : state)
        {
            unit.compute (blockSize, channels, channels);
            benchmark::ClobberMemory();
        }
        // Items are samples per channel, so the reported rate is stereo samples per second.
        state.SetItemsProcessed (state.iterations() * blockSize);
    }

    void analyserUpdate (benchmark::State& state)
    {
        SpectrumAnalyzerDSP unit;
        unit.init (48000);
        auto& engine = unit.getEngine();
        auto settings = engine.getSettings();
        settings.latestOnly = true; // analyse a frame on every update
        engine.setSettings (settings);
        auto left = testSignal (8192), right = testSignal (8192);
        double* channels[] = { left.data(), right.data() };
        // Feeds 8192 samples once before timing, so the analyser holds data when update runs;
        // nothing new arrives during the loop.
        unit.compute (8192, channels, channels);
        for (auto _ : state)
            engine.update();
    }

    void analyserPath (benchmark::State& state)
    {
        SpectrumAnalyzerDSP unit;
        unit.init (48000);
        auto& engine = unit.getEngine();
        // One update before timing, so each timed call draws the path into a 600 by 200 area from
        // an already analysed state.
        engine.update();
        for (auto _ : state)
            benchmark::DoNotOptimize (engine.createPath ({ 0, 0, 600, 200 }, true));
    }
}

BENCHMARK_TEMPLATE (computeBlock, LevelMeterDSP)->Arg (64)->Arg (512)->Arg (8192);
BENCHMARK_TEMPLATE (computeBlock, SpectrumAnalyzerDSP)->Arg (64)->Arg (512)->Arg (8192);
BENCHMARK (analyserUpdate);
BENCHMARK (analyserPath);
