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

    VECMATH_INLINE f64x4 broadcast (double x) { return f64x4 { x, x, x, x }; }

    VECMATH_INLINE f64x4 load (const double* p)
    {
        f64x4 v;
        std::memcpy (&v, p, sizeof v);
        return v;
    }

    VECMATH_INLINE void store (double* p, f64x4 v) { std::memcpy (p, &v, sizeof v); }

    /** e^x; exact 1 for x = 0. Arguments are limited to +-700. */
    VECMATH_INLINE f64x4 exp (f64x4 x)
    {
        const f64x4 lo = broadcast (-700.0), hi = broadcast (700.0);
        x = x < lo ? lo : x;
        x = x > hi ? hi : x;

        // x = k ln2 + r with |r| <= ln2 / 2; adding 1.5 * 2^52 rounds x / ln2 to an integer
        // that also sits in the low bits of the sum.
        const f64x4 shifter = broadcast (6755399441055744.0);
        const f64x4 t = x * broadcast (1.4426950408889634) + shifter;
        const f64x4 k = t - shifter;
        const f64x4 r = (x - k * broadcast (6.93147180369123816490e-01)) - k * broadcast (1.90821492927058770002e-10);

        // Taylor series to r^13: the remainder is below 1e-17 on |r| <= 0.347.
        f64x4 p = broadcast (1.0 / 6227020800.0);
        p = p * r + broadcast (1.0 / 479001600.0);
        p = p * r + broadcast (1.0 / 39916800.0);
        p = p * r + broadcast (1.0 / 3628800.0);
        p = p * r + broadcast (1.0 / 362880.0);
        p = p * r + broadcast (1.0 / 40320.0);
        p = p * r + broadcast (1.0 / 5040.0);
        p = p * r + broadcast (1.0 / 720.0);
        p = p * r + broadcast (1.0 / 120.0);
        p = p * r + broadcast (1.0 / 24.0);
        p = p * r + broadcast (1.0 / 6.0);
        p = p * r + broadcast (0.5);
        p = p * r + broadcast (1.0);
        p = p * r + broadcast (1.0);

        const i64x4 kBits = (i64x4) t - (i64x4) shifter;
        const f64x4 scale = (f64x4) ((kBits + 1023) << 52);
        return p * scale;
    }

    /** Sine and cosine of angles in 0 .. pi/2, each with small relative error. */
    VECMATH_INLINE void sinCosFirstQuadrant (f64x4 angle, f64x4& sine, f64x4& cosine)
    {
        // Above pi/4 work on the complement, computed with a two-part pi/2.
        const auto upper = angle > broadcast (0.7853981633974483);
        const f64x4 complement = (broadcast (1.5707963267948966) - angle) + broadcast (6.123233995736766e-17);
        const f64x4 x = upper ? complement : angle;
        const f64x4 x2 = x * x;

        f64x4 sp = broadcast (-1.0 / 1307674368000.0);     // -x^15/15!
        sp = sp * x2 + broadcast (1.0 / 6227020800.0);     // x^13/13!
        sp = sp * x2 + broadcast (-1.0 / 39916800.0);      // -x^11/11!
        sp = sp * x2 + broadcast (1.0 / 362880.0);         // x^9/9!
        sp = sp * x2 + broadcast (-1.0 / 5040.0);          // -x^7/7!
        sp = sp * x2 + broadcast (1.0 / 120.0);            // x^5/5!
        sp = sp * x2 + broadcast (-1.0 / 6.0);             // -x^3/3!
        const f64x4 sinX = x + x * x2 * sp;

        f64x4 cp = broadcast (1.0 / 20922789888000.0);     // x^16/16!
        cp = cp * x2 + broadcast (-1.0 / 87178291200.0);   // -x^14/14!
        cp = cp * x2 + broadcast (1.0 / 479001600.0);      // x^12/12!
        cp = cp * x2 + broadcast (-1.0 / 3628800.0);       // -x^10/10!
        cp = cp * x2 + broadcast (1.0 / 40320.0);          // x^8/8!
        cp = cp * x2 + broadcast (-1.0 / 720.0);           // -x^6/6!
        cp = cp * x2 + broadcast (1.0 / 24.0);             // x^4/4!
        cp = cp * x2 + broadcast (-0.5);                   // -x^2/2
        const f64x4 cosX = broadcast (1.0) + x2 * cp;

        sine = upper ? cosX : sinX;
        cosine = upper ? sinX : cosX;
    }
}
