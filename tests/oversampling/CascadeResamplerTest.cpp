/*
 * Exercises CascadeResampler through its settings, its upsample and downsample calls and its
 * latency table. One helper fills a settings struct with the same channel count in both directions
 * and a maximum order of 6 for linear phase or 4 for minimum phase. Another helper runs a
 * block-by-block round trip: it upsamples each block, can keep a copy of the upsampled channels,
 * and downsamples them straight back. The tests check impulse symmetry about the tabled latency,
 * minimum-phase timing, passband flatness, image and stopband rejection, rejected settings, and
 * that oversized blocks throw without touching the caller's output.
 */
#include "oversampling/CascadeResampler.h"

#include "oversampling/OversamplingTestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace OversamplingTest;

namespace
{
    CascadeResamplerSettings settingsFor (int order, bool linear, double band, int channels = 1, int maxBlock = 512)
    {
        CascadeResamplerSettings s;
        // The highest allowed order depends on the path, so a linear case may use order 6 but a
        // minimum-phase case stops at 4.
        s.maxOrder = linear ? 6 : 4;
        s.numDownsamplingChannels = channels;
        s.numUpsamplingChannels = channels;
        s.maxInputSamples = maxBlock;
        s.order = order;
        s.linearPhase = linear;
        s.transitionBand = band;
        return s;
    }

    // Upsamples and immediately downsamples a multi-channel signal block by block, as the engine
    // does around the MAIN graph. Optionally keeps the upsampled stream.
    std::vector<std::vector<double>> roundTrip (CascadeResampler& kit, const std::vector<std::vector<double>>& input,
                                                std::vector<std::vector<double>>* upsampled = nullptr)
    {
        // The block size is the kit's own maximum, so every call stays within it; only the last
        // block can be shorter, as length - start.
        const int channels = (int) input.size(), length = (int) input[0].size(), block = kit.getMaxInputSamples();
        std::vector<std::vector<double>> output (input.size(), std::vector<double> (input[0].size()));
        if (upsampled != nullptr)
            upsampled->assign (input.size(), {});
        for (int start = 0; start < length; start += block)
        {
            const int n = std::min (block, length - start);
            std::vector<const double*> in;
            std::vector<double*> out;
            for (int c = 0; c < channels; ++c)
            {
                in.push_back (input[(size_t) c].data() + start);
                out.push_back (output[(size_t) c].data() + start);
            }
            const int upCount = kit.upsample (in.data(), channels, n);
            // Each input sample must give 2^order upsampled samples; for example 512 samples at
            // order 3 give 4096.
            EXPECT_EQ (upCount, n << kit.getOrder());
            if (upsampled != nullptr)
                for (int c = 0; c < channels; ++c)
                    (*upsampled)[(size_t) c].insert ((*upsampled)[(size_t) c].end(), kit.getUpsampledChannels()[c],
                                                     kit.getUpsampledChannels()[c] + upCount);
            // Reads the kit's own upsampled buffers (upCount samples) and writes n samples, so
            // each block finishes its round trip before the next block is upsampled.
            kit.downsample (kit.getUpsampledChannels(), upCount, out.data(), channels, n);
        }
        return output;
    }

    // One resampler path: a label for traces, the linear-phase flag and the transition band passed
    // to the settings.
    struct PathCase
    {
        const char* name;
        bool linear;
        double band;
    };

    // Minimum phase at band 4 and linear phase at a wide band 20 and a narrow band 4.
    const PathCase paths[] = { { "minimum phase", false, 4.0 },
                               { "linear, band 20", true, 20.0 },
                               { "linear, band 4", true, 4.0 } };
}

TEST (CascadeResampler, LinearPhaseRoundTripIsSymmetricAboutTheTabledLatency)
{
    struct Case { int order; double band; };
    // Covers orders 1 to 6 and bands from 0.5 up to 45.
    for (const auto [order, band] : { Case { 1, 4.0 }, Case { 2, 4.0 }, Case { 3, 4.0 }, Case { 4, 4.0 }, Case { 4, 20.0 },
                                      Case { 2, 45.0 }, Case { 6, 2.0 }, Case { 1, 0.5 }, Case { 4, 0.5 } })
    {
        SCOPED_TRACE ("order " + std::to_string (order) + ", band " + std::to_string (band));
        CascadeResampler kit (settingsFor (order, true, band));
        // The table is indexed by order - 1.
        const int latency = kit.getLatencyTable()[(size_t) order - 1];
        const int at = 100;
        // The room around the impulse holds the whole symmetric response: for a latency of 70 the
        // buffer has 740 samples and the peak is expected at 170.
        std::vector<std::vector<double>> impulse (1, std::vector<double> ((size_t) (2 * latency + 600), 0.0));
        impulse[0][at] = 1.0;
        const auto y = roundTrip (kit, impulse)[0];

        const auto peak = std::max_element (y.begin(), y.end(), [] (double a, double b) { return std::abs (a) < std::abs (b); });
        // The largest-magnitude sample must sit exactly latency samples after the input impulse.
        EXPECT_EQ (peak - y.begin() - at, latency);
        EXPECT_GT (*peak, 0.9);
        // Checks mirror pairs out to index 1 on the left; on the right the furthest index is 2 *
        // latency + 199, still inside the 2 * latency + 600 samples.
        for (int k = 1; k < latency + at; ++k)
            ASSERT_NEAR (y[(size_t) (at + latency - k)], y[(size_t) (at + latency + k)], 1e-12) << "k " << k;
    }
}

TEST (CascadeResampler, MinimumPhaseRoundTripComesOutAtOnce)
{
    for (int order = 1; order <= 4; ++order)
    {
        SCOPED_TRACE ("order " + std::to_string (order));
        CascadeResampler kit (settingsFor (order, false, 4.0));
        // The minimum-phase path must report no latency.
        EXPECT_EQ (kit.getLatencyTable()[(size_t) order - 1], 0);
        std::vector<std::vector<double>> impulse (1, std::vector<double> (2048, 0.0));
        impulse[0][0] = 1.0;
        const auto y = roundTrip (kit, impulse)[0];

        // Collects total energy, energy weighted by sample index, and energy in the first 64
        // samples.
        double total = 0.0, early = 0.0, centroid = 0.0;
        for (size_t i = 0; i < y.size(); ++i)
        {
            total += y[i] * y[i];
            centroid += (double) i * y[i] * y[i];
            if (i < 64)
                early += y[i] * y[i];
        }
        const auto peak = std::max_element (y.begin(), y.end(), [] (double a, double b) { return std::abs (a) < std::abs (b); });
        // The round trip keeps the energy and delivers it within a few samples (the peak) and
        // almost all of it within 1.5 ms at 44.1 kHz; the linear-phase path needs 70 or more.
        EXPECT_NEAR (total, 1.0, 0.02);
        EXPECT_LE (peak - y.begin(), 8);
        // Centroid over total is the energy-weighted mean delay in samples.
        EXPECT_LT (centroid / total, 12.0);
        EXPECT_GT (early / total, 0.99);
    }
}

TEST (CascadeResampler, PassbandIsFlatAndImagesAreRejected)
{
    // Three channels: a pair and an odd channel, each with its own tone.
    const double tones[] = { 0.45, 0.2, 0.02 };
    // Only the last 8192 samples are analysed, so the start-up transient is left out.
    const int length = 16384, analysed = 8192;
    for (const auto& path : paths)
        for (int order = 1; order <= 4; ++order)
        {
            SCOPED_TRACE (std::string (path.name) + ", order " + std::to_string (order));
            CascadeResampler kit (settingsFor (order, path.linear, path.band, 3));
            std::vector<std::vector<double>> input;
            for (double f : tones)
                input.push_back (sine (length, f));
            std::vector<std::vector<double>> up;
            const auto output = roundTrip (kit, input, &up);

            const int factor = 1 << order;
            // Tones are in cycles per base-rate sample, so on the upsampled stream the same tone
            // sits at f / factor and needs an analyser factor times as long.
            const ToneAnalyser base (analysed), high (analysed * factor);
            for (int c = 0; c < 3; ++c)
            {
                const double f = tones[c];
                // Each channel's own tone must come through within 0.01 dB of unity after the
                // round trip.
                EXPECT_NEAR (toDb (base.amplitude (output[(size_t) c].data() + length - analysed, f)), 0.0, 0.01) << "tone " << f;
                EXPECT_NEAR (toDb (high.amplitude (up[(size_t) c].data() + (length - analysed) * factor, f / factor)), 0.0, 0.01);
                // The next channel's tone must stay below -150 dB, so channels must not leak into
                // each other.
                EXPECT_LT (toDb (base.amplitude (output[(size_t) c].data() + length - analysed, tones[(c + 1) % 3])), -150.0);
                // The images sit at m ± f below the upsampled Nyquist of factor / 2; for order 2
                // and f = 0.2 these are 0.8, 1.2 and 1.8, while 2.2 is skipped.
                for (int m = 1; m <= factor / 2; ++m)
                    for (double image : { m - f, m + f })
                        if (image < factor / 2.0)
                        {
                            EXPECT_LT (toDb (high.amplitude (up[(size_t) c].data() + (length - analysed) * factor, image / factor)), -97.0)
                                << "tone " << f << ", image at " << image << " of the base rate";
                        }
            }
        }
}

TEST (CascadeResampler, DownsamplingRejectsEverythingAboveTheStopband)
{
    for (const auto& path : paths)
        for (int order = 1; order <= 4; ++order)
        {
            const int factor = 1 << order, block = 512, blocks = 16;
            for (double f : { 0.55, 0.8, 1.3, 2.7, 7.9 })
            {
                // Tones at or above the upsampled Nyquist cannot be made; at order 1 only 0.55 and
                // 0.8 remain.
                if (f >= factor / 2.0)
                    continue;
                SCOPED_TRACE (std::string (path.name) + ", order " + std::to_string (order) + ", tone " + std::to_string (f));
                CascadeResampler kit (settingsFor (order, path.linear, path.band, 2, block));
                // The tone is generated directly at the upsampled rate, so only downsampling is
                // tested.
                const auto high = sine (block * blocks * factor, f / factor);
                std::vector<double> left ((size_t) (block * blocks)), right = left;
                for (int b = 0; b < blocks; ++b)
                {
                    // Both channels read the same data, so their outputs must be identical.
                    const double* in[] = { high.data() + b * block * factor, high.data() + b * block * factor };
                    double* out[] = { left.data() + b * block, right.data() + b * block };
                    kit.downsample (in, block * factor, out, 2, block);
                }
                // Only the second half is measured, after the filter has settled.
                const int settled = block * blocks / 2;
                // sqrt(2) times the RMS gives a sine's peak amplitude, which must stay below -97
                // dB.
                EXPECT_LT (toDb (std::sqrt (2.0) * rms (left.data() + settled, settled)), -97.0);
                EXPECT_EQ (left, right);
            }
        }
}

TEST (CascadeResampler, RejectsUnsupportedSettings)
{
    struct Case { const char* what; void (*change) (CascadeResamplerSettings&); };
    const Case cases[] = {
        { "order 0", [] (CascadeResamplerSettings& s) { s.order = 0; } },
        { "order above maximum", [] (CascadeResamplerSettings& s) { s.order = s.maxOrder + 1; } },
        { "maximum order 7", [] (CascadeResamplerSettings& s) { s.maxOrder = 7; s.order = 7; } },
        { "no channels", [] (CascadeResamplerSettings& s) { s.numUpsamplingChannels = s.numDownsamplingChannels = 0; } },
        { "channel counts differ", [] (CascadeResamplerSettings& s) { s.numDownsamplingChannels = 1; } },
        { "empty blocks", [] (CascadeResamplerSettings& s) { s.maxInputSamples = 0; } },
        { "interleaved layout", [] (CascadeResamplerSettings& s) { s.upsamplingOutputLayout = 0; } },
        { "band 0", [] (CascadeResamplerSettings& s) { s.transitionBand = 0.0; } },
        { "band 50", [] (CascadeResamplerSettings& s) { s.transitionBand = 50.0; } },
        { "band NaN", [] (CascadeResamplerSettings& s) { s.transitionBand = std::nan (""); } },
    };
    for (const auto& c : cases)
    {
        // Each case starts from valid settings (order 2, linear, band 4, two channels) and changes
        // one thing.
        auto s = settingsFor (2, true, 4.0, 2);
        c.change (s);
        EXPECT_THROW (CascadeResampler kit (s), std::invalid_argument) << c.what;
    }
    EXPECT_NO_THROW (CascadeResampler kit (settingsFor (2, false, std::nan (""), 2))); // minimum phase ignores the band
}

TEST (CascadeResampler, RejectedBlocksTouchNothing)
{
    // Maximum block is 64, so 64 << 2 = 256 upsampled samples fit per call.
    CascadeResampler kit (settingsFor (2, true, 4.0, 1, 64));
    std::vector<double> in (65, 0.5), out (65, 0.25);
    const double* inputs[] = { in.data() };
    double* outputs[] = { out.data() };
    // 65 input samples is one more than the maximum.
    EXPECT_THROW (kit.upsample (inputs, 1, 65), std::invalid_argument);
    EXPECT_THROW (kit.downsample (kit.getUpsampledChannels(), 65 * 4, outputs, 1, 65), std::invalid_argument);
    // 252 upsampled samples do not match the 256 that 64 outputs need.
    EXPECT_THROW (kit.downsample (kit.getUpsampledChannels(), 63 * 4, outputs, 1, 64), std::invalid_argument);
    // None of the rejected calls may write to the output.
    EXPECT_EQ (out, std::vector<double> (65, 0.25));
    // An empty block is accepted and yields no samples.
    EXPECT_EQ (kit.upsample (inputs, 1, 0), 0);
}
