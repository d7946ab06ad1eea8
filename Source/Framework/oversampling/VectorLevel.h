#pragma once

// The widest vector instruction set the processor offers, for loops compiled once per set and
// picked at load time.
enum class VectorLevel
{
    base,   // SSE2: every x86-64 processor, and every other architecture
    avx2,   // x86-64-v3: AVX2 and FMA
    avx512  // x86-64-v4: AVX-512 F, DQ, VL and BW
};

inline VectorLevel detectVectorLevel() noexcept
{
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__)
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma") && __builtin_cpu_supports ("bmi2");
    if (avx2 && __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512dq") && __builtin_cpu_supports ("avx512vl")
        && __builtin_cpu_supports ("avx512bw"))
        return VectorLevel::avx512;
    if (avx2)
        return VectorLevel::avx2;
#endif
    return VectorLevel::base;
}
