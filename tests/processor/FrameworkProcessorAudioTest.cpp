// The real processor on audio, end to end: what a host hears when controls jump, when the
// oversampling is reconfigured and when blocks outgrow the prepared size.

#include "ProcessorAudioFixtures.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace processor_audio;

namespace
{
    /** A full-scale square wave, continuous across blocks. */
    struct SquareSource
    {
        double rate;
        double frequency = 100.0;
        long long position = 0;

        void fill (juce::AudioBuffer<float>& buffer)
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i, ++position)
            {
                const double phase = std::fmod ((double) position * frequency / rate, 1.0);
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    buffer.setSample (ch, i, phase < 0.5 ? 1.0f : -1.0f);
            }
        }
    };

    double peakOf (const juce::AudioBuffer<float>& buffer)
    {
        return std::max (buffer.getMagnitude (0, 0, buffer.getNumSamples()), buffer.getMagnitude (1, 0, buffer.getNumSamples()));
    }

    double decibels (double gain) { return 20.0 * std::log10 (gain); }

    /** One block of the sine through the processor in either precision; appends one channel
        of the output. */
    void processSineBlock (FrameworkProcessor& processor, SineSource& sine, int length, bool doublePrecision, int channel,
                           std::vector<double>& output)
    {
        juce::MidiBuffer midi;
        if (doublePrecision)
        {
            juce::AudioBuffer<double> buffer (2, length);
            sine.fill (buffer);
            processor.processBlock (buffer, midi);
            for (int i = 0; i < length; ++i)
                output.push_back (buffer.getSample (channel, i));
        }
        else
        {
            juce::AudioBuffer<float> buffer (2, length);
            sine.fill (buffer);
            processor.processBlock (buffer, midi);
            for (int i = 0; i < length; ++i)
                output.push_back ((double) buffer.getSample (channel, i));
        }
    }
}

TEST (FrameworkProcessorAudio, ACalibrationJumpNeverOvershootsTheLouderSteadyLevel)
{
    // A jump from one end of "Calibration" to the other (automation, a preset, a click) must
    // pass between the two steady levels: the tape tone's input gain and its compensating
    // output gain change together.
    const double rate = 48000.0;
    const int block = 512, settleBlocks = 94, measureBlocks = 19; // 1 s to settle, the last 0.2 s measured
    for (const auto& [from, to] : { std::pair { -24.0f, 24.0f }, { 24.0f, -24.0f } })
    {
        SCOPED_TRACE (juce::String (from) + " dB to " + juce::String (to) + " dB");
        FrameworkProcessor processor;
        processor.getManualGainParameter()->setValueNotifyingHost (processor.getManualGainParameter()->convertTo0to1 (12.0f));
        setPlain (processor, "calibration", from);
        processor.prepareToPlay (rate, block);

        SquareSource square { rate };
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        auto run = [&] (int blocks, double& steadyPeak)
        {
            double peak = 0.0;
            for (int b = 0; b < blocks; ++b)
            {
                square.fill (buffer);
                processor.processBlock (buffer, midi);
                peak = std::max (peak, peakOf (buffer));
                if (b == blocks - measureBlocks - 1)
                    steadyPeak = 0.0;
                steadyPeak = std::max (steadyPeak, peakOf (buffer));
            }
            return peak;
        };

        double before = 0.0, after = 0.0;
        run (settleBlocks, before);
        setPlain (processor, "calibration", to);
        const double transition = run (settleBlocks, after);

        ASSERT_GT (before, 0.0);
        ASSERT_GT (after, 0.0);
        EXPECT_LT (decibels (transition / std::max (before, after)), 0.5)
            << "steady " << decibels (before) << " dBFS and " << decibels (after) << " dBFS, peak " << decibels (transition) << " dBFS";
    }
}

TEST (FrameworkProcessorAudio, AReconfigurationBlockRunsWithTheUsersValues)
{
    // An offline change and a double-precision change rebuild the engine and the units inside
    // the block. Against a processor prepared for the new factor from the start, every
    // sample must agree: the rebuilt units may not run the block with their default controls.
    const double rate = 48000.0;
    const int block = 512, blocks = 6; // past the degradation stage's 20 ms delay
    auto render = [&] (bool doublePrecision, int startFactorIndex)
    {
        TempHome home;
        FrameworkProcessor processor;
        processor.setNonRealtime (! doublePrecision);
        setChoice (*processor.getOversamplingParameter(), startFactorIndex);
        for (const auto& [id, value] : { std::pair { "character", 3.0f }, { "saturation", 90.0f }, { "calibration", -12.0f },
                                         { "h:rangehigh", 5000.0f }, { "h:makeupgain", 6.0f } })
            setPlain (processor, id, value);
        processor.prepareToPlay (rate, block);
        setChoice (*processor.getOversamplingParameter(), 2); // "4x"

        SineSource sine { rate, 220.0, 0.7 };
        std::vector<double> output;
        for (int b = 0; b < blocks; ++b)
        {
            processSineBlock (processor, sine, block, doublePrecision, 0, output);
            EXPECT_EQ (processor.getOversamplingEngine().getFactor(), 4);
        }
        return output;
    };

    for (const bool doublePrecision : { false, true })
    {
        SCOPED_TRACE (doublePrecision ? "double precision" : "offline");
        const auto unchanged = render (doublePrecision, 2);
        const auto changed = render (doublePrecision, 0);
        ASSERT_GT (*std::max_element (unchanged.begin(), unchanged.end()), 0.01);
        for (size_t i = 0; i < unchanged.size(); ++i)
            ASSERT_EQ (changed[i], unchanged[i]) << "sample " << i;
    }
}

TEST (FrameworkProcessorAudio, ABlockLongerThanPreparedEqualsTheSameAudioInPreparedBlocks)
{
    // Offline bounces send blocks longer than announced; the resamplers refuse those, so the
    // processor must cut them into prepared-size slices rather than let them through dry.
    const double rate = 44100.0;
    const int prepared = 256, longBlock = 4 * prepared, length = 4 * longBlock;
    const int filterTypes[] = { 1, 17, 8 }; // minimum phase, linear phase with latency, windowed sinc

    for (const int filterType : filterTypes)
        for (const bool doublePrecision : { false, true })
        {
            SCOPED_TRACE ("filter " + std::to_string (filterType) + (doublePrecision ? ", double" : ", float"));
            auto render = [&] (int blockLength)
            {
                TempHome home;
                FrameworkProcessor processor;
                setChoice (*processor.getOversamplingParameter(), 2); // "4x"
                setChoice (*processor.getOversamplingFilterParameter(), filterType);
                processor.prepareToPlay (rate, prepared);
                SineSource sine { rate, 440.0, 0.5 };
                std::vector<double> output;
                for (int start = 0; start < length; start += blockLength)
                    processSineBlock (processor, sine, blockLength, doublePrecision, 1, output);
                return output;
            };

            const auto inPreparedBlocks = render (prepared);
            const auto inLongBlocks = render (longBlock);
            ASSERT_GT (*std::max_element (inPreparedBlocks.begin(), inPreparedBlocks.end()), 0.05);
            for (size_t i = 0; i < inPreparedBlocks.size(); ++i)
                ASSERT_EQ (inLongBlocks[i], inPreparedBlocks[i]) << "sample " << i;
        }
}

TEST (FrameworkProcessorAudio, AResamplerThatFailsToPrepareLeavesMainAtTheBaseRate)
{
    // A transition band outside what the cascade resampler accepts makes its preparation
    // fail; the engine then runs MAIN at the base rate, so MAIN's units must be prepared for
    // that rate: an impulse arrives at the reported latency (20 ms), not at 4 x 20 ms.
    const double rate = 48000.0;
    const int block = 512;
    for (const bool atPreparation : { true, false })
    {
        SCOPED_TRACE (atPreparation ? "at preparation" : "at an offline change");
        TempHome home;
        FrameworkProcessor processor;
        processor.setNonRealtime (true);
        processor.getOversamplingEngine().customTransitionBand = 0.01;
        setChoice (*processor.getOversamplingFilterParameter(), 18);
        if (atPreparation)
            setChoice (*processor.getOversamplingParameter(), 2); // "4x"
        processor.prepareToPlay (rate, block);
        if (! atPreparation)
            setChoice (*processor.getOversamplingParameter(), 2);

        juce::MidiBuffer midi;
        int peakIndex = -1;
        float peak = 0.0f;
        for (int b = 0; b < 10; ++b)
        {
            juce::AudioBuffer<float> buffer (2, block);
            buffer.clear();
            if (b == 0)
                buffer.setSample (0, 0, 1.0f), buffer.setSample (1, 0, 1.0f);
            processor.processBlock (buffer, midi);
            for (int i = 0; i < block; ++i)
                if (std::abs (buffer.getSample (0, i)) > peak)
                    peak = std::abs (buffer.getSample (0, i)), peakIndex = b * block + i;
        }
        ASSERT_FALSE (processor.getOversamplingEngine().isOversampling());
        EXPECT_EQ (processor.getLatencySamples(), 960);
        EXPECT_GT (peak, 0.1f);
        EXPECT_NEAR (peakIndex, processor.getLatencySamples(), 2);
    }
}
