// The fade timeline of a realtime oversampling change, block by block, on a constant signal
// so that every output sample is the gain applied to it.

#include "processor/OversamplingChangeCycle.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int blockSize = 512;
    constexpr int fade = 96; // 2 ms at 48 kHz

    struct Timeline
    {
        std::vector<std::vector<float>> blocks; // channel 0 of each output block
        std::vector<OversamplingFadeState> statesBefore;
        int reconfigurations = 0;
    };

    Timeline run (int engineLatency, int numBlocks)
    {
        OversamplingChangeCycle cycle;
        OversamplingConfig target { 4, 1, false };
        cycle.begin (target, OversamplingChangeCycle::fadeLengthFor (48000.0));

        Timeline t;
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int b = 0; b < numBlocks; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 1.0f, blockSize);

            t.statesBefore.push_back (cycle.getState());
            cycle.runBlock (buffer, 2, blockSize, [] {},
                            [&]
                            {
                                ++t.reconfigurations;
                                EXPECT_EQ (cycle.getPending(), target);
                                return engineLatency;
                            });
            EXPECT_EQ (buffer.getSample (0, 100), buffer.getSample (1, 100)); // both channels alike
            t.blocks.emplace_back (buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }
        return t;
    }

    void expectRamp (const std::vector<float>& block, bool rising)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const float expected = i < fade ? (rising ? (float) i / fade : 1.0f - (float) i / fade) : (rising ? 1.0f : 0.0f);
            ASSERT_FLOAT_EQ (block[(size_t) i], expected) << "sample " << i;
        }
    }

    void expectSilent (const std::vector<float>& block)
    {
        for (float x : block)
            ASSERT_EQ (x, 0.0f);
    }
}

TEST (OversamplingChangeCycle, FadeLengthIsTwoMillisecondsAndAtLeastOneSample)
{
    EXPECT_EQ (OversamplingChangeCycle::fadeLengthFor (48000.0), 96);
    EXPECT_EQ (OversamplingChangeCycle::fadeLengthFor (44100.0), 88);
    EXPECT_EQ (OversamplingChangeCycle::fadeLengthFor (800.0), 1);
    EXPECT_EQ (OversamplingChangeCycle::fadeLengthFor (0.0), 1);
}

TEST (OversamplingChangeCycle, RealtimeChangeFadesOutRebuildsFlushesAndFadesIn)
{
    using S = OversamplingFadeState;
    const struct
    {
        int engineLatency;
        int flushBlocks;
    } cases[] = { { 0, 0 }, { 64, 1 }, { 512, 1 }, { 1000, 2 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("engine latency " + std::to_string (c.engineLatency));
        const int total = 3 + c.flushBlocks + 1;
        const auto t = run (c.engineLatency, total);

        EXPECT_EQ (t.statesBefore[0], S::FadingOut);
        expectRamp (t.blocks[0], false);

        EXPECT_EQ (t.statesBefore[1], S::Reconfigure);
        expectSilent (t.blocks[1]);
        EXPECT_EQ (t.reconfigurations, 1);

        for (int f = 0; f < c.flushBlocks; ++f)
        {
            EXPECT_EQ (t.statesBefore[(size_t) (2 + f)], S::FlushingLatency);
            expectSilent (t.blocks[(size_t) (2 + f)]);
        }

        const size_t fadeIn = (size_t) (2 + c.flushBlocks);
        EXPECT_EQ (t.statesBefore[fadeIn], S::FadingIn);
        expectRamp (t.blocks[fadeIn], true);

        EXPECT_EQ (t.statesBefore[fadeIn + 1], S::Idle);
        for (float x : t.blocks[fadeIn + 1])
            ASSERT_EQ (x, 1.0f);
    }
}

TEST (OversamplingChangeCycle, FadesLongerThanABlockContinueAcrossBlocks)
{
    // 64-sample blocks against a 96-sample fade: the ramp goes on in the next block.
    OversamplingChangeCycle cycle;
    cycle.begin ({ 2, 1, false }, 96);
    juce::AudioBuffer<float> buffer (1, 64);
    std::vector<float> output;
    for (int b = 0; b < 2; ++b)
    {
        juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 1.0f, 64);
        cycle.runBlock (buffer, 1, 64, [] {}, [] { return 0; });
        output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 64);
    }
    for (int i = 0; i < 128; ++i)
        ASSERT_FLOAT_EQ (output[(size_t) i], i < 96 ? 1.0f - i / 96.0f : 0.0f) << i;
    EXPECT_EQ (cycle.getState(), OversamplingFadeState::Reconfigure);
}
