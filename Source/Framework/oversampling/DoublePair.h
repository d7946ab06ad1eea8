/*
 * Each pair carries one channel pair: lane 0 holds the first channel and lane 1 the second. Both
 * builds give the same interface. gather and scatter move one sample between two separate channel
 * arrays, load and store move an interleaved pair, and the operators work lane by lane.
 */
#pragma once

// Two double-precision lanes processed together: the resampler stages run a pair of channels
// per instruction. SSE2 where available (every x86-64 target), two scalars elsewhere.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
 #include <emmintrin.h>
 // Left undefined otherwise, so the #if below reads it as 0 and takes the scalar branch.
 #define VYR_DOUBLE_PAIR_SSE2 1
#endif

struct DoublePair
{
#if VYR_DOUBLE_PAIR_SSE2
    // The low lane sits at the lower address, so an array of pairs is read as interleaved doubles,
    // first channel first.
    __m128d v;

    static DoublePair zero() noexcept                          { return { _mm_setzero_pd() }; }
    static DoublePair splat (double x) noexcept                { return { _mm_set1_pd (x) }; }
    // Lane 0 from a[i], lane 1 from b[i].
    static DoublePair gather (const double* a, const double* b, int i) noexcept { return { _mm_set_pd (b[i], a[i]) }; }
    // Unaligned load: the pointer needs no 16-byte alignment.
    static DoublePair load (const double* interleaved) noexcept { return { _mm_loadu_pd (interleaved) }; }
    // The inverse of gather: _mm_store_sd writes the low lane to a[i], _mm_storeh_pd the high lane
    // to b[i].
    void scatter (double* a, double* b, int i) const noexcept  { _mm_store_sd (a + i, v); _mm_storeh_pd (b + i, v); }
    void store (double* interleaved) const noexcept            { _mm_storeu_pd (interleaved, v); }

    friend DoublePair operator+ (DoublePair x, DoublePair y) noexcept { return { _mm_add_pd (x.v, y.v) }; }
    friend DoublePair operator- (DoublePair x, DoublePair y) noexcept { return { _mm_sub_pd (x.v, y.v) }; }
    friend DoublePair operator* (DoublePair x, DoublePair y) noexcept { return { _mm_mul_pd (x.v, y.v) }; }
#else
    // Declared in the same order as the SSE2 lanes, so the interleaved memory layout matches both
    // builds.
    double lane0, lane1;

    static DoublePair zero() noexcept                          { return { 0.0, 0.0 }; }
    static DoublePair splat (double x) noexcept                { return { x, x }; }
    static DoublePair gather (const double* a, const double* b, int i) noexcept { return { a[i], b[i] }; }
    static DoublePair load (const double* interleaved) noexcept { return { interleaved[0], interleaved[1] }; }
    void scatter (double* a, double* b, int i) const noexcept  { a[i] = lane0; b[i] = lane1; }
    void store (double* interleaved) const noexcept            { interleaved[0] = lane0; interleaved[1] = lane1; }

    friend DoublePair operator+ (DoublePair x, DoublePair y) noexcept { return { x.lane0 + y.lane0, x.lane1 + y.lane1 }; }
    friend DoublePair operator- (DoublePair x, DoublePair y) noexcept { return { x.lane0 - y.lane0, x.lane1 - y.lane1 }; }
    friend DoublePair operator* (DoublePair x, DoublePair y) noexcept { return { x.lane0 * y.lane0, x.lane1 * y.lane1 }; }
#endif

    // Built on operator+, so both branches share it.
    DoublePair& operator+= (DoublePair other) noexcept { return *this = *this + other; }
};
