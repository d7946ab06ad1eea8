/*
 * Runs a 2x polyphase allpass half-band filter over channels taken two at a time, one channel per
 * DoublePair lane. The constructor checks the coefficient layout, splats every coefficient into
 * both lanes and picks, by total coefficient count, a kernel pair compiled for that exact branch
 * split. upsample and downsample then call it once per channel pair with that pair's slice of the
 * history. Up and down keep separate histories, so interpolating and decimating on one object do
 * not disturb each other, and reset clears both.
 */
#include "oversampling/AllpassHalfbandStage.h"

#include <algorithm>
#include <stdexcept>

namespace
{
    // A chain of S first-order allpass sections y = a (x - y1) + x1. The history z holds the
    // previous input of the first section in z[0] and the previous output of section s in z[s + 1];
    // one section's previous output is the next one's previous input, so S + 1 values suffice.
    template <int S>
    inline DoublePair runChain (DoublePair x, DoublePair* z, const DoublePair* a) noexcept
    {
        for (int s = 0; s < S; ++s)
        {
            const DoublePair y = a[s] * (x - z[s + 1]) + z[s];
            z[s] = x;
            x = y;
        }
        // Stores the chain's output as the last section's history; with S of 0 the input passes
        // straight through and is kept in z[0].
        z[S] = x;
        return x;
    }

    // Branch sizes are compile-time so that the histories live in registers for a whole block.
    template <int S0, int S1>
    struct AllpassKernels
    {
        // One history slot per section plus one input slot, for each of the two branches.
        static constexpr int stateSize = S0 + S1 + 2;

        static void up (const DoublePair* a, DoublePair* state, const double* inA, const double* inB,
                        double* outA, double* outB, int n) noexcept
        {
            DoublePair z0[S0 + 1], z1[S1 + 1];
            for (int i = 0; i <= S0; ++i) z0[i] = state[i];
            for (int i = 0; i <= S1; ++i) z1[i] = state[S0 + 1 + i];

            for (int i = 0; i < n; ++i)
            {
                const DoublePair x = DoublePair::gather (inA, inB, i);
                // Output buffers are written at 2i and 2i + 1, so each must hold 2n samples.
                runChain<S0> (x, z0, a).scatter (outA, outB, 2 * i);
                runChain<S1> (x, z1, a + S0).scatter (outA, outB, 2 * i + 1);
            }

            for (int i = 0; i <= S0; ++i) state[i] = z0[i];
            for (int i = 0; i <= S1; ++i) state[S0 + 1 + i] = z1[i];
        }

        static void down (const DoublePair* a, DoublePair* state, const double* inA, const double* inB,
                          double* outA, double* outB, int n) noexcept
        {
            DoublePair z0[S0 + 1], z1[S1 + 1];
            for (int i = 0; i <= S0; ++i) z0[i] = state[i];
            for (int i = 0; i <= S1; ++i) z1[i] = state[S0 + 1 + i];
            const DoublePair half = DoublePair::splat (0.5);

            for (int i = 0; i < n; ++i)
            {
                // Input buffers are read at 2i and 2i + 1, so each must hold 2n samples.
                const DoublePair even = DoublePair::gather (inA, inB, 2 * i);
                const DoublePair odd = DoublePair::gather (inA, inB, 2 * i + 1);
                const DoublePair y = runChain<S0> (odd, z0, a) + runChain<S1> (even, z1, a + S0);
                (half * y).scatter (outA, outB, i);
            }

            for (int i = 0; i <= S0; ++i) state[i] = z0[i];
            for (int i = 0; i <= S1; ++i) state[S0 + 1 + i] = z1[i];
        }
    };

    // Instantiates kernels for every total from Total down to 1 and returns the pair whose total
    // matches. It splits the total as branch 0 = ceil(total / 2), branch 1 = floor; e.g. 5 gives
    // AllpassKernels<3, 2>. A total outside 1..Total leaves both pointers unchanged.
    template <int Total>
    void selectKernels (int total, AllpassHalfbandStage::Kernel& up, AllpassHalfbandStage::Kernel& down)
    {
        if constexpr (Total > 0)
        {
            if (total == Total)
            {
                using K = AllpassKernels<(Total + 1) / 2, Total / 2>;
                up = &K::up;
                down = &K::down;
                return;
            }
            selectKernels<Total - 1> (total, up, down);
        }
    }

    constexpr int maxCoefficients = 16;
}

AllpassHalfbandStage::AllpassHalfbandStage (const HalfbandDesign::AllpassHalfband& design, int channels)
    : numChannels (channels)
{
    const int s0 = (int) design.branch0.size();
    const int s1 = (int) design.branch1.size();
    if (channels < 1)
        throw std::invalid_argument ("Allpass half-band: channel count must be positive.");
    // Requires branch 0 to hold the larger half, matching the kernel split: sizes 3 and 2 pass, 2
    // and 3 throw.
    if (s0 + s1 < 1 || s0 + s1 > maxCoefficients || s0 != (s0 + s1 + 1) / 2)
        throw std::invalid_argument ("Allpass half-band: unsupported coefficient layout.");

    for (double c : design.branch0) coefficients.push_back (DoublePair::splat (c));
    for (double c : design.branch1) coefficients.push_back (DoublePair::splat (c));
    selectKernels<maxCoefficients> (s0 + s1, upKernel, downKernel);

    // An odd channel count still takes a whole pair; e.g. 3 channels give 2 pairs and 2 history
    // slices per direction.
    numPairs = (channels + 1) / 2;
    stateSize = s0 + s1 + 2;
    upState.assign ((size_t) (numPairs * stateSize), DoublePair::zero());
    downState.assign ((size_t) (numPairs * stateSize), DoublePair::zero());
}

void AllpassHalfbandStage::upsample (const double* const* input, double* const* output, int channels, int numSlowSamples) noexcept
{
    // Channels beyond those given at construction are not processed.
    const int active = std::min (channels, numChannels);
    for (int p = 0; p < (active + 1) / 2; ++p)
    {
        const auto ch = ChannelPair::of (p, active);
        upKernel (coefficients.data(), upState.data() + p * stateSize, input[ch.first], input[ch.second],
                  output[ch.first], output[ch.second], numSlowSamples);
    }
}

void AllpassHalfbandStage::downsample (const double* const* input, double* const* output, int channels, int numSlowSamples) noexcept
{
    const int active = std::min (channels, numChannels);
    for (int p = 0; p < (active + 1) / 2; ++p)
    {
        const auto ch = ChannelPair::of (p, active);
        downKernel (coefficients.data(), downState.data() + p * stateSize, input[ch.first], input[ch.second],
                    output[ch.first], output[ch.second], numSlowSamples);
    }
}

void AllpassHalfbandStage::reset() noexcept
{
    for (auto& z : upState) z = DoublePair::zero();
    for (auto& z : downState) z = DoublePair::zero();
}
