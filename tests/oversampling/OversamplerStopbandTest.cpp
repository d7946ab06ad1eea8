#include "oversampling/Oversampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
    /** Gain of the decimating filter at frequency f (in multiples of the base rate), from the
        coefficient table: the transform of the symmetric taps h[|k|] / F, k = -F*M .. F*M. */
    template <typename Os>
    double designedGain (const Os& os, double f)
    {
        constexpr int F = Os::factor, M = Os::halfLength;
        double sum = os.coefficients[0];
        for (int k = 1; k <= F * M; ++k)
            sum += 2.0 * os.coefficients[std::size_t (k)] * std::cos (2.0 * M_PI * f / F * k);
        return std::abs (sum) / F;
    }

    /** Gain measured by feeding a unit sine at frequency f (multiples of the base rate) into the
        oversampled buffer and taking the settled RMS of what the downsampler lets through. */
    template <typename Os>
    double measuredGain (double f)
    {
        constexpr int F = Os::factor, M = Os::halfLength;
        constexpr int n = 256;
        auto os = std::make_unique<Os>();
        os->prepare (48000.0, 1, n, 10.0);
        std::vector<double> block (n);
        double* channels[] = { block.data() };
        double energy = 0.0;
        long t = 0, count = 0;
        for (int b = 0; b < 8; ++b)
        {
            std::fill (block.begin(), block.end(), 0.0);
            os->upsample (channels, 1, n);
            for (auto& sample : os->oversampledBuffer[0])
                sample = std::sin (2.0 * M_PI * f / F * double (t++));
            os->downsample (channels, 1, n);
            if (b * n >= 4 * M)
                for (double x : block)
                    energy += x * x, ++count;
        }
        return std::sqrt (2.0 * energy / double (count));
    }

    template <typename Os>
    void expectStopband (double floorDb)
    {
        constexpr int F = Os::factor, M = Os::halfLength;
        SCOPED_TRACE ("F " + std::to_string (F) + ", M " + std::to_string (M));
        auto design = std::make_unique<Os>();
        design->prepare (48000.0, 1, 1, 10.0);

        // The transition band of a Kaiser design of this length, centred on half the base rate.
        const double attenuation = 10.0 / 0.1102 + 8.7;
        const double stopbandEdge = 0.5 + (attenuation - 7.95) / (28.72 * M) / 2.0;

        for (double f : { stopbandEdge + 0.01, 0.7, 0.85, 1.3, 2.7, F / 2.0 - 0.3 })
        {
            if (f <= stopbandEdge || f >= F / 2.0)
                continue;
            const double measured = measuredGain<Os> (f);
            const double designed = designedGain (*design, f);
            EXPECT_NEAR (measured / designed, 1.0, 0.03) << "at " << f;
            EXPECT_LT (20.0 * std::log10 (measured), -floorDb) << "at " << f;
        }

        // The passband is left alone.
        EXPECT_NEAR (measuredGain<Os> (0.1), 1.0, 0.005);
    }
}

// The windowed sinc as designed stops the band above half the base rate by about 46 dB (half-length
// 16) to 58 dB (half-length 64) at twice the rate, more at higher rates.
TEST (OversamplerStopband, EachKindAttenuatesAboveTheBaseNyquist)
{
    expectStopband<Oversampler<double, 2, 16>> (45.5);
    expectStopband<Oversampler<double, 2, 24>> (49.0);
    expectStopband<Oversampler<double, 2, 32>> (51.5);
    expectStopband<Oversampler<double, 2, 48>> (55.0);
    expectStopband<Oversampler<double, 2, 64>> (57.5);
    expectStopband<Oversampler<double, 16, 16>> (65.0);
    expectStopband<Oversampler<double, 16, 64>> (76.0);
}
