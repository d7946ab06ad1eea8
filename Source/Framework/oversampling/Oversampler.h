#pragma once

#include "oversampling/KaiserWindow.h"
#include "oversampling/RingBuffer.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace OversamplerDetail
{
    /** out[F*t + p] for t in 0 .. count-1: the sum over k from M down to -M of
        coefficients[|F*k - p|] * s[t + k], products added one at a time in that order. */
    void interpolateRow (const double* coefficients, int F, int M, const double* s, int p, double* out, std::size_t count) noexcept;

    /** output[t] for t in 0 .. count-1: (1/F) x the sum of coefficients[k] * d[F*t - k] for k = 1 .. F*M,
        then of coefficients[k] * d[F*t + k] for k = 0 .. F*M, where d[F*i + c - F*M] is
        phases[(c mod F) x stride + i + c div F]; products added one at a time in that order. */
    void decimateRow (const double* coefficients, int F, int M, const double* phases, std::size_t stride, double* output,
                      std::size_t count) noexcept;
}

/** Linear-phase windowed-sinc resampler by a factor F, with a filter that reaches M base-rate
    samples to each side of its centre. `upsample` turns n samples per channel into F x n samples
    in `oversampledBuffer`; after the caller has processed those in place, `downsample` filters
    them back to n samples. Each direction delays by exactly M base-rate samples, and the output
    does not depend on how the stream is cut into blocks. All storage is sized in `prepare`;
    processing neither allocates nor locks. */
template <typename SampleType, int F, int M>
class Oversampler
{
    static_assert (std::is_same<SampleType, double>::value, "Oversampler runs on doubles");
    static_assert (F >= 2 && M >= 1, "Oversampler needs a factor of 2 or more and a half-length");

public:
    static constexpr int factor = F;
    static constexpr int halfLength = M;
    static constexpr std::size_t numCoefficients = std::size_t (F) * std::size_t (M + 1);
    static constexpr std::size_t windowLength = 2 * numCoefficients;

    Oversampler() = default;

    /** Designs the filter (sinc with its cutoff at half the base rate, Kaiser-weighted with
        kaiserBeta) and sizes and clears every buffer for numChannels channels of up to
        maxBlockSize base-rate samples. */
    void prepare (double sampleRate, int numChannels, int maxBlockSize, double kaiserBeta)
    {
        if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate) || numChannels <= 0 || maxBlockSize <= 0)
            throw std::invalid_argument ("Invalid configuration.");
        if (kaiserBeta < 0.0)
            throw std::invalid_argument ("Kaiser beta must be non-negative.");

        // Up to 33 KB: kept off the caller's stack, which may be an audio thread's.
        auto window = std::make_unique<Window::Kaiser<double, windowLength>> (kaiserBeta);

        constexpr double twoPi = 6.283185307179586;
        constexpr double inverseFactor = 1.0 / F;

        for (int i = 0; i <= M; ++i)
        {
            for (int j = 0; j < F; ++j)
            {
                const auto index = std::size_t (i) * F + std::size_t (j);
                if (i == 0 && j == 0)
                {
                    coefficients[index] = 1.0;
                    continue;
                }

                const double t = double (j) * inverseFactor + double (i);
                const double angle = ((sampleRate * 0.5) * twoPi) * t * (1.0 / sampleRate);
                coefficients[index] = std::sin (angle) / angle;
            }
        }

        for (std::size_t k = 0; k < numCoefficients; ++k)
            coefficients[k] = window->at (numCoefficients + k) * coefficients[k];

        const auto channels = std::size_t (numChannels);
        resetRings (upsampleDelay, channels);
        resetRings (upsampleHistory, channels);
        resetRings (downsampleDelay, channels);
        resetRings (downsampleHistory, channels);

        // 64-bit sizes: a huge block size ends in std::bad_alloc, never in an overflowed length.
        const auto block = std::size_t (maxBlockSize);
        upsampleWork.assign (channels, std::vector<double> (block + M, 0.0));
        downsampleWork.assign (channels, std::vector<double> (F * (block + M), 0.0));
        oversampledBuffer.assign (channels, std::vector<double> (F * block, 0.0));

        upsampleLine.assign (block + 2 * M, 0.0);
        downsamplePhases.assign (F * (block + 2 * M), 0.0);
    }

    /** Upsamples numSamples samples of each of input[0 .. numChannels-1] into `oversampledBuffer`. */
    void upsample (const double* const* input, int numChannels, int numSamples)
    {
        if (numChannels < 1 || numSamples < 1)
            throw std::invalid_argument ("Number of channels and samples must be positive.");
        const std::size_t preparedLength = upsampleWork.empty() ? 0 : upsampleWork[0].size();
        if (std::size_t (numChannels) > upsampleWork.size()
            || std::uint64_t (numSamples) + M > std::uint64_t (preparedLength))
            throw std::runtime_error ("Oversampler: Input size exceeds configured maxBlockSize.");

        const auto n = std::size_t (numSamples);
        oversampledLength = F * numSamples;

        // Every channel is copied in before any is written, so input may alias the output.
        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto& work = upsampleWork[std::size_t (ch)];
            upsampleHistory[std::size_t (ch)].copyInOrder (work.data());
            for (std::size_t i = 0; i < n; ++i)
                work[M + i] = input[ch][i];
        }

        for (int ch = 0; ch < numChannels; ++ch)
            upsampleChannel (std::size_t (ch), n);
    }

    /** Filters the first `oversampledLength` samples of each channel of `oversampledBuffer` back
        to the base rate and writes numSamples samples into each of output[0 .. numChannels-1]. */
    void downsample (double* const* output, int numChannels, int numSamples)
    {
        const std::size_t preparedLength = oversampledBuffer.empty() ? 0 : oversampledBuffer[0].size() / F;
        // Negative counts fail the size test too.
        if (numChannels < 0 || numSamples < 0
            || std::uint64_t (numChannels) > std::uint64_t (downsampleWork.size())
            || std::uint64_t (numSamples) > std::uint64_t (preparedLength))
            throw std::runtime_error ("Oversampler: Output size exceeds configured maxBlockSize.");

        const auto length = std::size_t (oversampledLength);
        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto& work = downsampleWork[std::size_t (ch)];
            const auto& block = oversampledBuffer[std::size_t (ch)];
            downsampleHistory[std::size_t (ch)].copyInOrder (work.data());
            for (std::size_t i = 0; i < length; ++i)
                work[std::size_t (F * M) + i] = block[i];
        }

        for (int ch = 0; ch < numChannels; ++ch)
            downsampleChannel (std::size_t (ch), output[ch], std::size_t (numSamples), length);
    }

    // Filter and stream state. The configuration (rate, channels, block size) lives only in the
    // sizes of these buffers.
    std::array<double, numCoefficients> coefficients {}; // one-sided prototype, index = distance from the centre in oversampled samples
    std::vector<std::vector<double>> oversampledBuffer;  // numChannels x F*maxBlockSize
    std::vector<RingBuffer<M>> upsampleDelay;            // the M base-rate samples before the centre
    std::vector<RingBuffer<M>> upsampleHistory;          // the last M input samples, leading the next block
    std::vector<RingBuffer<F * M>> downsampleDelay;      // the F*M oversampled samples before the centre
    std::vector<RingBuffer<F * M>> downsampleHistory;    // the last F*M oversampled samples, leading the next block
    std::vector<std::vector<double>> upsampleWork;       // history then the current input, maxBlockSize + M
    std::vector<std::vector<double>> downsampleWork;     // history then the current oversampled block, F*(maxBlockSize + M)
    int oversampledLength = 0;                           // F x the sample count of the last upsample

private:
    template <typename Ring>
    static void resetRings (std::vector<Ring>& rings, std::size_t count)
    {
        rings.clear();
        rings.resize (count);
        for (auto& ring : rings)
            ring.reset();
    }

    void upsampleChannel (std::size_t ch, std::size_t n) noexcept
    {
        // s[-M .. n+M-1] in one line: the delay line (older half of the filter) then the work buffer.
        double* line = upsampleLine.data();
        upsampleDelay[ch].copyInOrder (line);
        const auto& work = upsampleWork[ch];
        for (std::size_t i = 0; i < n + M; ++i)
            line[M + i] = work[i];
        const double* s = line + M;

        double* out = oversampledBuffer[ch].data();
        for (std::size_t m = 0; m < n; ++m)
            out[F * m] = s[m];

        for (int p = 1; p < F; ++p)
            OversamplerDetail::interpolateRow (coefficients.data(), F, M, s, p, out, n);

        auto& delay = upsampleDelay[ch];
        for (std::size_t i = 0; i < n; ++i)
            delay.write (s[i]);
        auto& history = upsampleHistory[ch];
        for (std::size_t i = 0; i < std::size_t (M); ++i)
            history.write (s[n + i]);
    }

    void downsampleChannel (std::size_t ch, double* output, std::size_t n, std::size_t length) noexcept
    {
        // The stream d[-F*M ..] (delay line, then the work buffer) split into its F phases, so that
        // d[F*i + c - F*M] = phase (c mod F) at index i + c div F: neighbouring outputs read
        // neighbouring elements.
        const std::size_t stride = phaseStride();
        const std::size_t count = n + 2 * M;
        const auto& delay = downsampleDelay[ch];
        const auto& work = downsampleWork[ch];
        double* phases = downsamplePhases.data();
        for (std::size_t q = 0; q < count; ++q)
        {
            for (std::size_t r = 0; r < std::size_t (F); ++r)
            {
                const std::size_t x = q * F + r;
                phases[r * stride + q] = x < std::size_t (F * M) ? delay.inOrder (x) : work[x - F * M];
            }
        }

        OversamplerDetail::decimateRow (coefficients.data(), F, M, downsamplePhases.data(), stride, output, n);

        auto& delayLine = downsampleDelay[ch];
        for (std::size_t j = 0; j < F * n; ++j)
            delayLine.write (work[j]);
        auto& history = downsampleHistory[ch];
        for (std::size_t j = 0; j < std::size_t (F * M); ++j)
            history.write (work[length + j]);
    }

    std::size_t phaseStride() const noexcept { return downsamplePhases.size() / F; }

    std::vector<double> upsampleLine;     // scratch: one channel's s[-M .. n+M-1]
    std::vector<double> downsamplePhases; // scratch: one channel's oversampled stream, F phases
};

#define VYR_FOR_EACH_OVERSAMPLER(X) \
    X (2, 16) X (4, 16) X (8, 16) X (16, 16) X (32, 16) X (64, 16) \
    X (2, 24) X (4, 24) X (8, 24) X (16, 24) X (32, 24) X (64, 24) \
    X (2, 32) X (4, 32) X (8, 32) X (16, 32) X (32, 32) X (64, 32) \
    X (2, 48) X (4, 48) X (8, 48) X (16, 48) X (32, 48) X (64, 48) \
    X (2, 64) X (4, 64) X (8, 64) X (16, 64) X (32, 64) X (64, 64)

// The 30 classes in use are compiled once, in Oversampler.cpp.
#define VYR_DECLARE_OVERSAMPLER(F, M) extern template class Oversampler<double, F, M>;
VYR_FOR_EACH_OVERSAMPLER (VYR_DECLARE_OVERSAMPLER)
#undef VYR_DECLARE_OVERSAMPLER
