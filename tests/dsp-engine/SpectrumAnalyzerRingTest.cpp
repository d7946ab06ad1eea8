/*
 * Tests the ring that buffers a mono mix for the spectrum analyser: each push writes the average
 * of left and right at the write position and wraps at the ring's end, copy reads from any start
 * index (negative counting back from the end), and restart returns the position to 0.
 */
#include "dsp-engine/SpectrumAnalyzerRing.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    // Returns count consecutive values from start, so every sample's value reveals where it came
    // from in a block.
    std::vector<float> ramp (int count, float start)
    {
        std::vector<float> v ((size_t) count);
        for (int i = 0; i < count; ++i)
            v[(size_t) i] = start + (float) i;
        return v;
    }
}

TEST (SpectrumAnalyzerRing, WritesTheMonoMixAndWrapsAroundTheEnd)
{
    auto ring = std::make_unique<SpectrumAnalyzerRing>();
    const std::vector<float> left { 1.0f, -1.0f, 0.5f }, right { 0.0f, -1.0f, 0.25f };
    ring->pushMonoMix (left.data(), right.data(), 3);
    EXPECT_EQ (ring->getWritePosition(), 3);

    std::vector<float> out (3);
    ring->copy (0, 3, out.data());
    // Each stored value is the average of left and right: (1 + 0) / 2 = 0.5, (-1 - 1) / 2 = -1,
    // (0.5 + 0.25) / 2 = 0.375.
    EXPECT_EQ (out, (std::vector<float> { 0.5f, -1.0f, 0.375f }));

    // Blocks of 8192 fill the ring twice over: the position comes back to where it was.
    const auto block = ramp (8192, 0.0f);
    for (int i = 0; i < 4; ++i)
        ring->pushMonoMix (block.data(), block.data(), 8192);
    EXPECT_EQ (ring->getWritePosition(), 3);

    // A frame straddling the end of the ring reads on from index 0; a negative start counts back.
    const auto tail = ramp (10, 100.0f);
    ring->pushMonoMix (tail.data(), tail.data(), 10); // indices 3 .. 12
    std::vector<float> frame (8);
    ring->copy (-3, 8, frame.data());
    // Index -3 wraps to the ring's last three slots, still holding 8186 to 8188 of the final
    // block, whose last three samples wrapped into slots 0 to 2; slots 3 and 4 hold the tail's 100
    // and 101.
    EXPECT_EQ (frame, (std::vector<float> { 8186, 8187, 8188, 8189, 8190, 8191, 100, 101 }));
}

TEST (SpectrumAnalyzerRing, ABlockLargerThanTheRingKeepsItsLatestSamples)
{
    auto ring = std::make_unique<SpectrumAnalyzerRing>();
    const auto block = ramp (20000, 0.0f);
    ring->pushMonoMix (block.data(), block.data(), 20000);
    EXPECT_EQ (ring->getWritePosition(), 20000 % SpectrumAnalyzerRing::size);

    std::vector<float> all (SpectrumAnalyzerRing::size);
    // Copying from the write position reads the oldest retained sample first, so only the last
    // size samples of the oversized block survive.
    ring->copy (ring->getWritePosition(), SpectrumAnalyzerRing::size, all.data());
    EXPECT_EQ (all.front(), 20000.0f - SpectrumAnalyzerRing::size);
    EXPECT_EQ (all.back(), 19999.0f);

    ring->restart();
    EXPECT_EQ (ring->getWritePosition(), 0);
    // distance counts forward from the first index to the second across the wrap: 384 samples to
    // the end plus 100 from 0 give 484.
    EXPECT_EQ (SpectrumAnalyzerRing::distance (16000, 100), 484);
}
