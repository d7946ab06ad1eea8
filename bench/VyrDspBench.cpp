// Cost of the tape degradation unit per oversampled stereo frame (counter "per_frame"):
//  - Modulated: every modulation active, cut-offs settled (the usual case while playing);
//  - CutoffsMoving: as Modulated, with the high cut-off moved every block, so the band-limit
//    coefficients (two tangents) are recomputed on every sample;
//  - Defaults: every control at its default.
// Processing runs under flush-to-zero and denormals-are-zero, as in the plug-in's callback.

#include "Product/AllFaustDSPs.h"
#include "support/RecordingUI.h"

#include <benchmark/benchmark.h>
#include <xmmintrin.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
    enum class Scenario { modulated, cutoffsMoving, defaults };

    void runVyr (benchmark::State& state, Scenario scenario)
    {
        const int rate = int (state.range (0));
        const int block = int (state.range (1));
        const unsigned int savedCsr = _mm_getcsr();
        _mm_setcsr (savedCsr | 0x8040);

        auto unit = createFaustDSP ("vyr");
        unit->init (rate);
        RecordingUI ui;
        unit->buildUserInterface (&ui);
        std::map<std::string, double*> zones;
        for (const auto& c : ui.controls())
            zones[c.label] = c.zone;
        if (scenario != Scenario::defaults)
            for (const char* label : { "h:Entropy/Age", "h:Entropy/Wow", "h:Entropy/Flutter", "h:Extra/Chew", "h:Extra/Noise" })
                *zones.at (label) = 60;
        *zones.at ("h:Range/High") = 12000;

        std::vector<double> inL (static_cast<size_t> (block)), inR (inL.size()), outL (inL.size()), outR (inL.size());
        for (size_t n = 0; n < inL.size(); ++n)
        {
            inL[n] = 0.5 * std::sin (0.01 * double (n));
            inR[n] = 0.5 * std::cos (0.013 * double (n));
        }
        double* in[] = { inL.data(), inR.data() };
        double* out[] = { outL.data(), outR.data() };

        // Let the control smoothers settle (they reach their exact targets within a second).
        for (int settled = 0; settled < rate; settled += block)
            unit->compute (block, in, out);

        bool flip = false;
        for (auto _ : state)
        {
            if (scenario == Scenario::cutoffsMoving)
                *zones.at ("h:Range/High") = (flip = ! flip) ? 11000 : 12000;
            unit->compute (block, in, out);
            benchmark::DoNotOptimize (outL.data());
            benchmark::DoNotOptimize (outR.data());
            benchmark::ClobberMemory();
        }
        _mm_setcsr (savedCsr);

        state.SetItemsProcessed (state.iterations() * block);
        // Seconds per frame, printed with an SI prefix ("120n" is 120 ns).
        state.counters["per_frame"] = benchmark::Counter (double (state.iterations()) * block,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void BM_VyrModulated (benchmark::State& state) { runVyr (state, Scenario::modulated); }
    void BM_VyrCutoffsMoving (benchmark::State& state) { runVyr (state, Scenario::cutoffsMoving); }
    void BM_VyrDefaults (benchmark::State& state) { runVyr (state, Scenario::defaults); }
}

// 16x of 44.1 kHz in blocks of 16 x 512, and the base rate in blocks of 512.
BENCHMARK (BM_VyrModulated)->Args ({ 705600, 8192 })->Args ({ 44100, 512 });
BENCHMARK (BM_VyrCutoffsMoving)->Args ({ 705600, 8192 });
BENCHMARK (BM_VyrDefaults)->Args ({ 705600, 8192 });
