/*
 * Checks how OversamplingEngine chooses a resampling path from a factor and a filter type number,
 * what latency it reports, and how it treats bad input. The helpers drive it the way a host would.
 * processBlock calls either the kit's channel-count pair or the generic upsample/downsample pair,
 * with nothing in between. run feeds a mono signal through processBlock in consecutive blocks, so
 * filter state carries across block edges. The windowed-sinc path is served by a ReSincWrapper and
 * the kit path by the resampler returned from getOversimpleResampler. Each test builds a fresh
 * engine or calls prepare again before processing.
 */
#include "oversampling/OversamplingEngine.h"

#include "oversampling/CascadeResampler.h"
#include "oversampling/OversamplingTestSignals.h"
#include "oversampling/ReSincWrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace OversamplingTest;

namespace
{
    // One block the way the processor drives the engine, with an identity MAIN graph.
    template <typename T>
    void processBlock (OversamplingEngine& engine, Block<T>& block)
    {
        // An idle engine (factor 1 or a rejected configuration) is left alone, so the block passes
        // through as it came in.
        if (! engine.isOversampling())
            return;
        // The kit path is driven through its channel-count calls. Checking getOversimpleChannels
        // between them confirms the kit exposes its oversampled channels while a block is in
        // flight.
        if (engine.isUsingOversimple())
        {
            engine.upsampleChannels (block, block.getNumChannels());
            EXPECT_NE (engine.getOversimpleChannels(), nullptr);
            engine.downsampleChannels (block, block.getNumChannels());
        }
        else
        {
            // Every other oversampling path, here the windowed sinc, uses the generic calls on the
            // whole block.
            engine.upsample (block);
            engine.downsample (block);
        }
    }

    // Runs a mono signal through the engine block by block.
    std::vector<double> run (OversamplingEngine& engine, const std::vector<double>& signal, int blockSize = 512)
    {
        std::vector<double> out;
        // The final block can be short. A 1564-sample signal in blocks of 512 runs as 512, 512,
        // 512 and 28 samples, so each path must accept a block shorter than the prepared size.
        for (size_t start = 0; start < signal.size(); start += (size_t) blockSize)
        {
            const size_t n = std::min ((size_t) blockSize, signal.size() - start);
            Block<double> block (1, (int) n);
            std::copy (signal.begin() + (long) start, signal.begin() + (long) (start + n), block.data[0].begin());
            processBlock (engine, block);
            out.insert (out.end(), block.data[0].begin(), block.data[0].end());
        }
        return out;
    }

    size_t peakIndex (const std::vector<double>& y)
    {
        // Magnitudes are compared, so a negative peak counts. On a tie, max_element keeps the
        // first index.
        return (size_t) (std::max_element (y.begin(), y.end(), [] (double a, double b) { return std::abs (a) < std::abs (b); }) - y.begin());
    }

    std::vector<double> noise (int n)
    {
        // A fixed seed makes the noise identical on every run, so failures reproduce.
        std::mt19937 rng (7);
        std::uniform_real_distribution<double> dist (-1.0, 1.0);
        std::vector<double> x ((size_t) n);
        for (auto& v : x)
            v = dist (rng);
        return x;
    }

    // idle means no oversampling, and windowedSinc means the engine holds a ReSincWrapper. The two
    // kit values mean the engine uses its own resampler in minimum or linear phase.
    enum class Path { idle, windowedSinc, kitMinimum, kitLinear };
}

// Types 8 and 9, 11 and 12, and 13 go to the windowed sinc with kinds 0, 2 and 4. Types 14 to 18
// go to linear-phase kit filters with transition bands 4, 2, 1, 0.5 and the custom default 2.
// Every other type from -1 to 19 falls to the minimum-phase kit, and factor 1 overrides all of
// them with idle.
TEST (OversamplingEngine, RoutesEveryFilterTypeAndReportsItsLatency)
{
    for (int factor : { 1, 2, 4, 8, 16 })
        for (int type = -1; type <= 19; ++type)
        {
            SCOPED_TRACE ("factor " + std::to_string (factor) + ", type " + std::to_string (type));
            OversamplingEngine engine;
            engine.prepare (48000.0, 512, 2, factor, type);

            Path path = Path::kitMinimum;
            int kind = -1;
            double band = 4.0;
            switch (type)
            {
                case 8: case 9:   path = Path::windowedSinc; kind = 0; break;
                case 11: case 12: path = Path::windowedSinc; kind = 2; break;
                case 13:          path = Path::windowedSinc; kind = 4; break;
                case 14: path = Path::kitLinear; band = 4.0; break;
                case 15: path = Path::kitLinear; band = 2.0; break;
                case 16: path = Path::kitLinear; band = 1.0; break;
                case 17: path = Path::kitLinear; band = 0.5; break;
                case 18: path = Path::kitLinear; band = 2.0; break; // the custom band's default
                default: break;
            }
            if (factor == 1)
                path = Path::idle;

            EXPECT_EQ (engine.isOversampling(), path != Path::idle);
            EXPECT_EQ (engine.getReSincWrapper() != nullptr, path == Path::windowedSinc);
            EXPECT_EQ (engine.isUsingOversimple(), path == Path::kitMinimum || path == Path::kitLinear);

            if (path == Path::idle)
            {
                EXPECT_EQ (engine.getLatencySamples(), 0);
            }
            if (path == Path::windowedSinc)
            {
                EXPECT_EQ (engine.getReSincWrapper()->kind, kind);
                EXPECT_EQ (engine.getReSincWrapper()->factor, factor);
                // Windowed-sinc latency is twice the kernel half length (16, 32 or 64 for kinds 0,
                // 2 and 4). This matches the round-trip delay checked in ReSincWrapperTest.
                EXPECT_EQ (engine.getLatencySamples(), kind == 0 ? 32 : kind == 2 ? 64 : 128);
            }
            if (engine.isUsingOversimple())
            {
                const auto* kit = engine.getOversimpleResampler();
                // The kit order is log2 of the factor, so factor 8 gives order 3.
                EXPECT_EQ (1 << kit->getOrder(), factor);
                EXPECT_EQ (kit->isLinearPhase(), path == Path::kitLinear);
                EXPECT_EQ (engine.isOversimpleLinearPhase(), path == Path::kitLinear);
                if (path == Path::kitLinear)
                {
                    EXPECT_EQ (kit->getTransitionBand(), band);
                    // Linear-phase latency is read from the kit's table at index order - 1, so
                    // factor 2 uses the first entry and factor 16 the fourth.
                    EXPECT_EQ (engine.getLatencySamples(), kit->getLatencyTable()[(size_t) kit->getOrder() - 1]);
                    EXPECT_GT (engine.getLatencySamples(), 0);
                }
                else
                {
                    // Minimum phase reports no latency.
                    EXPECT_EQ (engine.getLatencySamples(), 0);
                }
            }
        }
}

// Above 16, the minimum-phase kit stays at order 4 (16x), while the linear-phase kit follows the
// factor to orders 5 and 6. Factor 6, not a power of two, gives order 2.
TEST (OversamplingEngine, FactorsAboveSixteenClampTheKitOrder)
{
    struct Case { int factor, type, order; };
    for (const auto [factor, type, order] : { Case { 32, 1, 4 }, Case { 64, 1, 4 }, Case { 32, 15, 5 }, Case { 64, 15, 6 }, Case { 6, 1, 2 } })
    {
        OversamplingEngine engine;
        engine.prepare (48000.0, 64, 2, factor, type);
        ASSERT_TRUE (engine.isUsingOversimple());
        EXPECT_EQ (engine.getOversimpleResampler()->getOrder(), order) << factor << " " << type;
    }
}

TEST (OversamplingEngine, RoundTripOfAnImpulsePeaksAtTheReportedLatency)
{
    struct Case { int type, factor; };
    for (const auto [type, factor] : { Case { 8, 2 }, Case { 9, 8 }, Case { 11, 4 }, Case { 12, 16 }, Case { 13, 16 },
                                       Case { 14, 2 }, Case { 15, 8 }, Case { 16, 4 }, Case { 17, 16 }, Case { 18, 4 } })
    {
        SCOPED_TRACE ("type " + std::to_string (type) + ", factor " + std::to_string (factor));
        OversamplingEngine engine;
        engine.prepare (44100.0, 512, 1, factor, type);
        const int latency = engine.getLatencySamples();
        // The impulse sits at sample 300, and the signal runs 1500 samples past twice the latency,
        // so the delayed peak and its ringing fall inside the output.
        std::vector<double> impulse ((size_t) (2 * latency + 1500), 0.0);
        impulse[300] = 1.0;
        const auto y = run (engine, impulse);
        // The peak must land exactly at the reported latency, which is what a host relies on to
        // align this path with the dry signal.
        EXPECT_EQ ((int) peakIndex (y) - 300, latency);
        // Most of the impulse's height must survive the round trip, so a small stray peak cannot
        // pass for the delayed one.
        EXPECT_GT (std::abs (y[peakIndex (y)]), 0.8);
    }

    // Minimum phase reports no latency; its energy arrives within a few samples.
    for (int factor : { 2, 4, 8, 16 })
    {
        OversamplingEngine engine;
        engine.prepare (44100.0, 512, 1, factor, 1);
        EXPECT_EQ (engine.getLatencySamples(), 0);
        std::vector<double> impulse (2048, 0.0);
        impulse[300] = 1.0;
        // With no reported latency, the peak only has to arrive within 8 samples of the input
        // impulse.
        EXPECT_LE (peakIndex (run (engine, impulse)) - 300, 8u) << "factor " << factor;
    }
}

TEST (OversamplingEngine, KitUpsamplingReportsTheOversampledCount)
{
    OversamplingEngine engine;
    engine.prepare (48000.0, 512, 2, 4, 1);
    Block<double> block (2, 512);
    engine.upsampleChannels (block, 2);
    // 512 input samples at factor 4 make 2048 oversampled samples per channel.
    EXPECT_EQ (engine.getOversimpleNumSamples(), 2048);
    engine.upsample (block);
    EXPECT_EQ (engine.getOversampledBlock().numSamples, 2048u);
    EXPECT_EQ (engine.getOversampledBlock().numChannels, 2u);
    // The generic view points into the kit's own channel storage.
    EXPECT_EQ (engine.getOversampledBlock().channels[1], engine.getOversimpleChannels()[1]);
}

TEST (OversamplingEngine, RejectedBlocksPassThroughUntouched)
{
    // Blocks longer than prepared, on both paths and in both precisions; 0 samples on the
    // windowed-sinc path, where the view keeps describing the previous block.
    for (int type : { 1, 17, 11 })
    {
        SCOPED_TRACE ("type " + std::to_string (type));
        OversamplingEngine engine;
        engine.prepare (48000.0, 256, 2, 4, type);

        // A prepared-size block first establishes filter state and a valid view before the
        // rejected blocks arrive.
        Block<double> normal (2, 256);
        normal.data[0] = sine (256, 0.01);
        processBlock (engine, normal);
        engine.upsample (normal);
        const auto view = engine.getOversampledBlock();

        // 257 samples is one more than the prepared 256, so every call must leave the block
        // unchanged, on both kit phases and on the windowed sinc.
        Block<double> large (2, 257);
        large.data[0] = sine (257, 0.03);
        large.data[1] = sine (257, 0.07);
        const auto before = large.data;
        processBlock (engine, large);
        engine.upsample (large);
        engine.downsample (large);
        EXPECT_EQ (large.data, before);

        // The float form rejects an over-long block the same way.
        Block<float> largeFloat (2, 300);
        for (int i = 0; i < 300; ++i)
            largeFloat.data[1][(size_t) i] = (float) std::sin (0.1 * i);
        const auto beforeFloat = largeFloat.data;
        processBlock (engine, largeFloat);
        EXPECT_EQ (largeFloat.data, beforeFloat);

        // Types 1 and 17 are kit paths, and only type 11 uses the windowed sinc. Its view must
        // keep the previous block's pointers and length when an empty block arrives.
        if (type == 11)
        {
            engine.upsample (normal);
            const auto previous = engine.getOversampledBlock();
            Block<double> empty (2, 0);
            engine.upsample (empty);
            EXPECT_EQ (engine.getOversampledBlock().channels, previous.channels);
            EXPECT_EQ (engine.getOversampledBlock().numSamples, previous.numSamples);
        }
        (void) view;
    }
}

TEST (OversamplingEngine, InvalidConfigurationsLeaveItIdleWithAnEmptyView)
{
    struct Case { const char* what; double rate; int block, channels, type; };
    const Case cases[] = { { "no channels, kit", 48000.0, 512, 0, 1 },
                           { "no channels, windowed sinc", 48000.0, 512, 0, 11 },
                           { "empty blocks, kit", 48000.0, 0, 2, 17 },
                           { "negative channels, windowed sinc", 48000.0, 512, -1, 8 },
                           { "rate 0, windowed sinc", 0.0, 512, 2, 13 },
                           { "custom band out of range", 48000.0, 512, 2, 18 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        OversamplingEngine engine;
        // Each case starts from a working windowed-sinc engine with a populated view, so the
        // failed prepare must also clear what the earlier one set up.
        engine.prepare (48000.0, 512, 2, 8, 11);
        Block<double> block (2, 512);
        engine.upsample (block);
        ASSERT_NE (engine.getOversampledBlock().channels, nullptr);

        // 90 is outside the range the custom band accepts, which makes type 18 a failing
        // configuration; the other types ignore this field.
        engine.customTransitionBand = 90.0;
        engine.prepare (c.rate, c.block, c.channels, 8, c.type);
        // After the failed prepare, the engine must be idle, with zero latency and empty views,
        // and processing must pass the block through.
        EXPECT_FALSE (engine.isOversampling());
        EXPECT_EQ (engine.getLatencySamples(), 0);
        EXPECT_EQ (engine.getOversampledBlock().channels, nullptr); // never the released storage
        EXPECT_EQ (engine.getOversampledBlock().numSamples, 0u);
        EXPECT_EQ (engine.getOversimpleChannels(), nullptr);
        EXPECT_EQ (engine.getOversimpleNumSamples(), 0);

        const auto before = block.data;
        engine.upsample (block);
        engine.downsample (block);
        EXPECT_EQ (block.data, before);
    }

    // The kit does not use the rate.
    OversamplingEngine engine;
    engine.prepare (0.0, 512, 2, 4, 1);
    EXPECT_TRUE (engine.isUsingOversimple());
}

TEST (OversamplingEngine, ChannelCountMismatchProcessesTheSmallerCount)
{
    for (int type : { 1, 14, 11 })
    {
        SCOPED_TRACE ("type " + std::to_string (type));
        OversamplingEngine engine;
        // Prepared for one channel, the engine receives a stereo block. Only channel 0 is
        // resampled, and channel 1 must come back bit for bit, even when upsampleChannels is asked
        // for 2.
        engine.prepare (48000.0, 512, 1, 2, type);
        Block<double> stereo (2, 512);
        stereo.data[1] = sine (512, 0.05);
        const auto untouched = stereo.data[1];
        engine.upsample (stereo);
        EXPECT_EQ (engine.getOversampledBlock().numChannels, 1u);
        engine.downsample (stereo);
        engine.upsampleChannels (stereo, 2);
        engine.downsampleChannels (stereo, 2);
        EXPECT_EQ (stereo.data[1], untouched);

        // More channels prepared than the block has: only the block's channels are read.
        engine.prepare (48000.0, 512, 2, 2, type);
        Block<double> mono (1, 512);
        mono.data[0] = sine (512, 0.05);
        engine.upsample (mono);
        // The view reports the block's one channel, not the two prepared.
        EXPECT_EQ (engine.getOversampledBlock().numChannels, 1u);
        engine.downsample (mono);
    }
}

TEST (OversamplingEngine, FloatFormsMatchTheDoubleForms)
{
    for (int type : { 1, 16, 8 })
    {
        SCOPED_TRACE ("type " + std::to_string (type));
        // Two engines with identical settings receive the same samples, one as float and one as
        // double.
        OversamplingEngine doubles, floats;
        doubles.prepare (48000.0, 256, 2, 4, type);
        floats.prepare (48000.0, 256, 2, 4, type);
        for (int b = 0; b < 4; ++b)
        {
            Block<float> f (2, 256);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    f.data[(size_t) c][(size_t) i] = (float) std::sin (0.05 * (c + 1) * (i + 256 * b));
            Block<double> d (2, 256);
            for (int c = 0; c < 2; ++c)
                std::copy (f.data[(size_t) c].begin(), f.data[(size_t) c].end(), d.data[(size_t) c].begin());
            // Four consecutive blocks carry filter state across block edges. Each float output
            // must equal the double output rounded to float, on kit minimum (1), kit linear (16)
            // and windowed sinc (8).
            processBlock (doubles, d);
            processBlock (floats, f);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    ASSERT_EQ (f.data[(size_t) c][(size_t) i], (float) d.data[(size_t) c][(size_t) i]);
        }
    }

    // Idle at factor 2: the float block comes back exactly.
    OversamplingEngine idle;
    // Zero channels make this configuration idle even at factor 2.
    idle.prepare (48000.0, 512, 0, 2, 1);
    Block<float> block (2, 100);
    block.data[0][5] = 0.123456789f;
    const auto before = block.data;
    idle.upsample (block);
    idle.downsample (block);
    EXPECT_EQ (block.data, before);
}

TEST (OversamplingEngine, CustomTransitionBandIsReadAtTheNextPrepare)
{
    OversamplingEngine engine;
    engine.customTransitionBand = 0.7;
    engine.prepare (48000.0, 512, 2, 4, 18);
    // The band is held at single precision, so 0.7 comes back as its float value, while 20.0 later
    // comes back exact.
    EXPECT_EQ (engine.getOversimpleResampler()->getTransitionBand(), 0.699999988079071);
    const int latency = engine.getLatencySamples();

    // Changing the field alone affects neither the running resampler nor the latency; only the
    // next prepare reads it.
    engine.customTransitionBand = 20.0;
    EXPECT_EQ (engine.getOversimpleResampler()->getTransitionBand(), 0.699999988079071);
    EXPECT_EQ (engine.getLatencySamples(), latency);
    engine.prepare (48000.0, 512, 2, 4, 18);
    EXPECT_EQ (engine.getOversimpleResampler()->getTransitionBand(), 20.0);
    // After the prepare with the wider band of 20, the reported latency comes out below the one
    // measured with 0.7.
    EXPECT_LT (engine.getLatencySamples(), latency);
}

TEST (OversamplingEngine, FactorOneAndRepeatedPreparesStartClean)
{
    OversamplingEngine engine;
    for (int type : { 1, 11, 17 })
    {
        // Factor 1 leaves every type idle with a null view, even after earlier prepares on the
        // same engine.
        engine.prepare (48000.0, 512, 2, 1, type);
        EXPECT_FALSE (engine.isOversampling());
        EXPECT_EQ (engine.getLatencySamples(), 0);
        Block<double> block (2, 512);
        block.data[0] = sine (512, 0.1);
        const auto before = block.data;
        engine.upsample (block);
        engine.downsample (block);
        EXPECT_EQ (block.data, before);
        EXPECT_EQ (engine.getOversampledBlock().channels, nullptr);
    }

    // The same configuration prepared again forgets the filter history: silence in, silence out.
    for (int type : { 1, 11, 17 })
    {
        SCOPED_TRACE ("type " + std::to_string (type));
        engine.prepare (48000.0, 512, 1, 4, type);
        // Noise fills the filter history. The second prepare with the same settings must clear it,
        // so 1024 zeros come out as exact zeros.
        run (engine, noise (2048));
        engine.prepare (48000.0, 512, 1, 4, type);
        const auto y = run (engine, std::vector<double> (1024, 0.0));
        EXPECT_EQ (y, std::vector<double> (1024, 0.0));
    }
}
