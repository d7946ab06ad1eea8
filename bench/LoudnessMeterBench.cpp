// Cost of loudness measurement per stereo sample: the meter and the two loudness units beside
// libebur128 (mode M|S|I) on the same audio, in the same run.
//   build-bench/bench/LoudnessMeterBench --benchmark_counters_tabular=true

#include "dsp-engine/LUFSAutoGainAdvancedDSP.h"
#include "dsp-engine/LUFSMeasureDSP.h"
#include "dsp-engine/LoudnessMeter.h"

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <cstdint>
#include <vector>

namespace
{
    // Ten seconds at this rate is 480000 samples per channel.
    constexpr int sampleRate = 48000;
    constexpr size_t lengthInSamples = (size_t) sampleRate * 10;

    /** Ten seconds of stereo white noise at about -15 LUFS, planar and interleaved. */
    struct Programme
    {
        // interleaved holds L,R pairs for libebur128, and the double vectors feed the units that
        // compute in double.
        std::vector<float> left, right, interleaved;
        std::vector<double> leftDouble, rightDouble;

        Programme()
        {
            // A fixed seed gives every run and every benchmark the same samples. Each step keeps
            // the top 24 bits, scales them to [0, 2), subtracts 1 and multiplies by 0.3, giving
            // values in [-0.3, 0.3).
            uint32_t state = 12345u;
            auto next = [&state] {
                state = state * 1664525u + 1013904223u;
                return 0.3f * ((float) (state >> 8) / (float) (1u << 23) - 1.0f);
            };
            for (size_t i = 0; i < lengthInSamples; ++i)
            {
                left.push_back (next());
                right.push_back (next());
                // Copies the values just pushed, so the planar and interleaved forms match sample
                // for sample.
                interleaved.push_back (left.back());
                interleaved.push_back (right.back());
            }
            leftDouble.assign (left.begin(), left.end());
            rightDouble.assign (right.begin(), right.end());
        }
    };

    const Programme& programme()
    {
        // Built once, on first use, outside any timed loop, and shared by every benchmark in the
        // file.
        static const Programme p;
        return p;
    }

    void reportPerStereoSample (benchmark::State& state, size_t samples)
    {
        // Seconds per stereo sample, shown with an SI prefix ("9.3ns" is 9.3 ns).
        state.counters["per stereo sample"] = benchmark::Counter ((double) samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    /** Runs process (offset, n) over the whole programme in blocks of the benchmark's argument. */
    template <typename Process>
    void runBlocks (benchmark::State& state, Process&& process)
    {
        // The block size comes from the benchmark's Arg, so a single function covers 64, 512 and
        // 8192.
        const size_t blockSize = (size_t) state.range (0);
        size_t samples = 0;
        for (auto _ : state)
        {
            // Only whole blocks run. At 8192 that is 58 blocks, or 475136 samples; the last 4864
            // samples are never processed.
            for (size_t offset = 0; offset + blockSize <= lengthInSamples; offset += blockSize)
                process (offset, (int) blockSize);
            // Counts exactly the samples the loop above processed, so the rate matches the work
            // done.
            samples += lengthInSamples / blockSize * blockSize;
        }
        reportPerStereoSample (state, samples);
    }
}

static void LoudnessMeter_Process (benchmark::State& state)
{
    const auto& p = programme();
    LoudnessMeter meter;
    meter.prepare (sampleRate, 2, 512);
    runBlocks (state, [&] (size_t offset, int n) {
        const float* channels[] { p.left.data() + offset, p.right.data() + offset };
        meter.process (channels, 2, n);
        // Reads short-term loudness after every block, so the timing includes computing a reading
        // as well as accumulating.
        benchmark::DoNotOptimize (meter.getShortTermLoudness());
    });
}

static void Libebur128_AddFrames (benchmark::State& state)
{
    const auto& p = programme();
    // A single state accumulates over every iteration; nothing resets it between passes over the
    // programme.
    ebur128_state* st = ebur128_init (2, sampleRate, EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I);
    runBlocks (state, [&] (size_t offset, int n) {
        ebur128_add_frames_float (st, p.interleaved.data() + 2 * offset, (size_t) n);
    });
    ebur128_destroy (&st);
}

static void Libebur128_AddFramesAndReadMomentaryShortTerm (benchmark::State& state)
{
    // What an owner that publishes readings every block pays with libebur128.
    const auto& p = programme();
    ebur128_state* st = ebur128_init (2, sampleRate, EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I);
    runBlocks (state, [&] (size_t offset, int n) {
        ebur128_add_frames_float (st, p.interleaved.data() + 2 * offset, (size_t) n);
        double momentary = 0, shortTerm = 0;
        ebur128_loudness_momentary (st, &momentary);
        ebur128_loudness_shortterm (st, &shortTerm);
        benchmark::DoNotOptimize (momentary + shortTerm);
    });
    ebur128_destroy (&st);
}

static void LUFSMeasureDSP_Compute (benchmark::State& state)
{
    const auto& p = programme();
    LUFSMeasureDSP unit;
    unit.init (sampleRate);
    // Working copies keep the shared programme untouched. Because the same arrays are passed as
    // input and output, anything compute writes is what the next pass reads.
    std::vector<double> left (p.leftDouble), right (p.rightDouble);
    runBlocks (state, [&] (size_t offset, int n) {
        double* channels[] { left.data() + offset, right.data() + offset };
        unit.compute (n, channels, channels);
    });
}

static void LUFSAutoGainAdvancedDSP_Compute (benchmark::State& state)
{
    const auto& p = programme();
    LUFSAutoGainAdvancedDSP unit;
    unit.init (sampleRate);
    std::vector<double> left (p.leftDouble), right (p.rightDouble);
    runBlocks (state, [&] (size_t offset, int n) {
        double* channels[] { left.data() + offset, right.data() + offset };
        unit.compute (n, channels, channels);
    });
}

// Three block sizes separate per-block overhead from per-sample cost.
BENCHMARK (LoudnessMeter_Process)->Arg (64)->Arg (512)->Arg (8192);
BENCHMARK (Libebur128_AddFrames)->Arg (64)->Arg (512)->Arg (8192);
BENCHMARK (Libebur128_AddFramesAndReadMomentaryShortTerm)->Arg (512);
BENCHMARK (LUFSMeasureDSP_Compute)->Arg (512);
BENCHMARK (LUFSAutoGainAdvancedDSP_Compute)->Arg (512);
