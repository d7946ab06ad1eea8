#include "oversampling/Oversampler.h"

#define VYR_DEFINE_OVERSAMPLER(F, M) template class Oversampler<double, F, M>;
VYR_FOR_EACH_OVERSAMPLER (VYR_DEFINE_OVERSAMPLER)
#undef VYR_DEFINE_OVERSAMPLER
