#pragma once

// Four-lane double-precision vectors (GCC/Clang vector extensions) and the few
// transcendental functions the per-sample filter designs need, accurate to a few
// units in the last place: exp over the whole useful range, and sine and cosine
// over the first quadrant (0 .. pi/2), which is all a prewarped cutoff angle needs.

#include <cstdint>
#include <cstring>

// Every function is forced inline, so no vector crosses a call boundary and the
// calling convention for 32-byte vectors without AVX never comes into play.
#define VECMATH_INLINE inline __attribute__ ((always_inline))
#if defined(__GNUC__) && ! defined(__clang__)
 #pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace vecmath
{
    using f64x4 = double __attribute__ ((vector_size (32)));
    using i64x4 = int64_t __attribute__ ((vector_size (32)));

    // Eight lanes: two channels' four-lane vectors side by side, for the kernels that are
    // lane by lane (exp), so that AVX-512 serves both channels with one instruction.
    using f64x8 = double __attribute__ ((vector_size (64)));
    using i64x8 = int64_t __attribute__ ((vector_size (64)));

    VECMATH_INLINE f64x4 broadcast (double x) { return f64x4 { x, x, x, x }; }

    template <typename V> struct Lanes;
    template <> struct Lanes<f64x4>
    {
        using Int = i64x4;
        static VECMATH_INLINE f64x4 splat (double x) { return f64x4 { x, x, x, x }; }
    };
    template <> struct Lanes<f64x8>
    {
        using Int = i64x8;
        static VECMATH_INLINE f64x8 splat (double x) { return f64x8 { x, x, x, x, x, x, x, x }; }
    };

    VECMATH_INLINE f64x8 join (const f64x4& low, const f64x4& high)
    {
        return __builtin_shufflevector (low, high, 0, 1, 2, 3, 4, 5, 6, 7);
    }
    VECMATH_INLINE i64x8 join (const i64x4& low, const i64x4& high)
    {
        return __builtin_shufflevector (low, high, 0, 1, 2, 3, 4, 5, 6, 7);
    }
    VECMATH_INLINE f64x4 lowHalf (const f64x8& v) { return __builtin_shufflevector (v, v, 0, 1, 2, 3); }
    VECMATH_INLINE f64x4 highHalf (const f64x8& v) { return __builtin_shufflevector (v, v, 4, 5, 6, 7); }

    VECMATH_INLINE f64x4 load (const double* p)
    {
        f64x4 v;
        std::memcpy (&v, p, sizeof v);
        return v;
    }

    VECMATH_INLINE void store (double* p, const f64x4& v) { std::memcpy (p, &v, sizeof v); }

    /** e^x for arguments the caller keeps within +-700; exact 1 for x = 0. */
    template <typename V>
    VECMATH_INLINE V expWithinRange (const V& x)
    {
        using Int = typename Lanes<V>::Int;
        auto broadcast = [] (double v) __attribute__ ((always_inline)) { return Lanes<V>::splat (v); };

        // x = k ln2 + r with |r| <= ln2 / 2; adding 1.5 * 2^52 rounds x / ln2 to an integer
        // that also sits in the low bits of the sum.
        const V shifter = broadcast (6755399441055744.0);
        const V t = x * broadcast (1.4426950408889634) + shifter;
        const V k = t - shifter;
        const V r = (x - k * broadcast (6.93147180369123816490e-01)) - k * broadcast (1.90821492927058770002e-10);

        // Taylor series to r^13 (the remainder is below 1e-17 on |r| <= 0.347), evaluated
        // in Estrin's scheme: pairs, then pairs of pairs, which keeps the dependency chain
        // four multiply-adds deep instead of thirteen.
        const V r2 = r * r, r4 = r2 * r2, r8 = r4 * r4;
        auto c = [] (double v) __attribute__ ((always_inline)) { return Lanes<V>::splat (v); };
        const V q0 = c (1.0) + c (1.0) * r;
        const V q1 = c (1.0 / 2.0) + c (1.0 / 6.0) * r;
        const V q2 = c (1.0 / 24.0) + c (1.0 / 120.0) * r;
        const V q3 = c (1.0 / 720.0) + c (1.0 / 5040.0) * r;
        const V q4 = c (1.0 / 40320.0) + c (1.0 / 362880.0) * r;
        const V q5 = c (1.0 / 3628800.0) + c (1.0 / 39916800.0) * r;
        const V q6 = c (1.0 / 479001600.0) + c (1.0 / 6227020800.0) * r;
        const V p = (q0 + q1 * r2) + (q2 + q3 * r2) * r4 + ((q4 + q5 * r2) + q6 * r4) * r8;

        const Int kBits = (Int) t - (Int) shifter;
        const V scale = (V) ((kBits + 1023) << 52);
        return p * scale;
    }

    /** e^x; exact 1 for x = 0. Arguments are limited to +-700. */
    template <typename V>
    VECMATH_INLINE V exp (const V& argument)
    {
        const V lo = Lanes<V>::splat (-700.0), hi = Lanes<V>::splat (700.0);
        V x = argument;
        x = x < lo ? lo : x;
        x = x > hi ? hi : x;
        return expWithinRange (x);
    }

    /** Natural logarithm of positive, finite, normal arguments. */
    template <typename V>
    VECMATH_INLINE V log (const V& x)
    {
        using Int = typename Lanes<V>::Int;
        auto broadcast = [] (double v) __attribute__ ((always_inline)) { return Lanes<V>::splat (v); };
        // x = 2^e m with m in [sqrt(1/2), sqrt(2)); log m = 2 atanh (s), s = (m - 1) / (m + 1).
        const Int bits = (Int) x;
        const Int one = (Int) broadcast (1.0);
        V m = (V) ((bits & 0x000FFFFFFFFFFFFF) | one);
        Int e = ((bits >> 52) & 0x7FF) - 1023;
        const auto high = m > broadcast (1.4142135623730951);
        m = high ? m * broadcast (0.5) : m;
        e = e - high; // a true comparison is -1
        // Exponent to double through a bias instead of a lane-by-lane conversion.
        const V bias = broadcast (6755399441055744.0); // 1.5 x 2^52: small integers keep its binade
        const V ed = (V) ((Int) bias + e) - bias;

        const V s = (m - broadcast (1.0)) / (m + broadcast (1.0));
        const V z = s * s, z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
        auto c = broadcast;
        // atanh (s) / s = sum z^n / (2n + 1); |s| <= 0.172 leaves a remainder below 1e-17 after z^9.
        const V series = (c (1.0) + c (1.0 / 3.0) * z) + (c (1.0 / 5.0) + c (1.0 / 7.0) * z) * z2
                         + ((c (1.0 / 9.0) + c (1.0 / 11.0) * z) + (c (1.0 / 13.0) + c (1.0 / 15.0) * z) * z2) * z4
                         + (c (1.0 / 17.0) + c (1.0 / 19.0) * z) * z8;
        return ed * broadcast (6.93147180369123816490e-01) + (broadcast (2.0) * s * series + ed * broadcast (1.90821492927058770002e-10));
    }

    /** Sine and cosine of angles in 0 .. pi/2, each with small relative error. */
    template <typename V>
    VECMATH_INLINE void sinCosFirstQuadrant (const V& angle, V& sine, V& cosine)
    {
        auto broadcast = [] (double v) __attribute__ ((always_inline)) { return Lanes<V>::splat (v); };
        // Above pi/4 work on the complement, computed with a two-part pi/2.
        const auto upper = angle > broadcast (0.7853981633974483);
        const V complement = (broadcast (1.5707963267948966) - angle) + broadcast (6.123233995736766e-17);
        const V x = upper ? complement : angle;
        const V x2 = x * x;

        // Both series on y = x^2 in Estrin's scheme, as in exp.
        const V y = x2, y2 = y * y, y4 = y2 * y2;
        auto c = broadcast;
        // sin x = x (1 - y/3! + y^2/5! - ... - y^7/15!)
        const V sinSeries = (c (1.0) + c (-1.0 / 6.0) * y) + (c (1.0 / 120.0) + c (-1.0 / 5040.0) * y) * y2
                            + ((c (1.0 / 362880.0) + c (-1.0 / 39916800.0) * y) + (c (1.0 / 6227020800.0) + c (-1.0 / 1307674368000.0) * y) * y2) * y4;
        // cos x = 1 - y/2! + y^2/4! - ... + y^8/16!
        const V cosSeries = (c (1.0) + c (-0.5) * y) + (c (1.0 / 24.0) + c (-1.0 / 720.0) * y) * y2
                            + ((c (1.0 / 40320.0) + c (-1.0 / 3628800.0) * y) + (c (1.0 / 479001600.0) + c (-1.0 / 87178291200.0) * y) * y2) * y4
                            + c (1.0 / 20922789888000.0) * (y4 * y4);
        const V sinX = x * sinSeries;
        const V cosX = cosSeries;

        sine = upper ? cosX : sinX;
        cosine = upper ? sinX : cosX;
    }
}
