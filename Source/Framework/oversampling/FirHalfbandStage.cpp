#include "oversampling/FirHalfbandStage.h"

#include <algorithm>
#include <stdexcept>

namespace
{
    // Sum over j of taps[j] * (ascending[j * stride] + descending[-j * stride]), four taps at a
    // time into independent accumulators.
    inline DoublePair foldedSum (const DoublePair* taps, int numTaps,
                                 const DoublePair* ascending, const DoublePair* descending, int stride) noexcept
    {
        DoublePair acc0 = DoublePair::zero(), acc1 = acc0, acc2 = acc0, acc3 = acc0;
        for (int j = 0; j < numTaps; j += 4)
        {
            acc0 += taps[j]     * (ascending[(j    ) * stride] + descending[-(j    ) * stride]);
            acc1 += taps[j + 1] * (ascending[(j + 1) * stride] + descending[-(j + 1) * stride]);
            acc2 += taps[j + 2] * (ascending[(j + 2) * stride] + descending[-(j + 2) * stride]);
            acc3 += taps[j + 3] * (ascending[(j + 3) * stride] + descending[-(j + 3) * stride]);
        }
        return (acc0 + acc1) + (acc2 + acc3);
    }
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

        // Slow sample x[i] sits at upHistory + i. The odd output is the centre tap, x[i - K + 1];
        // the even output folds the pairs x[i - K + j] + x[i - K + 1 - j] for j = 1 .. K.
        for (int i = 0; i < n; ++i)
        {
            const DoublePair* centre = buffer + K + i;
            foldedSum (upTaps.data(), K, centre, centre - 1, 1).scatter (output[ch.first], output[ch.second], 2 * i);
            centre[0].scatter (output[ch.first], output[ch.second], 2 * i + 1);
        }
        std::copy (buffer + n, buffer + n + upHistory, buffer);
    }
}

void FirHalfbandStage::downsample (const double* const* input, double* const* output, int channels, int n) noexcept
{
    if (n <= 0)
        return;
    const int K = numTaps;
    const DoublePair half = DoublePair::splat (0.5);
    const int active = std::min (channels, numChannels);
    for (int p = 0; p < (active + 1) / 2; ++p)
    {
        const auto ch = ChannelPair::of (p, active);
        DoublePair* buffer = downBuffer.data() + (size_t) p * (size_t) (downHistory + 2 * maxSlowSamples);
        for (int i = 0; i < 2 * n; ++i)
            buffer[downHistory + i] = DoublePair::gather (input[ch.first], input[ch.second], i);

        // Output i is centred on buffer index 2K - 1 + 2i: the extra delay only lengthens the
        // history, so the newest samples a block needs lie that much further back.
        for (int i = 0; i < n; ++i)
        {
            const DoublePair* centre = buffer + 2 * K - 1 + 2 * i;
            const DoublePair y = half * centre[0] + foldedSum (downTaps.data(), K, centre + 1, centre - 1, 2);
            y.scatter (output[ch.first], output[ch.second], i);
        }
        std::copy (buffer + 2 * n, buffer + 2 * n + downHistory, buffer);
    }
}

void FirHalfbandStage::reset() noexcept
{
    std::fill (upBuffer.begin(), upBuffer.end(), DoublePair::zero());
    std::fill (downBuffer.begin(), downBuffer.end(), DoublePair::zero());
}
