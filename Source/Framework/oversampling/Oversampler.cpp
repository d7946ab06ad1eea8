#include "oversampling/Oversampler.h"
#include "oversampling/VectorLevel.h"

#include <cstring>

// The filter loops, compiled for three instruction sets and picked at load time by the
// processor's features. A tile of T neighbouring outputs keeps T independent sums side by side
// in vector registers, as many as the registers hold, so the adders rarely wait on one sum.
// Each sum takes its products
// one at a time in the caller's order and, with this file built with -ffp-contract=off,
// without fused multiply-adds: every instruction set and tile width gives the same bits.
#if defined(__GNUC__) && ! defined(__clang__)
 #pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace
{
    // Eight sums side by side: one AVX-512 register, two AVX2 or four SSE2 ones.
    using f64x8 = double __attribute__ ((vector_size (64)));

    inline __attribute__ ((always_inline)) f64x8 load8 (const double* p) noexcept
    {
        f64x8 v;
        std::memcpy (&v, p, sizeof v);
        return v;
    }

    inline __attribute__ ((always_inline)) f64x8 broadcast8 (double x) noexcept { return f64x8 { x, x, x, x, x, x, x, x }; }

    // V vectors of eight sums (V = 0: one scalar sum, for the tail of a row).
    template <std::size_t V>
    struct Sums
    {
        static constexpr std::size_t size = V == 0 ? 1 : 8 * V;
        f64x8 vectors[V == 0 ? 1 : V] {};
        double scalar = 0.0;

        inline __attribute__ ((always_inline)) void addTap (double coefficient, const double* samples) noexcept
        {
            if constexpr (V == 0)
                scalar += coefficient * samples[0];
            else
            {
                const f64x8 c = broadcast8 (coefficient);
                for (std::size_t v = 0; v < V; ++v)
                    vectors[v] += c * load8 (samples + 8 * v);
            }
        }

        inline __attribute__ ((always_inline)) double operator[] (std::size_t t) const noexcept
        {
            if constexpr (V == 0)
                return scalar;
            else
                return vectors[t / 8][t % 8];
        }
    };

    template <std::size_t V>
    inline __attribute__ ((always_inline)) void interpolateTile (const double* coefficients, int F, int M, const double* s, int p,
                                                                 double* out) noexcept
    {
        Sums<V> sums;
        for (int k = M; k >= 1; --k)
            sums.addTap (coefficients[F * k - p], s + k);
        for (int k = 0; k <= M; ++k)
            sums.addTap (coefficients[F * k + p], s - k);
        for (std::size_t t = 0; t < Sums<V>::size; ++t)
            out[(std::size_t) F * t + (std::size_t) p] = sums[t];
    }

    template <std::size_t V>
    inline __attribute__ ((always_inline)) void interpolateRun (const double* coefficients, int F, int M, const double* s, int p,
                                                                double* out, std::size_t count) noexcept
    {
        constexpr std::size_t T = Sums<V>::size;
        std::size_t t = 0;
        for (; t + T <= count; t += T)
            interpolateTile<V> (coefficients, F, M, s + t, p, out + (std::size_t) F * t);
        for (; t < count; ++t)
            interpolateTile<0> (coefficients, F, M, s + t, p, out + (std::size_t) F * t);
    }

    template <std::size_t V>
    inline __attribute__ ((always_inline)) void decimateTile (const double* coefficients, int F, int M, const double* phases,
                                                              std::size_t stride, double* output) noexcept
    {
        Sums<V> sums;

        std::size_t k = 1;
        for (int a = M - 1; a >= 0; --a)
            for (int r = F - 1; r >= 0; --r, ++k)
                sums.addTap (coefficients[k], phases + std::size_t (r) * stride + std::size_t (a));

        const std::size_t last = std::size_t (F) * std::size_t (M);
        k = 0;
        for (int a = M; a <= 2 * M; ++a)
            for (int r = 0; r < F && k <= last; ++r, ++k)
                sums.addTap (coefficients[k], phases + std::size_t (r) * stride + std::size_t (a));

        const double inverseFactor = 1.0 / F; // exact for the power-of-two factors in use
        for (std::size_t t = 0; t < Sums<V>::size; ++t)
            output[t] = sums[t] * inverseFactor;
    }

    template <std::size_t V>
    inline __attribute__ ((always_inline)) void decimateRun (const double* coefficients, int F, int M, const double* phases,
                                                             std::size_t stride, double* output, std::size_t count) noexcept
    {
        constexpr std::size_t T = Sums<V>::size;
        std::size_t t = 0;
        for (; t + T <= count; t += T)
            decimateTile<V> (coefficients, F, M, phases + t, stride, output + t);
        for (; t < count; ++t)
            decimateTile<0> (coefficients, F, M, phases + t, stride, output + t);
    }
}

namespace
{
    using InterpolateRow = void (*) (const double*, int, int, const double*, int, double*, std::size_t) noexcept;
    using DecimateRow = void (*) (const double*, int, int, const double*, std::size_t, double*, std::size_t) noexcept;

    // Sixteen sums: four AVX2 registers or eight SSE2 ones (without spilling).
    void interpolateRowBase (const double* c, int F, int M, const double* s, int p, double* out, std::size_t count) noexcept
    {
        interpolateRun<2> (c, F, M, s, p, out, count);
    }

    void decimateRowBase (const double* c, int F, int M, const double* phases, std::size_t stride, double* output, std::size_t count) noexcept
    {
        decimateRun<2> (c, F, M, phases, stride, output, count);
    }

    struct RowKernels
    {
        InterpolateRow interpolate = interpolateRowBase;
        DecimateRow decimate = decimateRowBase;
    };

#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__)
    __attribute__ ((target ("arch=x86-64-v3")))
    void interpolateRowAvx2 (const double* c, int F, int M, const double* s, int p, double* out, std::size_t count) noexcept
    {
        interpolateRun<2> (c, F, M, s, p, out, count);
    }

    __attribute__ ((target ("arch=x86-64-v3")))
    void decimateRowAvx2 (const double* c, int F, int M, const double* phases, std::size_t stride, double* output, std::size_t count) noexcept
    {
        decimateRun<2> (c, F, M, phases, stride, output, count);
    }

    // Thirty-two sums in four of AVX-512's thirty-two registers: enough independent additions
    // to hide their latency.
    __attribute__ ((target ("arch=x86-64-v4")))
    void interpolateRowAvx512 (const double* c, int F, int M, const double* s, int p, double* out, std::size_t count) noexcept
    {
        interpolateRun<4> (c, F, M, s, p, out, count);
    }

    __attribute__ ((target ("arch=x86-64-v4")))
    void decimateRowAvx512 (const double* c, int F, int M, const double* phases, std::size_t stride, double* output, std::size_t count) noexcept
    {
        decimateRun<4> (c, F, M, phases, stride, output, count);
    }

    RowKernels pickRowKernels()
    {
        switch (detectVectorLevel())
        {
            case VectorLevel::avx512: return { interpolateRowAvx512, decimateRowAvx512 };
            case VectorLevel::avx2:   return { interpolateRowAvx2, decimateRowAvx2 };
            case VectorLevel::base:   break;
        }
        return {};
    }
#else
    RowKernels pickRowKernels() { return {}; }
#endif

    // Picked once while the library loads, never on an audio thread.
    const RowKernels rowKernels = pickRowKernels();
}

namespace OversamplerDetail
{
    void interpolateRow (const double* c, int F, int M, const double* s, int p, double* out, std::size_t count) noexcept
    {
        rowKernels.interpolate (c, F, M, s, p, out, count);
    }

    void decimateRow (const double* c, int F, int M, const double* phases, std::size_t stride, double* output, std::size_t count) noexcept
    {
        rowKernels.decimate (c, F, M, phases, stride, output, count);
    }
}

#define VYR_DEFINE_OVERSAMPLER(F, M) template class Oversampler<double, F, M>;
VYR_FOR_EACH_OVERSAMPLER (VYR_DEFINE_OVERSAMPLER)
#undef VYR_DEFINE_OVERSAMPLER
