/*
 * Tests Oversampler<T, factor, halfLength>. prepare builds the windowed-sinc coefficient table and
 * sizes the per-channel buffers and rings. upsample fills oversampledBuffer with factor times n
 * samples, which the caller may change in place before downsample filters them back into the
 * caller's channels. The reference functions evaluate both filters as plain sums over a whole
 * stream that starts from silence, and the streaming tests require outputs exactly equal to them.
 * Other tests check the exact error messages and exception types, and that a failed or partial
 * call leaves untouched state unchanged.
 */
#include "oversampling/Oversampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    template <typename Os>
    std::unique_ptr<Os> makePrepared (int numChannels, int maxBlockSize, double sampleRate = 48000.0)
    {
        auto os = std::make_unique<Os>();
        // The fourth argument is the Kaiser beta; the error cases show that a negative value is
        // rejected.
        os->prepare (sampleRate, numChannels, maxBlockSize, 10.0);
        return os;
    }

    // Straight evaluations of the two filters over a whole stream that starts from silence:
    // every output is one sum, its products added in the order the oversampler promises.
    template <typename Os>
    std::vector<double> referenceUpsample (const Os& os, const std::vector<double>& x)
    {
        constexpr int F = Os::factor, M = Os::halfLength;
        const long n = long (x.size());
        // Delays the input by M samples, with zeros outside it, so the phase-0 output at base
        // index m is x[m - M].
        auto s = [&] (long j) { return j - M >= 0 && j - M < n ? x[std::size_t (j - M)] : 0.0; };
        std::vector<double> out (static_cast<std::size_t> (F * n));
        for (long m = 0; m < n; ++m)
        {
            // Phase 0 copies the delayed input without filtering, which is why the DC test expects
            // exactly 1.0 there.
            out[std::size_t (F * m)] = s (m);
            for (int p = 1; p < F; ++p)
            {
                double sum = 0.0;
                // Sums from k = M down to -M; the streaming tests compare with ASSERT_EQ, so this
                // order must match the oversampler's. For F = 2 and p = 1, k = 0 and k = 1 both
                // use coefficient 1, and k = -1 uses coefficient 3.
                for (int k = M; k >= -M; --k)
                    sum += os.coefficients[std::size_t (std::abs (F * k - p))] * s (m + k);
                out[std::size_t (F * m + p)] = sum;
            }
        }
        return out;
    }

    template <typename Os>
    std::vector<double> referenceDownsample (const Os& os, const std::vector<double>& y)
    {
        constexpr int F = Os::factor, M = Os::halfLength;
        const long n = long (y.size()) / F;
        // Delays the oversampled stream by F * M samples, with zeros before its start.
        auto d = [&] (long j) { return j - F * M >= 0 ? y[std::size_t (j - F * M)] : 0.0; };
        std::vector<double> out (static_cast<std::size_t> (n));
        for (long i = 0; i < n; ++i)
        {
            double sum = 0.0;
            // Adds the negative offsets first, then offset 0 and the positive ones, and scales by
            // 1 / F last; changing this order changes the rounding.
            for (long k = 1; k <= F * M; ++k)
                sum += os.coefficients[std::size_t (k)] * d (F * i - k);
            for (long k = 0; k <= F * M; ++k)
                sum += os.coefficients[std::size_t (k)] * d (F * i + k);
            out[std::size_t (i)] = sum * (1.0 / F);
        }
        return out;
    }

    std::vector<double> testSignal (std::size_t length, unsigned seed)
    {
        std::vector<double> x (length);
        unsigned state = seed;
        for (std::size_t i = 0; i < length; ++i)
        {
            // A linear congruential step whose top 24 bits give a noise term in [-0.15, 0.15) on
            // top of a slow sine, reproducible for each seed.
            state = state * 1664525u + 1013904223u;
            x[i] = 0.6 * std::sin (0.05 * double (i) + seed) + 0.3 * (double (state >> 8) / double (1u << 24) - 0.5);
        }
        return x;
    }

    // What a MAIN graph might do at the oversampled rate: a memoryless nonlinearity.
    double shape (double x) { return std::tanh (1.5 * x); }

    template <typename Fn>
    void expectThrows (Fn&& fn, const std::string& message, bool runtime)
    {
        try
        {
            fn();
            ADD_FAILURE() << "no exception, expected \"" << message << "\"";
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_FALSE (runtime) << e.what();
            EXPECT_EQ (e.what(), message);
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_TRUE (runtime) << e.what();
            EXPECT_EQ (e.what(), message);
        }
    }
}

TEST (OversamplerDesign, CoefficientsOfTheWindowedSinc)
{
    auto f2 = makePrepared<Oversampler<double, 2, 16>> (1, 64);
    // For F = 2 and M = 16 the table has 34 entries; the reference sums read indices 0 to F * M =
    // 32.
    ASSERT_EQ (f2->coefficients.size(), 34u);
    EXPECT_NEAR (f2->coefficients[0], 0.9989439, 5e-8);
    EXPECT_NEAR (f2->coefficients[1], 0.6305919, 5e-8);
    // Index 2 falls on a zero of the sinc, so only rounding is left there.
    EXPECT_NE (f2->coefficients[2], 0.0);
    EXPECT_LT (std::abs (f2->coefficients[2]), 1e-15);
    EXPECT_NEAR (f2->coefficients[3], -0.2014727, 5e-8);
    EXPECT_NEAR (f2->coefficients[33], 6.851e-6, 5e-10);

    auto f4 = makePrepared<Oversampler<double, 4, 16>> (1, 64);
    const double expected[] = { 0.9997398, 0.8982098, 0.6324899, 0.2963004 };
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_NEAR (f4->coefficients[k], expected[k], 5e-8) << k;

    // Without the window the table is the plain sinc.
    Oversampler<double, 2, 16> plain;
    // With beta 0 the table is the plain sinc: coefficient 1 is sin(pi/2) / (pi/2) = 2 / pi.
    plain.prepare (48000.0, 1, 64, 0.0);
    EXPECT_NEAR (plain.coefficients[1], 2.0 / M_PI, 1e-15);
    EXPECT_EQ (plain.coefficients[0], 1.0);

    // The sample rate cancels out of the design up to rounding.
    auto at44 = makePrepared<Oversampler<double, 8, 32>> (1, 64, 44100.0);
    auto at48 = makePrepared<Oversampler<double, 8, 32>> (1, 64, 48000.0);
    // Tables designed at 44.1 kHz and 48 kHz must agree to 1e-14.
    for (std::size_t k = 0; k < at44->coefficients.size(); ++k)
        EXPECT_NEAR (at44->coefficients[k], at48->coefficients[k], 1e-14) << k;
}

TEST (OversamplerDesign, PrepareSizesAndClearsTheState)
{
    using Os = Oversampler<double, 8, 32>;
    auto os = std::make_unique<Os>();
    // An unprepared object has an all-zero table.
    for (double c : os->coefficients)
        ASSERT_EQ (c, 0.0);

    os->prepare (48000.0, 2, 512, 10.0);
    // The length stays 0 until the first upsample.
    EXPECT_EQ (os->oversampledLength, 0);

    auto expectZeros = [] (const std::vector<std::vector<double>>& channels, std::size_t length, const char* name)
    {
        ASSERT_EQ (channels.size(), 2u) << name;
        for (const auto& channel : channels)
        {
            ASSERT_EQ (channel.size(), length) << name;
            for (double v : channel)
                ASSERT_EQ (v, 0.0) << name;
        }
    };
    // 4096 = 8 * 512 oversampled samples; the work buffers are 544 = 512 + M and 4352 = 4096 + F *
    // M long.
    expectZeros (os->oversampledBuffer, 4096, "oversampledBuffer");
    expectZeros (os->upsampleWork, 544, "upsampleWork");
    expectZeros (os->downsampleWork, 4352, "downsampleWork");

    EXPECT_EQ (os->upsampleDelay.size(), 2u);
    EXPECT_EQ (os->upsampleHistory.size(), 2u);
    EXPECT_EQ (os->downsampleDelay.size(), 2u);
    EXPECT_EQ (os->downsampleHistory.size(), 2u);
    // The upsampling delay holds M = 32 samples and the downsampling history F * M = 256.
    EXPECT_EQ (os->upsampleDelay[0].data.size(), 32u);
    EXPECT_EQ (os->downsampleHistory[1].data.size(), 256u);
    for (const auto& ring : os->downsampleDelay)
    {
        EXPECT_EQ (ring.writeIndex, 0u);
        for (double v : ring.data)
            EXPECT_EQ (v, 0.0);
    }
}

TEST (OversamplerErrors, ConfigurationAndSizeErrorsCarryTheirMessages)
{
    using Os = Oversampler<double, 4, 16>;
    const std::string invalid = "Invalid configuration.";
    const std::string badBeta = "Kaiser beta must be non-negative.";
    const std::string notPositive = "Number of channels and samples must be positive.";
    const std::string inputTooLarge = "Oversampler: Input size exceeds configured maxBlockSize.";
    const std::string outputTooLarge = "Oversampler: Output size exceeds configured maxBlockSize.";

    std::vector<double> left (65, 0.25), right (65, -0.25), spare (65, 0.0);
    double* channels[] = { left.data(), right.data(), spare.data() };

    struct Case
    {
        const char* what;
        std::function<void (Os&)> call;
        std::string message;
        bool runtime;
    };
    // The case "negative beta and rate 0" expects the configuration message, so a bad rate is
    // reported before a bad beta. Zero or negative sizes give std::invalid_argument when
    // upsampling but the size error when downsampling.
    const Case cases[] = {
        { "rate 0", [] (Os& os) { os.prepare (0.0, 2, 64, 10.0); }, invalid, false },
        { "negative rate", [] (Os& os) { os.prepare (-48000.0, 2, 64, 10.0); }, invalid, false },
        { "rate not a number", [] (Os& os) { os.prepare (std::nan (""), 2, 64, 10.0); }, invalid, false },
        { "no channels", [] (Os& os) { os.prepare (48000.0, 0, 64, 10.0); }, invalid, false },
        { "no block", [] (Os& os) { os.prepare (48000.0, 2, 0, 10.0); }, invalid, false },
        { "negative beta", [] (Os& os) { os.prepare (48000.0, 2, 64, -1.0); }, badBeta, false },
        { "negative beta and rate 0", [] (Os& os) { os.prepare (0.0, 2, 64, -1.0); }, invalid, false },
        { "upsample 0 samples", [&] (Os& os) { os.upsample (channels, 2, 0); }, notPositive, false },
        { "upsample 0 channels", [&] (Os& os) { os.upsample (channels, 0, 8); }, notPositive, false },
        { "upsample negative count", [&] (Os& os) { os.upsample (channels, 2, -3); }, notPositive, false },
        { "upsample maxBlockSize + 1", [&] (Os& os) { os.upsample (channels, 2, 65); }, inputTooLarge, true },
        { "upsample 3 channels", [&] (Os& os) { os.upsample (channels, 3, 8); }, inputTooLarge, true },
        { "downsample maxBlockSize + 1", [&] (Os& os) { os.downsample (channels, 2, 65); }, outputTooLarge, true },
        { "downsample -3 samples", [&] (Os& os) { os.downsample (channels, 2, -3); }, outputTooLarge, true },
        { "downsample 3 channels", [&] (Os& os) { os.downsample (channels, 3, 8); }, outputTooLarge, true },
        { "upsample unprepared", [&] (Os&) { Os fresh; fresh.upsample (channels, 1, 1); }, inputTooLarge, true },
        { "downsample unprepared", [&] (Os&) { Os fresh; fresh.downsample (channels, 1, 1); }, outputTooLarge, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto os = makePrepared<Os> (2, 64);
        // Upsampling first gives the buffers real content, and the copy of the whole object is the
        // state that must survive the failed call.
        os->upsample (channels, 2, 64);
        const auto before = *os;

        expectThrows ([&] { c.call (*os); }, c.message, c.runtime);

        // A failed call changes nothing, neither the object nor the caller's channels.
        EXPECT_EQ (os->oversampledLength, before.oversampledLength);
        EXPECT_EQ (os->coefficients, before.coefficients);
        EXPECT_EQ (os->oversampledBuffer, before.oversampledBuffer);
        EXPECT_EQ (os->upsampleWork, before.upsampleWork);
        EXPECT_EQ (os->downsampleWork, before.downsampleWork);
        EXPECT_EQ (os->upsampleDelay[0].data, before.upsampleDelay[0].data);
        EXPECT_EQ (os->downsampleHistory[1].writeIndex, before.downsampleHistory[1].writeIndex);
        EXPECT_EQ (left, std::vector<double> (65, 0.25));
    }

    // Exactly maxBlockSize passes both ways.
    auto os = makePrepared<Os> (2, 64);
    // A full block of 64 samples is accepted in both directions.
    EXPECT_NO_THROW (os->upsample (channels, 2, 64));
    EXPECT_NO_THROW (os->downsample (channels, 2, 64));
}

// ------------------------------------------------------------------------------------------------
template <typename Os>
class OversamplerStreaming : public ::testing::Test
{
};

using StreamingClasses = ::testing::Types<Oversampler<double, 2, 16>, Oversampler<double, 4, 24>, Oversampler<double, 8, 32>,
                                          Oversampler<double, 16, 48>, Oversampler<double, 64, 64>>;
// Runs the streaming tests for factors 2 to 64 and half-lengths 16 to 64.
TYPED_TEST_SUITE (OversamplerStreaming, StreamingClasses);

TYPED_TEST (OversamplerStreaming, ImpulseResponsesOfBothDirections)
{
    using Os = TypeParam;
    constexpr int F = Os::factor, M = Os::halfLength;
    // 2M + 8 base samples hold the whole upsampled response, which ends before F * (2M + 1).
    constexpr int n = 2 * M + 8;
    auto os = makePrepared<Os> (1, n);
    const auto& h = os->coefficients;

    std::vector<double> impulse (n, 0.0);
    impulse[0] = 1.0;
    const double* in[] = { impulse.data() };
    os->upsample (in, 1, n);

    // The upsampler puts the input sample at F*M and the prototype around it.
    const auto& up = os->oversampledBuffer[0];
    ASSERT_EQ (os->oversampledLength, F * n);
    for (int v = 0; v < F * n; ++v)
    {
        // Expected values: 1 at F * M; 0 at the other phase-0 positions and from F * (2M + 1) on;
        // elsewhere the coefficient at that distance. For F = 2 and M = 16, index 33 holds h[1].
        const double expected = v == F * M ? 1.0
                              : (v % F == 0 || v >= F * (2 * M + 1)) ? 0.0
                                                                     : h[std::size_t (std::abs (v - F * M))];
        ASSERT_EQ (up[std::size_t (v)], expected) << v;
    }

    // The downsampler, fed one oversampled impulse at t, answers with the prototype around F*M.
    for (int t : { 0, 3 * F + 1, F * n - 1 })
    {
        auto fresh = makePrepared<Os> (1, n);
        // Upsampling first makes the buffer hold F * n samples for downsample to read; the buffer
        // is then replaced by a single impulse at t.
        fresh->upsample (in, 1, n);
        std::fill (fresh->oversampledBuffer[0].begin(), fresh->oversampledBuffer[0].end(), 0.0);
        fresh->oversampledBuffer[0][std::size_t (t)] = 1.0;
        // The fill value 99 shows whether every output is written.
        std::vector<double> outBlock (n, 99.0);
        double* out[] = { outBlock.data() };
        fresh->downsample (out, 1, n);
        for (int i = 0; i < n; ++i)
        {
            // Output i is centred on oversampled index F * (i - M); for F = 2, M = 16 and t = 0, i
            // = 16 gives distance 0 and h[0] / 2.
            const int distance = std::abs (F * (i - M) - t);
            const double expected = distance <= F * M ? h[std::size_t (distance)] / F : 0.0;
            ASSERT_EQ (outBlock[std::size_t (i)], expected) << "t " << t << " i " << i;
        }
    }

    // Up then down: a symmetric pulse centred exactly 2M base-rate samples late.
    auto pair = makePrepared<Os> (1, 4 * M + 8);
    std::vector<double> block (4 * M + 8, 0.0);
    block[0] = 1.0;
    const double* pairIn[] = { block.data() };
    // The same block serves as input and output, so the downsampled result overwrites the input
    // after upsample has read it.
    double* pairOut[] = { block.data() };
    pair->upsample (pairIn, 1, int (block.size()));
    pair->downsample (pairOut, 1, int (block.size()));
    const auto peak = std::max_element (block.begin(), block.end()) - block.begin();
    // Each filter delays by M base samples, so the peak of the round trip lands at 2M.
    EXPECT_EQ (peak, 2 * M);
    for (int k = 1; k <= 2 * M; ++k)
        EXPECT_NEAR (block[std::size_t (2 * M + k)], block[std::size_t (2 * M - k)], 1e-5) << k;
    // Each filter reaches M base samples to either side, so the pulse ends by 4M.
    for (std::size_t i = 4 * M + 1; i < block.size(); ++i)
        EXPECT_EQ (block[i], 0.0) << i;
}

TYPED_TEST (OversamplerStreaming, OutputIsTheClosedFormWhateverTheBlockCuts)
{
    using Os = TypeParam;
    constexpr int F = Os::factor;
    constexpr int maxBlock = 64;
    constexpr std::size_t length = 300;
    const std::vector<std::vector<double>> input = { testSignal (length, 1), testSignal (length, 7) };

    // This object is used only for its coefficient table.
    auto referenceFilter = makePrepared<Os> (1, 1);
    std::vector<std::vector<double>> expectedUp, expectedOut;
    for (const auto& channel : input)
    {
        auto up = referenceUpsample (*referenceFilter, channel);
        for (double& v : up)
            v = shape (v);
        expectedUp.push_back (up);
        expectedOut.push_back (referenceDownsample (*referenceFilter, up));
    }

    // Fixed cuts of 1, 3, 5 and 64, and one mixed pattern that changes size between calls.
    const std::vector<std::vector<int>> cuts = { { 1 }, { 3 }, { 5 }, { maxBlock }, { 1, 3, maxBlock, 5 } };
    for (const auto& cut : cuts)
    {
        SCOPED_TRACE ("first cut " + std::to_string (cut[0]) + ", pattern of " + std::to_string (cut.size()));
        auto os = makePrepared<Os> (2, maxBlock);
        std::vector<std::vector<double>> up (2), out (2);
        std::size_t position = 0;
        for (std::size_t c = 0; position < length; ++c)
        {
            const int n = int (std::min<std::size_t> (std::size_t (cut[c % cut.size()]), length - position));
            std::vector<double> left (input[0].begin() + long (position), input[0].begin() + long (position) + n);
            std::vector<double> right (input[1].begin() + long (position), input[1].begin() + long (position) + n);
            double* block[] = { left.data(), right.data() };
            os->upsample (block, 2, n);
            ASSERT_EQ (os->oversampledLength, F * n);
            for (std::size_t ch = 0; ch < 2; ++ch)
                for (int v = 0; v < F * n; ++v)
                {
                    auto& sample = os->oversampledBuffer[ch][std::size_t (v)];
                    up[ch].push_back (sample);
                    // The raw upsampled value is recorded first, then replaced by its shaped
                    // value, which downsample then reads.
                    sample = shape (sample);
                }
            os->downsample (block, 2, n);
            out[0].insert (out[0].end(), left.begin(), left.end());
            out[1].insert (out[1].end(), right.begin(), right.end());
            position += std::size_t (n);
        }

        for (std::size_t ch = 0; ch < 2; ++ch)
        {
            ASSERT_EQ (up[ch].size(), expectedUp[ch].size());
            for (std::size_t v = 0; v < up[ch].size(); ++v)
                ASSERT_EQ (shape (up[ch][v]), expectedUp[ch][v]) << "channel " << ch << " oversampled " << v;
            for (std::size_t i = 0; i < length; ++i)
                ASSERT_EQ (out[ch][i], expectedOut[ch][i]) << "channel " << ch << " sample " << i;
        }
    }
}

// ------------------------------------------------------------------------------------------------
namespace
{
    /** Runs a constant 1.0 through up- and downsampling; returns the settled values of phases
        0 .. F-1 and the settled downsampled value. */
    template <typename Os>
    std::pair<std::vector<double>, double> settledDcGains()
    {
        constexpr int F = Os::factor, M = Os::halfLength;
        // A block of 8M samples leaves room to read the phases at base index 4M and the output at
        // 6M, both past the start-up ramps.
        constexpr int n = 8 * M;
        auto os = makePrepared<Os> (1, n);
        std::vector<double> block (n, 1.0);
        double* channels[] = { block.data() };
        os->upsample (channels, 1, n);
        std::vector<double> phases;
        for (int p = 0; p < F; ++p)
            phases.push_back (os->oversampledBuffer[0][std::size_t (F * 4 * M + p)]);
        os->downsample (channels, 1, n);
        return { phases, block[std::size_t (6 * M)] };
    }
}

TEST (OversamplerStreaming, DcGainsOfTheDesign)
{
    const auto [f2m16, down2m16] = settledDcGains<Oversampler<double, 2, 16>>();
    // Phase 0 copies the input, so its DC gain is exactly 1; the filtered phases fall slightly
    // short.
    EXPECT_EQ (f2m16[0], 1.0);
    EXPECT_NEAR (f2m16[1], 0.996236, 5e-7);
    EXPECT_NEAR (down2m16, 0.995712, 5e-7);

    const auto [f2m64, down2m64] = settledDcGains<Oversampler<double, 2, 64>>();
    EXPECT_NEAR (f2m64[1], 0.999749, 5e-7);
    EXPECT_NEAR (down2m64, 0.999712, 5e-7);

    const auto [f4m16, down4m16] = settledDcGains<Oversampler<double, 4, 16>>();
    EXPECT_EQ (f4m16[0], 1.0);
    EXPECT_NEAR (f4m16[1], 0.998796, 5e-7);
    EXPECT_NEAR (f4m16[2], 0.998397, 5e-7);
    EXPECT_NEAR (f4m16[3], 0.998785, 5e-7);
    EXPECT_NEAR (down4m16, 0.997917, 5e-7);
}

TEST (OversamplerStreaming, PartialCallsLeaveOtherChannelsAndTheDelayAlone)
{
    using Os = Oversampler<double, 4, 16>;
    constexpr int F = 4, M = 16, n = 40;
    auto os = makePrepared<Os> (2, 64);
    std::vector<double> left = testSignal (n, 3), right = testSignal (n, 5);
    double* both[] = { left.data(), right.data() };
    os->upsample (both, 2, n);
    os->downsample (both, 2, n);

    // One channel of a two-channel object: channel 1 keeps its buffers and rings.
    const auto before = *os;
    // Ten samples on channel 0 only.
    os->upsample (both, 1, 10);
    EXPECT_EQ (os->oversampledLength, F * 10);
    EXPECT_EQ (os->oversampledBuffer[1], before.oversampledBuffer[1]);
    EXPECT_EQ (os->upsampleWork[1], before.upsampleWork[1]);
    EXPECT_EQ (os->upsampleDelay[1].data, before.upsampleDelay[1].data);
    EXPECT_EQ (os->upsampleHistory[1].data, before.upsampleHistory[1].data);
    EXPECT_NE (os->oversampledBuffer[0], before.oversampledBuffer[0]);

    // Downsampling 0 samples writes nothing and keeps the delay line, but the history moves on
    // over the whole oversampled block, as if it had been consumed.
    std::vector<double> stream (before.downsampleHistory[0].data.size());
    for (std::size_t i = 0; i < stream.size(); ++i)
        stream[i] = before.downsampleHistory[0].inOrder (i);
    stream.insert (stream.end(), os->oversampledBuffer[0].begin(), os->oversampledBuffer[0].begin() + F * 10);
    const auto delayBefore = os->downsampleDelay[0].data;
    const auto leftBefore = left;

    // Zero output samples still move the history on but write nothing to the caller.
    os->downsample (both, 1, 0);
    EXPECT_EQ (left, leftBefore);
    EXPECT_EQ (os->downsampleDelay[0].data, delayBefore);
    for (std::size_t i = 0; i < std::size_t (F * M); ++i)
        ASSERT_EQ (os->downsampleHistory[0].inOrder (i), stream[stream.size() - F * M + i]) << i;

    // No channels: nothing at all happens.
    const auto beforeEmpty = *os;
    // With no channels, downsample must leave every work buffer as it was.
    os->downsample (both, 0, 10);
    EXPECT_EQ (os->downsampleWork, beforeEmpty.downsampleWork);
}
