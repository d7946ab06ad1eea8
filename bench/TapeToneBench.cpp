// Cost of the tape tone unit per oversampled stereo frame, at the 16x rate of a
// 44.1 kHz session, for each tape format, on program-like material with the
// level moving (so every section is redesigned with changing values).

#include "dsp-engine/TapeToneDSP.h"
#include "support/RecordingUI.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

static void TapeToneStereoFrame (benchmark::State& state)
{
    const int rate = 705600, block = 8192;
    TapeToneDSP unit;
    unit.init (rate);
    RecordingUI ui;
    unit.buildUserInterface (&ui);
    *ui.controls().at (5).zone = (double) state.range (0); // Character

    // One second of source material, made once and fed block by block; copying a block
    // costs little next to processing it.
    static const auto source = []
    {
        std::vector<std::vector<double>> lr (2, std::vector<double> ((size_t) rate));
        for (int n = 0; n < rate; ++n)
        {
            const double swell = 0.5 + 0.5 * std::sin (2 * M_PI * 2 * n / rate);
            lr[0][(size_t) n] = swell * std::sin (2 * M_PI * 220 * n / rate);
            lr[1][(size_t) n] = (1 - swell) * std::sin (2 * M_PI * 330 * n / rate);
        }
        return lr;
    }();
    const auto& sourceL = source[0];
    const auto& sourceR = source[1];

    std::vector<double> left ((size_t) block), right ((size_t) block);
    size_t position = 0;
    for (auto _ : state)
    {
        if (position + block > sourceL.size())
            position = 0;
        std::copy_n (sourceL.begin() + (long) position, block, left.begin());
        std::copy_n (sourceR.begin() + (long) position, block, right.begin());
        position += block;
        double* io[] = { left.data(), right.data() };
        unit.compute (block, io, io);
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_frame"] = benchmark::Counter ((double) state.iterations() * block, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (TapeToneStereoFrame)->DenseRange (0, 3)->Unit (benchmark::kMicrosecond);
