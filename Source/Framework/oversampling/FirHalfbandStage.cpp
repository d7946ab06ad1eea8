#include "oversampling/FirHalfbandStage.h"
#include "oversampling/VectorLevel.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

// The block loops are compiled for three instruction sets and picked once at load time by the
// processor's features. Each works on four taps of a channel pair at once (eight lanes: one
// AVX-512 register, two AVX2 or four SSE2 ones); every accumulator still takes its products in
// the same order and without fused multiply-adds (this file is built with -ffp-contract=off), so
// all three give the same bits as the plain pairwise loop.
#if defined(__GNUC__) && ! defined(__clang__)
 #pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace
{
    using f64x8 = double __attribute__ ((vector_size (64)));

    inline __attribute__ ((always_inline)) f64x8 load8 (const double* p) noexcept
    {
        f64x8 v;
        std::memcpy (&v, p, sizeof v);
        return v;
    }

    // For T outputs t, each the sum over j of taps[j] * (ascending[j * Stride] + descending[-j * Stride])
    // with both pointers advanced by t * step doubles, for a channel pair (pointers to interleaved
    // pairs, taps in both lanes): four taps at a time into four accumulators per output, added as
    // (acc0 + acc1) + (acc2 + acc3). The T outputs share each load of the taps, and their
    // independent sums keep the adders busy where one output's sum would wait on itself.
    template <int Stride, int T>
    inline __attribute__ ((always_inline)) void foldedSums (const double* taps, int numTaps, const double* ascending,
                                                            const double* descending, int step, double (&left)[T],
                                                            double (&right)[T]) noexcept
    {
        f64x8 acc[T] {};
        for (int j = 0; j < numTaps; j += 4)
        {
            const f64x8 tap = load8 (taps + 2 * j);
            for (int t = 0; t < T; ++t)
            {
                const double* a = ascending + t * step;
                const double* d = descending + t * step;
                f64x8 up, down;
                if constexpr (Stride == 1)
                {
                    // Pairs j .. j + 3 upwards; pairs -j - 3 .. -j reversed downwards.
                    up = load8 (a + 2 * j);
                    const f64x8 mirrored = load8 (d - 2 * (j + 3));
                    down = __builtin_shufflevector (mirrored, mirrored, 6, 7, 4, 5, 2, 3, 0, 1);
                }
                else
                {
                    // Pairs 2j, 2j + 2, 2j + 4, 2j + 6 upwards and their mirrors downwards, read
                    // without touching a pair outside that span.
                    up = __builtin_shufflevector (load8 (a + 4 * j), load8 (a + 4 * j + 6), 0, 1, 4, 5, 10, 11, 14, 15);
                    down = __builtin_shufflevector (load8 (d - 4 * j - 6), load8 (d - 4 * j - 12), 6, 7, 2, 3, 12, 13, 8, 9);
                }
                acc[t] += tap * (up + down);
            }
        }
        for (int t = 0; t < T; ++t)
        {
            left[t] = (acc[t][0] + acc[t][2]) + (acc[t][4] + acc[t][6]);
            right[t] = (acc[t][1] + acc[t][3]) + (acc[t][5] + acc[t][7]);
        }
    }

    // Slow sample x[i] sits at pair upHistory + i. The odd output is the centre tap, x[i - K + 1];
    // the even output folds the pairs x[i - K + j] + x[i - K + 1 - j] for j = 1 .. K.
    template <int T>
    inline __attribute__ ((always_inline)) void upsampleTile (const double* taps, int K, const double* buffer, double* first,
                                                              double* second, int i) noexcept
    {
        const double* centre = buffer + 2 * (K + i);
        double left[T], right[T];
        foldedSums<1, T> (taps, K, centre, centre - 2, 2, left, right);
        for (int t = 0; t < T; ++t)
        {
            first[2 * (i + t)] = left[t];
            second[2 * (i + t)] = right[t];
            first[2 * (i + t) + 1] = centre[2 * t];
            second[2 * (i + t) + 1] = centre[2 * t + 1];
        }
    }

    template <int T>
    inline __attribute__ ((always_inline)) void upsampleRun (const double* taps, int K, const double* buffer, double* first,
                                                             double* second, int n) noexcept
    {
        int i = 0;
        for (; i + T <= n; i += T)
            upsampleTile<T> (taps, K, buffer, first, second, i);
        for (; i < n; ++i)
            upsampleTile<1> (taps, K, buffer, first, second, i);
    }

    // Output i is centred on pair 2K - 1 + 2i: the extra delay only lengthens the history, so
    // the newest samples a block needs lie that much further back.
    template <int T>
    inline __attribute__ ((always_inline)) void downsampleTile (const double* taps, int K, const double* buffer, double* first,
                                                                double* second, int i) noexcept
    {
        const double* centre = buffer + 2 * (2 * K - 1 + 2 * i);
        double left[T], right[T];
        foldedSums<2, T> (taps, K, centre + 2, centre - 2, 4, left, right);
        for (int t = 0; t < T; ++t)
        {
            first[i + t] = 0.5 * centre[4 * t] + left[t];
            second[i + t] = 0.5 * centre[4 * t + 1] + right[t];
        }
    }

    template <int T>
    inline __attribute__ ((always_inline)) void downsampleRun (const double* taps, int K, const double* buffer, double* first,
                                                               double* second, int n) noexcept
    {
        int i = 0;
        for (; i + T <= n; i += T)
            downsampleTile<T> (taps, K, buffer, first, second, i);
        for (; i < n; ++i)
            downsampleTile<1> (taps, K, buffer, first, second, i);
    }

    using PairLoop = void (*) (const double*, int, const double*, double*, double*, int) noexcept;

    // Four outputs per pass: their sums fill four AVX2 or sixteen SSE2 registers.
    void upsamplePairBase (const double* taps, int K, const double* buffer, double* first, double* second, int n) noexcept
    {
        upsampleRun<4> (taps, K, buffer, first, second, n);
    }

    void downsamplePairBase (const double* taps, int K, const double* buffer, double* first, double* second, int n) noexcept
    {
        downsampleRun<4> (taps, K, buffer, first, second, n);
    }

    struct PairLoops
    {
        PairLoop upsample = upsamplePairBase;
        PairLoop downsample = downsamplePairBase;
    };

#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__)
    __attribute__ ((target ("arch=x86-64-v3")))
    void upsamplePairAvx2 (const double* taps, int K, const double* buffer, double* first, double* second, int n) noexcept
    {
        upsampleRun<4> (taps, K, buffer, first, second, n);
    }

    __attribute__ ((target ("arch=x86-64-v3")))
    void downsamplePairAvx2 (const double* taps, int K, const double* buffer, double* first, double* second, int n) noexcept
    {
        downsampleRun<4> (taps, K, buffer, first, second, n);
    }

    // Eight outputs per pass in eight of AVX-512's thirty-two registers.
    __attribute__ ((target ("arch=x86-64-v4")))
    void upsamplePairAvx512 (const double* taps, int K, const double* buffer, double* first, double* second, int n) noexcept
    {
        upsampleRun<8> (taps, K, buffer, first, second, n);
    }

    __attribute__ ((target ("arch=x86-64-v4")))
    void downsamplePairAvx512 (const double* taps, int K, const double* buffer, double* first, double* second, int n) noexcept
    {
        downsampleRun<8> (taps, K, buffer, first, second, n);
    }

    PairLoops pickPairLoops()
    {
        switch (detectVectorLevel())
        {
            case VectorLevel::avx512: return { upsamplePairAvx512, downsamplePairAvx512 };
            case VectorLevel::avx2:   return { upsamplePairAvx2, downsamplePairAvx2 };
            case VectorLevel::base:   break;
        }
        return {};
    }
#else
    PairLoops pickPairLoops() { return {}; }
#endif

    // Picked once while the library loads, never on an audio thread.
    const PairLoops pairLoops = pickPairLoops();
}

FirHalfbandStage::FirHalfbandStage (const std::vector<double>& taps, int channels, int maxSlow, int extraDownDelay)
    : numChannels (channels), numTaps ((int) taps.size()), maxSlowSamples (maxSlow)
{
    if (taps.empty() || taps.size() % 4 != 0)
        throw std::invalid_argument ("FIR half-band: tap count must be a positive multiple of 4.");
    if (channels < 1 || maxSlow < 1 || extraDownDelay < 0)
        throw std::invalid_argument ("FIR half-band: invalid configuration.");

    for (double t : taps)
    {
        upTaps.push_back (DoublePair::splat (2.0 * t));
        downTaps.push_back (DoublePair::splat (t));
    }
    numPairs = (channels + 1) / 2;
    upHistory = 2 * numTaps - 1;
    downHistory = 4 * numTaps - 2 + extraDownDelay;
    upBuffer.assign ((size_t) numPairs * (size_t) (upHistory + maxSlow), DoublePair::zero());
    downBuffer.assign ((size_t) numPairs * (size_t) (downHistory + 2 * maxSlow), DoublePair::zero());
}

void FirHalfbandStage::upsample (const double* const* input, double* const* output, int channels, int n) noexcept
{
    if (n <= 0)
        return;
    const int K = numTaps;
    const int active = std::min (channels, numChannels);
    for (int p = 0; p < (active + 1) / 2; ++p)
    {
        const auto ch = ChannelPair::of (p, active);
        DoublePair* buffer = upBuffer.data() + (size_t) p * (size_t) (upHistory + maxSlowSamples);
        for (int i = 0; i < n; ++i)
            buffer[upHistory + i] = DoublePair::gather (input[ch.first], input[ch.second], i);

        pairLoops.upsample (reinterpret_cast<const double*> (upTaps.data()), K, reinterpret_cast<const double*> (buffer),
                            output[ch.first], output[ch.second], n);
        std::copy (buffer + n, buffer + n + upHistory, buffer);
    }
}

void FirHalfbandStage::downsample (const double* const* input, double* const* output, int channels, int n) noexcept
{
    if (n <= 0)
        return;
    const int K = numTaps;
    const int active = std::min (channels, numChannels);
    for (int p = 0; p < (active + 1) / 2; ++p)
    {
        const auto ch = ChannelPair::of (p, active);
        DoublePair* buffer = downBuffer.data() + (size_t) p * (size_t) (downHistory + 2 * maxSlowSamples);
        for (int i = 0; i < 2 * n; ++i)
            buffer[downHistory + i] = DoublePair::gather (input[ch.first], input[ch.second], i);

        pairLoops.downsample (reinterpret_cast<const double*> (downTaps.data()), K, reinterpret_cast<const double*> (buffer),
                              output[ch.first], output[ch.second], n);
        std::copy (buffer + 2 * n, buffer + 2 * n + downHistory, buffer);
    }
}

void FirHalfbandStage::reset() noexcept
{
    std::fill (upBuffer.begin(), upBuffer.end(), DoublePair::zero());
    std::fill (downBuffer.begin(), downBuffer.end(), DoublePair::zero());
}
