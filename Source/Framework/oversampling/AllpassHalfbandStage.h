#pragma once

#include "oversampling/DoublePair.h"
#include "oversampling/HalfbandDesign.h"
#include "oversampling/HalfbandStage.h"

#include <vector>

// Polyphase IIR half-band (two allpass branches): a low-latency 2x stage whose phase is not linear.
// Up: the even output sample comes from branch 0, the odd one from branch 1, both fed with the
// input. Down: branch 0 takes the odd input sample, branch 1 the even one; the output is their mean.
class AllpassHalfbandStage final : public HalfbandStage
{
public:
    // Allocates the filter histories. Throws std::invalid_argument for more than 16 coefficients
    // or a channel count below 1.
    AllpassHalfbandStage (const HalfbandDesign::AllpassHalfband& design, int numChannels);

    void upsample (const double* const* input, double* const* output, int numChannels, int numSlowSamples) noexcept override;
    void downsample (const double* const* input, double* const* output, int numChannels, int numSlowSamples) noexcept override;
    void reset() noexcept override;

    using Kernel = void (*) (const DoublePair* coefficients, DoublePair* state,
                             const double* inA, const double* inB, double* outA, double* outB, int numSlowSamples);

private:
    int numChannels = 0;
    int numPairs = 0;
    int stateSize = 0;                     // per pair and direction: both branches' histories
    std::vector<DoublePair> coefficients;  // branch 0 then branch 1, each value in both lanes
    std::vector<DoublePair> upState, downState;
    Kernel upKernel = nullptr;
    Kernel downKernel = nullptr;
};
