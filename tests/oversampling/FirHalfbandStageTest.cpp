/*
 * Compares FirHalfbandStage, built from Kaiser half-band taps, with a direct convolution using the
 * full impulse response rebuilt from the same taps. The reference convolution treats samples
 * outside the signal as zero, so it models a stream that starts from silence. The test feeds three
 * channels through both directions in an irregular cycle of block sizes. After each block it
 * recomputes every new output from the whole signal, so any error in the state the stage carries
 * between blocks shows up.
 */
#include "oversampling/FirHalfbandStage.h"
#include "oversampling/HalfbandDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    // The whole half-band impulse response, centre tap (1/2) at index 2K - 1.
    std::vector<double> impulseResponse (const std::vector<double>& taps)
    {
        // The K taps are the odd-offset coefficients; for K = 2 the response has 7 points, centre
        // at 3, taps at offsets ±1 (indices 2, 4) and ±3 (indices 0, 6), other even offsets zero.
        const int K = (int) taps.size();
        std::vector<double> h ((size_t) (4 * K - 1), 0.0);
        h[(size_t) (2 * K - 1)] = 0.5;
        for (int j = 1; j <= K; ++j)
            h[(size_t) (2 * K - 1 - (2 * j - 1))] = h[(size_t) (2 * K - 1 + (2 * j - 1))] = taps[(size_t) j - 1];
        return h;
    }

    double convolutionAt (const std::vector<double>& signal, const std::vector<double>& h, long m)
    {
        double sum = 0.0;
        // Terms reaching before the start or past the end of the signal are skipped.
        for (long k = 0; k < (long) h.size(); ++k)
            if (m - k >= 0 && m - k < (long) signal.size())
                sum += h[(size_t) k] * signal[(size_t) (m - k)];
        return sum;
    }

    std::vector<double> testSignal (int length, int seed)
    {
        std::vector<double> x ((size_t) length);
        for (int i = 0; i < length; ++i)
            x[(size_t) i] = std::sin (0.05 * seed * i) + 0.3 * std::sin (2.7 * i + seed);
        return x;
    }
}

// The stage's folded, vectorised loops against a plain convolution with the full response:
// upsampling is the zero-stuffed input through 2h, downsampling every other sample of the
// input through h. Three channels (the last pair runs one channel in both lanes) and block
// cuts that leave every remainder of the four-output tiles.
TEST (FirHalfbandStage, MatchesAPlainConvolutionWithItsImpulseResponse)
{
    for (double width : { 0.05, 0.005 })
    {
        // Two transition widths give two tap sets, each checked the same way.
        const auto taps = HalfbandDesign::designKaiserHalfband (width, 100.0, 4);
        const auto h = impulseResponse (taps);
        constexpr int channels = 3, maxBlock = 64, length = 400;
        FirHalfbandStage stage (taps, channels, maxBlock, 0);

        std::vector<std::vector<double>> slow, fast;
        for (int c = 0; c < channels; ++c)
        {
            slow.push_back (testSignal (length, c + 1));
            // The downsampling input is twice as long because two input samples make each output.
            fast.push_back (testSignal (2 * length, c + 4));
        }

        // One cycle of cuts covers 92 samples and includes the maximum block of 64; the last cut
        // is clipped to what remains of the 400.
        const int cuts[] = { 1, 2, 3, 5, 64, 7, 4, 6 };
        int position = 0;
        for (int c = 0; position < length; ++c)
        {
            const int n = std::min (cuts[c % 8], length - position);
            std::vector<std::vector<double>> upOut (channels, std::vector<double> ((size_t) (2 * n)));
            std::vector<std::vector<double>> downOut (channels, std::vector<double> ((size_t) n));
            std::vector<const double*> upIn, downIn;
            std::vector<double*> upTo, downTo;
            for (int ch = 0; ch < channels; ++ch)
            {
                upIn.push_back (slow[(size_t) ch].data() + position);
                // Downsampling reads two fast samples per output, so its offset is 2 * position.
                downIn.push_back (fast[(size_t) ch].data() + 2 * position);
                upTo.push_back (upOut[(size_t) ch].data());
                downTo.push_back (downOut[(size_t) ch].data());
            }
            stage.upsample (upIn.data(), upTo.data(), channels, n);
            stage.downsample (downIn.data(), downTo.data(), channels, n);

            for (int ch = 0; ch < channels; ++ch)
            {
                std::vector<double> stuffed ((size_t) (2 * length), 0.0);
                for (int i = 0; i < length; ++i)
                    stuffed[(size_t) (2 * i)] = 2.0 * slow[(size_t) ch][(size_t) i];
                for (int m = 0; m < 2 * n; ++m)
                    ASSERT_NEAR (upOut[(size_t) ch][(size_t) m], convolutionAt (stuffed, h, 2 * position + m), 1e-13)
                        << "width " << width << " channel " << ch << " up " << 2 * position + m;
                for (int i = 0; i < n; ++i)
                    ASSERT_NEAR (downOut[(size_t) ch][(size_t) i], convolutionAt (fast[(size_t) ch], h, 2 * (position + i)), 1e-13)
                        << "width " << width << " channel " << ch << " down " << position + i;
            }
            position += n;
        }
    }
}
