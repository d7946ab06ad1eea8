#include "dsp-engine/SecondOrderIIRFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    using Coefficients = SecondOrderIIRFilter::Coefficients;

    // K-weighting stages as published for 48 kHz.
    constexpr Coefficients preFilter48k { 1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585 };
    constexpr Coefficients highPass48k { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 };

    SecondOrderIIRFilter make (const Coefficients& c) { return { c.b0, c.b1, c.b2, c.a1, c.a2 }; }

    Coefficients preparedAt (const Coefficients& reference, double rate)
    {
        auto filter = make (reference);
        filter.prepare (rate, 2);
        filter.applyPendingPreparation();
        return filter.getCoefficients();
    }
}

TEST (SecondOrderIIRFilter, CoefficientsFollowTheSampleRate)
{
    // 48 kHz keeps the table bit for bit; 44.1 kHz gives the published 44.1 kHz K-weighting.
    const auto at48 = preparedAt (preFilter48k, 48000.0);
    EXPECT_EQ (at48.b0, preFilter48k.b0);
    EXPECT_EQ (at48.b1, preFilter48k.b1);
    EXPECT_EQ (at48.b2, preFilter48k.b2);
    EXPECT_EQ (at48.a1, preFilter48k.a1);
    EXPECT_EQ (at48.a2, preFilter48k.a2);

    struct Case { Coefficients reference, expected; };
    const Case cases[] {
        { preFilter48k, { 1.53084123005035, -2.65097999515473, 1.16907907992159, -1.66365511325602, 0.71259542807323 } },
        { highPass48k, { 0.99956006454251, -1.99912012908503, 0.99956006454251, -1.98916967362980, 0.98919903578704 } },
    };
    for (const auto& c : cases)
    {
        const auto got = preparedAt (c.reference, 44100.0);
        EXPECT_NEAR (got.b0, c.expected.b0, 1e-12);
        EXPECT_NEAR (got.b1, c.expected.b1, 1e-12);
        EXPECT_NEAR (got.b2, c.expected.b2, 1e-12);
        EXPECT_NEAR (got.a1, c.expected.a1, 1e-12);
        EXPECT_NEAR (got.a2, c.expected.a2, 1e-12);
    }
}

TEST (SecondOrderIIRFilter, HighShelfGainsMatchTheStandard)
{
    // Independent of the coefficients: the shelf passes DC at unity and lifts high frequencies
    // by about +4 dB at every rate.
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        const auto c = preparedAt (preFilter48k, rate);
        const double dcGain = (c.b0 + c.b1 + c.b2) / (1.0 + c.a1 + c.a2);
        const double nyquistGain = (c.b0 - c.b1 + c.b2) / (1.0 - c.a1 + c.a2);
        EXPECT_NEAR (dcGain, 1.0, 1e-9) << rate;
        EXPECT_NEAR (20.0 * std::log10 (nyquistGain), 4.0, 0.05) << rate;
    }
}

TEST (SecondOrderIIRFilter, FiltersOnlyPreparedChannelsAndFlushesTinyValues)
{
    auto filter = make (highPass48k);
    filter.prepare (48000.0, 1);

    std::vector<float> left (4000, 0.0f), right (4000, 0.0f);
    left[0] = right[0] = 1.0f;
    float* channels[] { left.data(), right.data() };
    filter.process (channels, 2, (int) left.size());

    EXPECT_NE (left[1], 0.0f);
    EXPECT_EQ (right[0], 1.0f) << "channels beyond the prepared count are left alone";
    EXPECT_EQ (right[1], 0.0f);

    // The impulse response decays below 1e-8 and is then exactly zero, never denormal.
    int firstZero = -1;
    for (int i = 1; i < (int) left.size() && firstZero < 0; ++i)
        if (left[(size_t) i] == 0.0f)
            firstZero = i;
    ASSERT_GT (firstZero, 0);
    for (size_t i = (size_t) firstZero; i < left.size(); ++i)
        ASSERT_EQ (left[i], 0.0f) << i;

    // A new prepare clears the state: the same impulse gives the same response.
    std::vector<float> again (4000, 0.0f);
    again[0] = 1.0f;
    float* one[] { again.data() };
    filter.prepare (48000.0, 1);
    filter.process (one, 1, (int) again.size());
    EXPECT_EQ (again, left);
}
