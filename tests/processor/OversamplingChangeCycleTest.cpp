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

    Timeline run (int silentSamples, int numBlocks)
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
                                return silentSamples;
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
    // The flush lasts exactly the silent samples the rebuild reports, ending inside a block
    // where need be; the fade-in starts on the sample after it.
    using S = OversamplingFadeState;
    const struct
    {
        int silentSamples;
        int flushBlocks; // blocks that begin in FlushingLatency
    } cases[] = { { 0, 0 }, { 64, 1 }, { 512, 1 }, { 1000, 2 }, { 1500, 3 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("silent samples " + std::to_string (c.silentSamples));
        const int total = 3 + c.flushBlocks + 1;
        const auto t = run (c.silentSamples, total);

        EXPECT_EQ (t.statesBefore[0], S::FadingOut);
        expectRamp (t.blocks[0], false);

        EXPECT_EQ (t.statesBefore[1], S::Reconfigure);
        expectSilent (t.blocks[1]);
        EXPECT_EQ (t.reconfigurations, 1);
        for (int f = 0; f < c.flushBlocks; ++f)
            EXPECT_EQ (t.statesBefore[(size_t) (2 + f)], S::FlushingLatency);

        std::vector<float> after;
        for (size_t b = 2; b < t.blocks.size(); ++b)
            after.insert (after.end(), t.blocks[b].begin(), t.blocks[b].end());
        for (int i = 0; i < (int) after.size(); ++i)
        {
            // The rebuilt chain's input rises over the fade length as well (here the chain
            // passes it unchanged).
            const int r = i - c.silentSamples;
            const float input = c.silentSamples > 0 && i < fade ? (float) i / (float) fade : 1.0f;
            const float expected = r < 0 ? 0.0f : r < fade ? input * (float) r / (float) fade : input;
            ASSERT_FLOAT_EQ (after[(size_t) i], expected) << "sample " << i << " after the rebuild";
        }
        EXPECT_EQ (t.statesBefore.back(), S::Idle);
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
