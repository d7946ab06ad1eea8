/*
 * Tests ReSincWrapper, which holds 30 resampler members, one per factor and kernel half length,
 * and on prepare selects at most one by factor and kind. The helpers read the members directly.
 * members lists each one through the VYR_FOR_EACH_OVERSAMPLER macro and marks it prepared when its
 * oversampled buffer is non-empty, and preparedMembers keeps only those. messageOf returns the
 * text of a thrown std::exception. The tests cover selection, published output pointers, rejected
 * configurations, round-trip delay and how the rate reaches the selected member.
 */
#include "oversampling/ReSincWrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace
{
    /** The part of juce::AudioBuffer<double> the wrapper uses. */
    class Block
    {
    public:
        Block (int channels, int samples) : data (std::size_t (channels), std::vector<double> (std::size_t (samples), 0.0))
        {
            // Pointers are taken once here, so the channel vectors must not be resized or replaced
            // afterwards.
            for (auto& channel : data)
                pointers.push_back (channel.data());
        }
        int getNumChannels() const { return int (data.size()); }
        // Reads channel 0, so a block needs at least one channel.
        int getNumSamples() const { return int (data[0].size()); }
        const double* const* getArrayOfReadPointers() const { return pointers.data(); }
        double* const* getArrayOfWritePointers() { return pointers.data(); }

        std::vector<std::vector<double>> data;

    private:
        std::vector<double*> pointers;
    };

    struct Member
    {
        int factor, halfLength;
        bool prepared;
        const std::vector<std::vector<double>>* buffer;
    };

    std::vector<Member> members (ReSincWrapper& w)
    {
        std::vector<Member> all;
// Each expansion records the member's factor and half length, whether prepare has filled its
// oversampled buffer, and the buffer's address for size checks.
#define VYR_MEMBER(F, H) all.push_back ({ F, H, ! w.oversamplerF##F##M##H.oversampledBuffer.empty(), &w.oversamplerF##F##M##H.oversampledBuffer });
        VYR_FOR_EACH_OVERSAMPLER (VYR_MEMBER)
#undef VYR_MEMBER
        return all;
    }

    std::vector<Member> preparedMembers (ReSincWrapper& w)
    {
        auto all = members (w);
        all.erase (std::remove_if (all.begin(), all.end(), [] (const Member& m) { return ! m.prepared; }), all.end());
        return all;
    }

    template <typename Fn>
    std::string messageOf (Fn&& fn)
    {
        try
        {
            fn();
        }
        catch (const std::exception& e)
        {
            // Only std::exception is caught; any other throw escapes the test.
            return e.what();
        }
        return "no exception";
    }
}

TEST (ReSincWrapper, StartsUnpreparedWithItsDefaults)
{
    auto w = std::make_unique<ReSincWrapper>();
    EXPECT_EQ (w->factor, 1);
    EXPECT_EQ (w->kind, 1);
    EXPECT_EQ (w->kaiserBeta, 8.0f);
    EXPECT_EQ (w->numChannels, 2);
    EXPECT_EQ (w->maxBlockSize, 512);
    EXPECT_EQ (w->numSamples, 0);
    EXPECT_TRUE (w->outputPointers.empty());
    // The 30 members are five half lengths times the factors 2, 4, 8, 16, 32 and 64.
    EXPECT_EQ (members (*w).size(), 30u);
    EXPECT_TRUE (preparedMembers (*w).empty());
    // An unprepared member's coefficients start at zero.
    EXPECT_EQ (w->oversamplerF64M64.coefficients[0], 0.0);

    // Nothing is selected: processing does nothing.
    Block block (2, 16);
    block.data[0][0] = 0.5;
    // With no member selected, processing only records the block length and leaves the samples
    // alone.
    w->upsample (block);
    w->downsample (block);
    EXPECT_EQ (w->numSamples, 16);
    EXPECT_EQ (block.data[0][0], 0.5);
}

TEST (ReSincWrapper, KindAndFactorSelectExactlyOneMember)
{
    const int halfLengths[] = { 16, 24, 32, 48, 64 };
    for (int kind = -1; kind <= 5; ++kind)
    {
        for (int factor : { 1, 2, 3, 4, 8, 16, 32, 64, 128 })
        {
            SCOPED_TRACE ("kind " + std::to_string (kind) + ", factor " + std::to_string (factor));
            auto w = std::make_unique<ReSincWrapper>();
            w->prepare (48000.0, 2, 32, factor, kind);
            // prepare sets the Kaiser beta to 10 whatever the arguments. It also sizes
            // outputPointers to the channel count, with null entries until the first upsample.
            EXPECT_EQ (w->kaiserBeta, 10.0f);
            EXPECT_EQ (w->outputPointers, std::vector<double*> (2, nullptr));

            const auto prepared = preparedMembers (*w);
            // A member exists for kinds 0 to 4 and power-of-two factors 2 to 64. Factors 1, 3 and
            // 128, and kinds -1 and 5, select nothing.
            const bool exists = kind >= 0 && kind <= 4 && factor >= 2 && factor <= 64 && factor != 3;
            ASSERT_EQ (prepared.size(), exists ? 1u : 0u);
            if (! exists)
            {
                // Processing only records the block length.
                Block block (2, 8);
                w->upsample (block);
                w->downsample (block);
                EXPECT_EQ (w->numSamples, 8);
                EXPECT_EQ (w->outputPointers, std::vector<double*> (2, nullptr));
                continue;
            }
            EXPECT_EQ (prepared[0].factor, factor);
            EXPECT_EQ (prepared[0].halfLength, halfLengths[kind]);
            EXPECT_EQ (prepared[0].buffer->size(), 2u);
            // Each channel of the selected buffer holds maxBlockSize times factor samples, here 32
            // × factor.
            EXPECT_EQ ((*prepared[0].buffer)[0].size(), std::size_t (32 * factor));
        }
    }
}

TEST (ReSincWrapper, PublishesTheSelectedMembersChannels)
{
    auto w = std::make_unique<ReSincWrapper>();
    // Factor 8 with kind 2 selects the member with half length 32.
    w->prepare (48000.0, 2, 512, 8, 2);
    ASSERT_EQ (preparedMembers (*w).size(), 1u);

    Block block (2, 512);
    w->upsample (block);
    const auto& buffer = w->oversamplerF8M32.oversampledBuffer;
    ASSERT_EQ (w->outputPointers.size(), 2u);
    EXPECT_EQ (w->outputPointers[0], buffer[0].data());
    EXPECT_EQ (w->outputPointers[1], buffer[1].data());
    // 512 input samples at factor 8 give 4096 oversampled samples.
    EXPECT_EQ (w->numSamples * w->factor, 4096);

    const auto published = w->outputPointers;
    w->downsample (block);
    w->upsample (block);
    // The pointers stay the same across calls, so a caller may keep them between blocks.
    EXPECT_EQ (w->outputPointers, published);

    // A block too long for the preparation: the count is kept, the pointers stay as they were.
    Block tooLong (2, 513);
    // On a block longer than prepared, numSamples is still updated to 513 before the throw, while
    // the published pointers keep pointing at the earlier output.
    EXPECT_EQ (messageOf ([&] { w->upsample (tooLong); }), "Oversampler: Input size exceeds configured maxBlockSize.");
    EXPECT_EQ (w->numSamples, 513);
    EXPECT_EQ (w->outputPointers, published);
    EXPECT_EQ (messageOf ([&] { w->downsample (tooLong); }), "Oversampler: Output size exceeds configured maxBlockSize.");
}

TEST (ReSincWrapper, UnusableConfigurationsThrow)
{
    auto w = std::make_unique<ReSincWrapper>();
    EXPECT_EQ (messageOf ([&] { w->prepare (0.0, 2, 512, 4, 0); }), "Invalid configuration.");
    w = std::make_unique<ReSincWrapper>();
    EXPECT_EQ (messageOf ([&] { w->prepare (48000.0, 0, 512, 4, 0); }), "Invalid configuration.");
    w = std::make_unique<ReSincWrapper>();
    EXPECT_EQ (messageOf ([&] { w->prepare (std::numeric_limits<double>::infinity(), 2, 512, 4, 0); }), "Invalid configuration.");
    w = std::make_unique<ReSincWrapper>();
    // A negative channel count throws std::length_error rather than the configuration message, and
    // no member ends up prepared.
    EXPECT_THROW (w->prepare (48000.0, -1, 512, 4, 0), std::length_error);
    EXPECT_TRUE (preparedMembers (*w).empty());

    // Without a member, an unusable rate is not noticed.
    w = std::make_unique<ReSincWrapper>();
    // Factor 3 selects no member, so the zero rate is never checked.
    EXPECT_NO_THROW (w->prepare (0.0, 2, 512, 3, 0));
}

TEST (ReSincWrapper, RoundTripDelaysByTwiceTheHalfLength)
{
    const int halfLengths[] = { 16, 24, 32, 48, 64 };
    for (int kind = 0; kind <= 4; ++kind)
    {
        for (int factor : { 2, 4, 8, 16 })
        {
            SCOPED_TRACE ("kind " + std::to_string (kind) + ", factor " + std::to_string (factor));
            auto w = std::make_unique<ReSincWrapper>();
            w->prepare (44100.0, 2, 64, factor, kind);

            // A stereo impulse in blocks of 64; the right channel is the left one inverted.
            std::vector<double> left, right;
            // Six blocks of 64 give 384 samples, enough room for the longest delay of 128.
            for (int b = 0; b < 6; ++b)
            {
                Block block (2, 64);
                if (b == 0)
                    block.data[0][0] = 1.0, block.data[1][0] = -1.0;
                w->upsample (block);
                w->downsample (block);
                left.insert (left.end(), block.data[0].begin(), block.data[0].end());
                right.insert (right.end(), block.data[1].begin(), block.data[1].end());
            }
            const auto peak = std::max_element (left.begin(), left.end()) - left.begin();
            // The delay is twice the half length, so kind 3 peaks at sample 96.
            EXPECT_EQ (peak, 2 * halfLengths[kind]);
            EXPECT_GT (left[std::size_t (peak)], 0.9);
            // Right must equal the negated left exactly at every sample, so both channels are
            // filtered alike and separately.
            for (std::size_t i = 0; i < left.size(); ++i)
                ASSERT_EQ (right[i], -left[i]) << i;
        }
    }
}

TEST (ReSincWrapper, HandsTheRateOnAtSinglePrecision)
{
    const double rate = 44100.3;
    // 44100.3 rounds to a different value as a float, and the test pins that value.
    ASSERT_EQ (double (float (rate)), 44100.30078125);

    auto w = std::make_unique<ReSincWrapper>();
    w->prepare (rate, 1, 8, 16, 4);
    auto viaFloat = std::make_unique<Oversampler<double, 16, 64>>();
    // viaFloat is prepared at the rounded rate and viaDouble at the full one, both with beta 10
    // like the wrapper.
    viaFloat->prepare (44100.30078125, 1, 8, 10.0);
    auto viaDouble = std::make_unique<Oversampler<double, 16, 64>>();
    viaDouble->prepare (rate, 1, 8, 10.0);

    ASSERT_NE (viaFloat->coefficients, viaDouble->coefficients) << "the two rates must round differently for this check";
    // Factor 16 with kind 4 selects this member. Its coefficients match the float-rounded rate, so
    // the wrapper passes the rate on as a float.
    EXPECT_EQ (w->oversamplerF16M64.coefficients, viaFloat->coefficients);
}
