#include "AllFaustDSPs.h"

#include "oversampling/VectorLevel.h"

// What the generated headers include, so that their copies below find it already included.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <math.h>

// The generated units. Their headers keep class-wide tables as statics, so they are
// included here and nowhere else; everyone else creates them through createFaustDSP.
//
// Each is compiled twice, in a namespace of its own: for every x86-64 processor, and for
// x86-64-v3 (AVX2, BMI2), whose three-operand forms and one-instruction conversions cut the
// per-sample instructions by about a tenth; the copy to use is picked when a unit is created.
// This file is built without fused multiply-adds, so both copies give the same bits.
#if defined(__GNUC__)
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Wunused-parameter"
#endif

namespace FaustForAnyProcessor
{
#include "vyr_dsp.h"
}

#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__)
 #define VYR_FAUST_FOR_AVX2 1
 #undef __vyr_dsp_H__
 #undef FAUSTCLASS
 #pragma GCC push_options
 #pragma GCC target ("arch=x86-64-v3")
namespace FaustForAvx2
{
#include "vyr_dsp.h"
}
 #pragma GCC pop_options
#endif

#if defined(__GNUC__)
 #pragma GCC diagnostic pop
#endif

std::unique_ptr<dsp> createFaustDSP (const std::string& registryName)
{
    if (registryName == "vyr")
    {
#if VYR_FAUST_FOR_AVX2
        static const bool avx2 = detectVectorLevel() != VectorLevel::base;
        if (avx2)
            return std::make_unique<FaustForAvx2::vyr_dsp>();
#endif
        return std::make_unique<FaustForAnyProcessor::vyr_dsp>();
    }
    return nullptr;
}
