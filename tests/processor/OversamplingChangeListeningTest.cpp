// What a listener hears when "Oversampling" or its filter changes while the host plays: a
// short dip, faded out and back in without a click, and the level back where it was.

#include "ProcessorAudioFixtures.h"
#include "support/TempHome.h"
#include "support/VST3TestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace processor_audio;

namespace
{
    struct Change
    {
        const char* name;
        int factorBefore, filterBefore; // choice indexes
        int factorAfter, filterAfter;
    };

    const Change changes[] = {
        { "factor None to 16x", 0, 1, 4, 1 },
        { "filter Minimum Phase to Linear Phase Smooth at 4x", 2, 1, 2, 8 },
    };

    double decibels (double ratio) { return 20.0 * std::log10 (ratio); }

    /** The output of one run: a steady -6 dBFS 100 Hz sine, the change made after a second. */
    struct Run
    {
        std::vector<float> output;
        int changeAt = 0;
    };

    /** Sets a choice parameter by its name, as a host does (in-process or through VST3). */
    void setChoiceNamed (juce::AudioProcessor& processor, const juce::String& name, int index)
    {
        for (auto* parameter : processor.getParameters())
            if (parameter->getName (100) == name)
                parameter->setValueNotifyingHost ((float) index / (float) (parameter->getNumSteps() - 1));
    }

    void configure (juce::AudioProcessor& processor, int factor, int filter)
    {
        setChoiceNamed (processor, "Oversampling", factor);
        setChoiceNamed (processor, "Oversampling Filter", filter);
    }

    Run render (juce::AudioProcessor& processor, const Change& change, double rate, int block)
    {
        configure (processor, change.factorBefore, change.filterBefore);
        processor.prepareToPlay (rate, block);

        SineSource sine { rate, 100.0, 0.5 };
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        Run run;
        const int total = (int) (1.6 * rate);
        run.changeAt = ((int) rate / block) * block;
        for (int start = 0; start < total; start += block)
        {
            if (start == run.changeAt)
                configure (processor, change.factorAfter, change.filterAfter);
            sine.fill (buffer);
            processor.processBlock (buffer, midi);
            run.output.insert (run.output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
        }
        return run;
    }

    float peakOf (const std::vector<float>& x, int from, int length)
    {
        float peak = 0.0f;
        for (int i = from; i < from + length; ++i)
            peak = std::max (peak, std::abs (x[(size_t) i]));
        return peak;
    }

    /** The checks of one change, on the output of channel 0. */
    void expectACleanDip (const Run& run, double rate)
    {
        const auto& y = run.output;
        const int period = (int) (rate / 100.0), fade = (int) (rate * 0.002);

        const float steady = peakOf (y, run.changeAt - 10 * period, 10 * period);
        float steadyStep = 0.0f;
        for (int i = run.changeAt - 10 * period; i < run.changeAt; ++i)
            steadyStep = std::max (steadyStep, std::abs (y[(size_t) i] - y[(size_t) i - 1]));
        ASSERT_GT (steady, 0.3f);

        // The silence, then the return: the first sample that is not silent.
        int silenceStart = run.changeAt;
        while (silenceStart < (int) y.size() && y[(size_t) silenceStart] != 0.0f)
            ++silenceStart;
        int back = silenceStart;
        while (back < (int) y.size() && y[(size_t) back] == 0.0f)
            ++back;
        ASSERT_LT (back + (int) (0.2 * rate), (int) y.size());
        EXPECT_GT (back - silenceStart, (int) (0.02 * rate)); // the degradation stage's delay at least

        // No click anywhere: each step stays within what the steady sine takes plus what a
        // fade over the fade length adds.
        const float allowedStep = 1.2f * (steadyStep + steady / (float) fade);
        for (int i = run.changeAt; i < back + (int) (0.2 * rate); ++i)
            ASSERT_LE (std::abs (y[(size_t) i] - y[(size_t) i - 1]), allowedStep) << "sample " << i - back << " after the return";

        // The envelope rises from zero over the fade length.
        for (int i = 0; i < fade; ++i)
            ASSERT_LE (std::abs (y[(size_t) (back + i)]), 1.1f * steady * (float) (i + 1) / (float) fade) << "fade-in sample " << i;

        // After the fade-in nothing sits audibly below the steady level, and within 100 ms
        // the level is within 0.5 dB of it.
        for (int start = back + fade; start + period <= back + (int) (0.2 * rate); start += period)
        {
            const double level = decibels (peakOf (y, start, period) / steady);
            const double msAfterReturn = (start - back) * 1000.0 / rate;
            EXPECT_GT (level, -1.0) << msAfterReturn << " ms after the return";
            if (start + period >= back + (int) (0.1 * rate))
                EXPECT_LT (std::abs (level), 0.5) << msAfterReturn << " ms after the return";
        }
    }
}

TEST (OversamplingChangeListening, TheSignalFadesBackInWithoutAClickAndAtItsLevel)
{
    for (const auto& change : changes)
        for (const double rate : { 44100.0, 48000.0 })
            for (const int block : { 64, 512 })
            {
                SCOPED_TRACE (std::string (change.name) + " at " + std::to_string ((int) rate) + " Hz in blocks of " + std::to_string (block));
                TempHome home;
                FrameworkProcessor processor;
                expectACleanDip (render (processor, change, rate, block), rate);
            }
}

TEST (OversamplingChangeListening, TheBuiltPluginFadesBackInThroughItsVST3Interface)
{
    // The latency change reaches the host from the audio thread, as it does in hosts.
    const VST3TestHost::ToleratePluginThreadRestarts tolerateRestarts;
    const struct
    {
        const Change& change;
        double rate;
        int block;
    } cases[] = { { changes[0], 48000.0, 512 }, { changes[1], 44100.0, 64 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.change.name) + " at " + std::to_string ((int) c.rate) + " Hz in blocks of " + std::to_string (c.block));
        TempHome home;
        auto plugin = VST3TestHost::load (c.rate, c.block);
        ASSERT_NE (plugin, nullptr);
        expectACleanDip (render (*plugin, c.change, c.rate, c.block), c.rate);
        plugin->releaseResources();
    }
}
