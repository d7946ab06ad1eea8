// Speed and stopband attenuation of the oversampling engine's resamplers beside
// juce::dsp::Oversampling (maximum quality) at the same factor: the cascade resampler's
// minimum-phase path against JUCE's polyphase IIR, its linear-phase path and the windowed-sinc
// family against JUCE's equiripple FIR.
//
// Time: ns per base-rate stereo sample for one upsampling and one downsampling (an identity MAIN
// graph between them), blocks of 512 at 48 kHz, flush-to-zero on as in the processor.
// Attenuation, measured with sines before timing: "image_dB" is the weakest rejection of any
// upsampling image of tones from 0.02 to 0.45 of the base rate; "alias_dB" the weakest rejection
// of tones from 0.56 of the base rate (where the stopband of JUCE's downsampling begins) to the
// oversampled Nyquist frequency by the downsampling.
#include "oversampling/OversamplingEngine.h"
#include "oversampling/OversamplingTestSignals.h"

#include <juce_dsp/juce_dsp.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <xmmintrin.h>

using namespace OversamplingTest;

namespace
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 48000.0;

    // One resampler under test: upsampling gives the oversampled channels, which the caller may
    // change in place before the downsampling.
    struct Subject
    {
        // Callers call up and then down on the same block; down reads the oversampled channels
        // that up returned, possibly changed in place.
        virtual ~Subject() = default;
        virtual double* const* up (Block<double>& block, int& numUpsampled) = 0;
        virtual void down (Block<double>& block) = 0;
    };

    struct EngineSubject final : Subject
    {
        EngineSubject (int factor, int filterType, double customBand)
        {
            engine.customTransitionBand = customBand;
            engine.prepare (sampleRate, blockSize, 2, factor, filterType);
        }

        double* const* up (Block<double>& block, int& numUpsampled) override
        {
            // The engine has two paths. When isUsingOversimple is true, the channel-pointer calls
            // with their own sample count are used; otherwise the block calls are used. Either way
            // the caller gets oversampled channel pointers and their length.
            if (engine.isUsingOversimple())
            {
                engine.upsampleChannels (block, 2);
                numUpsampled = engine.getOversimpleNumSamples();
                return engine.getOversimpleChannels();
            }
            engine.upsample (block);
            numUpsampled = (int) engine.getOversampledBlock().numSamples;
            return engine.getOversampledBlock().channels;
        }

        void down (Block<double>& block) override
        {
            if (engine.isUsingOversimple())
                engine.downsampleChannels (block, 2);
            else
                engine.downsample (block);
        }

        OversamplingEngine engine;
    };

    struct JuceSubject final : Subject
    {
        // The stage count is log2 of the factor, so 2 gives 1 stage and 16 gives 4. The true
        // argument selects maximum quality, and false turns off integer latency.
        JuceSubject (int factor, juce::dsp::Oversampling<double>::FilterType type)
            : oversampling (2, (size_t) std::log2 (factor), type, true, false)
        {
            oversampling.initProcessing (blockSize);
        }

        double* const* up (Block<double>& block, int& numUpsampled) override
        {
            // Wraps the block's own channel pointers as read-only input, without copying the
            // samples.
            const juce::dsp::AudioBlock<const double> input (block.getArrayOfWritePointers(), 2, (size_t) block.getNumSamples());
            auto output = oversampling.processSamplesUp (input);
            // The pointers are kept in a member array so they outlive the local AudioBlock that
            // processSamplesUp returned.
            for (size_t c = 0; c < 2; ++c)
                channels[c] = output.getChannelPointer (c);
            numUpsampled = (int) output.getNumSamples();
            return channels;
        }

        void down (Block<double>& block) override
        {
            juce::dsp::AudioBlock<double> output (block.getArrayOfWritePointers(), 2, (size_t) block.getNumSamples());
            // Writes the base-rate result back into the caller's block.
            oversampling.processSamplesDown (output);
        }

        juce::dsp::Oversampling<double> oversampling;
        double* channels[2] {};
    };

    using Factory = std::function<std::unique_ptr<Subject>()>;

    // Both fields are positive dB of rejection; a larger value means better rejection.
    struct Attenuation { double image = 0.0, alias = 0.0; };

    Attenuation measure (const Factory& make, int factor)
    {
        // Each measurement runs 96 blocks but analyses only the last 16, or 8192 base-rate
        // samples, so start-up transients and the filter's delay fall outside the analysed span.
        constexpr int blocks = 96, analysedBlocks = 16;
        const int analysed = analysedBlocks * blockSize;
        // Starting at 1000 dB lets std::min keep the weakest rejection seen.
        Attenuation result { 1000.0, 1000.0 };

        // The analyser spans the same 16 blocks at the oversampled rate, which is analysed times
        // factor samples.
        const ToneAnalyser high (analysed * factor);
        for (double f : { 0.02, 0.1, 0.2, 0.3, 0.4, 0.45 })
        {
            auto subject = make();
            std::vector<double> upStream;
            const auto input = sine (blocks * blockSize, f);
            for (int b = 0; b < blocks; ++b)
            {
                Block<double> block (2, blockSize);
                for (int c = 0; c < 2; ++c)
                    std::copy (input.begin() + b * blockSize, input.begin() + (b + 1) * blockSize, block.data[(size_t) c].begin());
                int n = 0;
                auto* const* up = subject->up (block, n);
                // down still runs every block so the subject goes through its normal up/down
                // cycle, even though only the upsampled left channel is analysed.
                if (b >= blocks - analysedBlocks)
                    upStream.insert (upStream.end(), up[0], up[0] + n);
                subject->down (block);
            }
            // Images of a tone at f lie at m±f base-rate units, below the oversampled Nyquist at
            // factor/2. For factor 4 and f = 0.1, that gives 0.9, 1.1 and 1.9, while 2.1 is
            // excluded. Each image is looked up at image/factor of the oversampled rate.
            for (int m = 1; m <= factor / 2; ++m)
                for (double image : { m - f, m + f })
                    if (image < factor / 2.0)
                        result.image = std::min (result.image, -toDb (high.amplitude (upStream.data(), image / factor)));
        }

        // Tones step from 0.56 by a seventh of the distance to factor/2. At factor 2 the step is
        // about 0.063, and at 16 it is about 1.06.
        for (double f = 0.56; f < factor / 2.0; f += (factor / 2.0 - 0.56) / 7.0)
        {
            auto subject = make();
            // The tone is built at the oversampled rate, so its frequency is divided by factor.
            // The input block is left as constructed, and the upsampled channels are overwritten
            // with the tone, so only the downsampler sees it.
            const auto tone = sine (blocks * blockSize * factor, f / factor);
            std::vector<double> output;
            for (int b = 0; b < blocks; ++b)
            {
                Block<double> block (2, blockSize);
                int n = 0;
                auto* const* up = subject->up (block, n);
                for (int c = 0; c < 2; ++c)
                    std::copy (tone.begin() + b * n, tone.begin() + (b + 1) * n, up[c]);
                subject->down (block);
                if (b >= blocks - analysedBlocks)
                    output.insert (output.end(), block.data[0].begin(), block.data[0].end());
            }
            // √2 times the RMS turns the residual's RMS into the peak amplitude of a sine before
            // taking dB.
            result.alias = std::min (result.alias, -toDb (std::sqrt (2.0) * rms (output.data(), analysed)));
        }
        return result;
    }

    void run (benchmark::State& state, const Factory& make, int factor)
    {
        // Attenuation is measured on separate subjects before the timed loop, so its cost is not
        // counted in the timing.
        const auto attenuation = measure (make, factor);
        const unsigned int savedCsr = _mm_getcsr();
        // Turns on flush-to-zero, the mode the header says the processor runs in, and restores the
        // saved register right after the loop.
        _mm_setcsr (savedCsr | 0x8040);

        auto subject = make();
        Block<double> block (2, blockSize);
        // A fixed seed gives uniform noise in [-0.5, 0.5). down writes back into this same block,
        // so after the first iteration the timed input is the previous output.
        std::mt19937 rng (1);
        std::uniform_real_distribution<double> dist (-0.5, 0.5);
        for (auto& channel : block.data)
            for (auto& v : channel)
                v = dist (rng);

        for (auto _ : state)
        {
            int n = 0;
            benchmark::DoNotOptimize (subject->up (block, n));
            subject->down (block);
            benchmark::ClobberMemory();
        }
        _mm_setcsr (savedCsr);

        // Counts base-rate samples per channel, 512 per iteration; inverting the rate turns it
        // into seconds per sample.
        state.counters["ns_per_sample"] = benchmark::Counter ((double) blockSize * (double) state.iterations(),
                                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["image_dB"] = attenuation.image;
        state.counters["alias_dB"] = attenuation.alias;
    }

    // Registration happens in the constructor of a namespace-scope object, so it runs during
    // static initialisation, before the benchmark runner starts.
    struct Registration
    {
        Registration()
        {
            using FT = juce::dsp::Oversampling<double>::FilterType;
            struct Ours { const char* name; int type; double band; };
            // Each entry pairs a name with the filterType and customTransitionBand values handed
            // to EngineSubject.
            const Ours ours[] = { { "Kit/MinimumPhase", 1, 2.0 },
                                  { "Kit/Linear/band20", 18, 20.0 },
                                  { "Kit/Linear/band4", 14, 2.0 },
                                  { "Kit/Linear/band0.5", 17, 2.0 },
                                  { "WindowedSinc/Smooth", 8, 2.0 },
                                  { "WindowedSinc/Standard", 11, 2.0 },
                                  { "WindowedSinc/Steep", 13, 2.0 } };
            // Each factor registers 2 JUCE subjects and 7 engine subjects, 36 benchmarks in all.
            for (int factor : { 2, 4, 8, 16 })
            {
                const std::string suffix = "/" + std::to_string (factor) + "x";
                benchmark::RegisterBenchmark (("JUCE/PolyphaseIIR" + suffix).c_str(), [factor] (benchmark::State& s)
                    { run (s, [factor] { return std::make_unique<JuceSubject> (factor, FT::filterHalfBandPolyphaseIIR); }, factor); });
                benchmark::RegisterBenchmark (("JUCE/EquirippleFIR" + suffix).c_str(), [factor] (benchmark::State& s)
                    { run (s, [factor] { return std::make_unique<JuceSubject> (factor, FT::filterHalfBandFIREquiripple); }, factor); });
                // The lambdas capture factor and the entry by value, because they are called after
                // this constructor has returned.
                for (const auto& o : ours)
                    benchmark::RegisterBenchmark ((std::string (o.name) + suffix).c_str(), [factor, o] (benchmark::State& s)
                        { run (s, [factor, o] { return std::make_unique<EngineSubject> (factor, o.type, o.band); }, factor); });
            }
        }
    } registration;
}
