// Steady-state audio blocks of the whole processor (longer than prepared ones included)
// allocate nothing, in both precisions, while the host automates every parameter that does
// not rebuild the oversampling.

#include "AllocationCounter.h"
#include "processor/FrameworkProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // Builds a processor at one oversampling choice and filter, runs 20 settling blocks, then
    // counts this thread's allocations over 200 more; Sample picks the buffer type and the
    // matching precision.
    template <typename Sample>
    std::size_t allocationsOverSteadyBlocks (int factorIndex, int filterType, int blockLength = 512)
    {
        FrameworkProcessor processor;
        auto* oversampling = processor.getOversamplingParameter();
        auto* filter = processor.getOversamplingFilterParameter();
        // The choice indices become normalised values and are set before prepareToPlay, so the
        // oversampling is built for them there.
        oversampling->setValueNotifyingHost (oversampling->convertTo0to1 ((float) factorIndex));
        filter->setValueNotifyingHost (filter->convertTo0to1 ((float) filterType));
        processor.setProcessingPrecision (std::is_same_v<Sample, double> ? juce::AudioProcessor::doublePrecision
                                                                        : juce::AudioProcessor::singlePrecision);
        // The processor is always prepared for 512 samples, so a larger blockLength tests blocks
        // longer than prepared.
        processor.prepareToPlay (48000.0, 512);

        juce::AudioBuffer<Sample> buffer (2, blockLength);
        juce::MidiBuffer midi;
        // The position carries on across blocks, so the sine stays continuous.
        long long position = 0;
        auto runBlock = [&] (int block)
        {
            for (int i = 0; i < blockLength; ++i, ++position)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, (Sample) (0.3 * std::sin (0.05 * (double) position)));

            // Automation: every parameter but the two that rebuild the oversampling moves.
            for (auto* parameter : processor.getParameters())
                if (parameter != oversampling && parameter != filter)
                    parameter->setValueNotifyingHost (0.5f + 0.4f * (float) std::sin (0.1 * block + parameter->getParameterIndex()));

            processor.processBlock (buffer, midi);
        };

        for (int b = 0; b < 20; ++b) // settle: first-block announcements, the loudness windows
            runBlock (b);

        // Only blocks 20 to 219 are counted.
        AllocationCounter::arm();
        for (int b = 20; b < 220; ++b)
            runBlock (b);
        return AllocationCounter::disarm();
    }
}

TEST (ProcessorRealtime, SteadyStateBlocksAllocateNothing)
{
    // Pairs of oversampling index and filter type, the filter types drawn from the named choices.
    const std::pair<int, int> configs[] = { { 0, 1 }, { 1, 1 }, { 2, 8 }, { 3, 11 }, { 3, 13 }, { 4, 17 } };
    for (const auto& [factorIndex, filterType] : configs)
    {
        SCOPED_TRACE ("oversampling index " + std::to_string (factorIndex) + ", filter " + std::to_string (filterType));
        EXPECT_EQ (allocationsOverSteadyBlocks<float> (factorIndex, filterType), 0u);
        EXPECT_EQ (allocationsOverSteadyBlocks<double> (factorIndex, filterType), 0u);
    }
}

TEST (ProcessorRealtime, BlocksLongerThanPreparedAllocateNothing)
{
    // They run in slices of the prepared 512 samples.
    for (const auto& [factorIndex, filterType] : { std::pair { 0, 1 }, { 2, 1 }, { 2, 8 } })
    {
        SCOPED_TRACE ("oversampling index " + std::to_string (factorIndex) + ", filter " + std::to_string (filterType));
        // 3 × 512 + 100 = 1636 samples: three full prepared slices and a remainder of 100.
        EXPECT_EQ (allocationsOverSteadyBlocks<float> (factorIndex, filterType, 3 * 512 + 100), 0u);
        EXPECT_EQ (allocationsOverSteadyBlocks<double> (factorIndex, filterType, 3 * 512 + 100), 0u);
    }
}

TEST (ProcessorRealtime, TheCounterSeesAllocations)
{
    static void* volatile sink = nullptr; // keeps the compiler from eliding the pairs
    AllocationCounter::arm();
    sink = new int (3);
    delete static_cast<int*> (sink);
    sink = std::malloc (16);
    std::free (sink);
    // The buffer's heap storage is the third counted allocation, after new and malloc, hence at
    // least 3.
    juce::AudioBuffer<float> buffer (2, 64);
    sink = buffer.getWritePointer (0);
    EXPECT_GE (AllocationCounter::disarm(), 3u);
}
