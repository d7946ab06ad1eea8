// The built Vyr.vst3 as a host sees it: loaded through JUCE's VST3 hosting, not linked in.

#include "support/MessagePump.h"
#include "support/VST3TestHost.h"

#include <gtest/gtest.h>

#include <cmath>

#include <dlfcn.h>

namespace
{
    using Set = juce::AudioChannelSet;

    // Builds a layout with exactly one input and one output bus, so each table row asks
    // checkBusesLayoutSupported about a single pair of channel sets.
    juce::AudioProcessor::BusesLayout layoutOf (const Set& in, const Set& out)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        return layout;
    }

    // Every test of the bundle tolerates JUCE's own cross-thread restart assertion.
    class VST3Bundle : public ::testing::Test
    {
        // A fixture member is constructed before each test body and destroyed after it, so the
        // toleration spans loading, processing and release of every instance.
        VST3TestHost::ToleratePluginThreadRestarts tolerateRestarts;
    };

    // Sums squares in double over count samples from start and divides by count, so count must be
    // above zero; a sine of amplitude 0.25 gives about 0.25 / √2 ≈ 0.177.
    double rms (const juce::AudioBuffer<float>& buffer, int channel, int start, int count)
    {
        double sum = 0.0;
        for (int i = start; i < start + count; ++i)
            sum += (double) buffer.getSample (channel, i) * buffer.getSample (channel, i);
        return std::sqrt (sum / count);
    }
}

TEST_F (VST3Bundle, ScanReportsTheProductIdentity)
{
    // Checks for the shared object inside the bundle first, so a missing build fails here and not
    // as an empty scan result.
    ASSERT_TRUE (VST3TestHost::bundle().getChildFile ("Contents/x86_64-linux/Vyr.so").existsAsFile());

    const auto description = VST3TestHost::describe();
    ASSERT_NE (description, nullptr);
    EXPECT_EQ (description->name, "Vyr");
    EXPECT_EQ (description->manufacturerName, "Orvane");
    EXPECT_EQ (description->version, "1.1.2");
    EXPECT_EQ (description->pluginFormatName, "VST3");
    // The category string may list several categories; any that contains "Fx" passes, and the
    // streamed text prints the actual string on failure.
    EXPECT_TRUE (description->category.contains ("Fx")) << description->category;
    EXPECT_FALSE (description->isInstrument);
    EXPECT_EQ (description->numInputChannels, 2);
    EXPECT_EQ (description->numOutputChannels, 2);
}

TEST_F (VST3Bundle, InstanceAnswersLikeTheProcessor)
{
    auto plugin = VST3TestHost::load();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getName(), "Vyr");
    // Exactly one program is expected, named "Default".
    EXPECT_EQ (VST3TestHost::programNames (*plugin), juce::StringArray { "Default" });
    EXPECT_TRUE (plugin->supportsDoublePrecisionProcessing());
    EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 2.0);
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->hasEditor());
}

TEST_F (VST3Bundle, AcceptsStereoMonoAndMonoToStereoOnly)
{
    auto plugin = VST3TestHost::load();
    ASSERT_NE (plugin, nullptr);

    // Only stereo to stereo, mono to mono and mono to stereo are accepted; stereo down to mono,
    // 5.1 and stereo to quadraphonic must all be refused.
    const struct { Set in, out; bool accepted; } cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::stereo(), Set::quadraphonic(), false },
    };

    // The streamed descriptions name the failing pair, since every row reports from the same line.
    for (const auto& c : cases)
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layoutOf (c.in, c.out)), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

TEST_F (VST3Bundle, ExposesTheProcessorsOwnParameters)
{
    auto plugin = VST3TestHost::load();
    ASSERT_NE (plugin, nullptr);

    // One row per parameter: the string ID used to derive the host ID, the displayed name used for
    // lookup, and the expected texts and default.
    struct Expected
    {
        const char* id;
        const char* name;
        juce::StringArray texts; // for choices, in index order; empty for the dB floats
        float defaultValue;      // normalised
    };

    // 19 filter choices where every index without a name reads "Reserved<n>", so the lookup below
    // also checks the unnamed slots.
    juce::StringArray filters;
    for (int i = 0; i < 19; ++i)
        filters.add ("Reserved" + juce::String (i));
    filters.set (1, "Minimum Phase");
    filters.set (8, "Linear Phase Smooth");
    filters.set (11, "Linear Phase Standard");
    filters.set (13, "Linear Phase Steep");
    filters.set (17, "FFT Linear (High Latency)");

    // Defaults are normalised: 1/18 is filter index 1, "Minimum Phase"; 0.5 on a -20..20 dB range
    // is 0 dB; 0.5 over three speeds is index 1, "Short-term".
    const Expected expected[] = {
        { "oversampling", "Oversampling", { "None", "2x", "4x", "8x", "16x" }, 0.0f },
        { "oversamplingFilterType", "Oversampling Filter", filters, 1.0f / 18.0f },
        { "lufsAutoGain_manualGain", "LUFS Manual Gain", {}, 0.5f },
        { "lufsAutoGain_autoGain", "LUFS Auto Gain Correction", {}, 0.5f },
        { "lufsAutoGain_speed", "LUFS Measurement Speed", { "Integrated", "Short-term", "Momentary" }, 0.5f },
    };

    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.id);
        // Parameters are found by displayed name, not by ID.
        auto* parameter = VST3TestHost::findParameter (*plugin, e.name);
        ASSERT_NE (parameter, nullptr);

        // The VST3 wrapper derives its numeric parameter ID from the string ID.
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);
        ASSERT_NE (hosted, nullptr);
        // The expected ID is the string ID's hashCode taken as unsigned, masked to 31 bits so it
        // is never negative, and written as decimal text.
        const auto hash = (juce::uint32) juce::String (e.id).hashCode() & 0x7fffffffu;
        EXPECT_EQ (hosted->getParameterID(), juce::String (hash));

        EXPECT_NEAR (parameter->getDefaultValue(), e.defaultValue, 1e-6f);

        // An empty text list marks a dB float: it reads -20 at 0 and 20 at 1, and 0.75 reads -20 +
        // 0.75 × 40 = 10, so the mapping is linear.
        if (e.texts.isEmpty())
        {
            EXPECT_EQ (parameter->getLabel(), "dB");
            EXPECT_NEAR (parameter->getText (0.0f, 64).getFloatValue(), -20.0f, 1e-3f);
            EXPECT_NEAR (parameter->getText (1.0f, 64).getFloatValue(), 20.0f, 1e-3f);
            EXPECT_NEAR (parameter->getText (0.75f, 64).getFloatValue(), 10.0f, 1e-3f);
        }
        else
        {
            // Choice i sits at i / (n − 1): for the five oversampling choices index 2 is 0.5 and
            // reads "4x".
            EXPECT_EQ (parameter->getNumSteps(), e.texts.size());
            for (int i = 0; i < e.texts.size(); ++i)
                EXPECT_EQ (parameter->getText ((float) i / (float) (e.texts.size() - 1), 64), e.texts[i]);
        }
    }
}

TEST_F (VST3Bundle, ReportsTheLatencyOfTheDegradationDelayAtEachRate)
{
    // Each expected latency is 20 ms of samples: 44100 × 0.02 = 882, 48000 × 0.02 = 960, 96000 ×
    // 0.02 = 1920.
    for (const auto& [rate, latency] : { std::pair { 44100.0, 882 }, std::pair { 48000.0, 960 }, std::pair { 96000.0, 1920 } })
    {
        auto plugin = VST3TestHost::load (rate, 512);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (rate, 512);

        // One cleared block is processed before polling for the latency.
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        buffer.clear();
        plugin->processBlock (buffer, midi);
        // A new latency reaches the host through the message thread.
        MessagePump::until ([&] { return plugin->getLatencySamples() == latency; }, 10000);

        EXPECT_EQ (plugin->getLatencySamples(), latency) << rate;
        plugin->releaseResources();
    }
}

TEST_F (VST3Bundle, ProcessesASignalAtEveryFactorInSingleAndDoublePrecision)
{
    for (int run = 0; run < 10; ++run)
    {
        // Runs 0–4 are single precision and 5–9 double, while factorIndex cycles 0..4, so each
        // oversampling choice is run in both; run 7 is double at index 2.
        const bool doublePrecision = run >= 5;
        const int factorIndex = run % 5;
        SCOPED_TRACE (juce::String (doublePrecision ? "double" : "float") + ", oversampling index " + juce::String (factorIndex));
        auto plugin = VST3TestHost::load();
        ASSERT_NE (plugin, nullptr);
        auto* oversampling = VST3TestHost::findParameter (*plugin, "Oversampling");
        ASSERT_NE (oversampling, nullptr);
        // Index over 4 is the normalised value among five choices: index 3 gives 0.75, "8x".
        oversampling->setValueNotifyingHost ((float) factorIndex / 4.0f);
        // Precision is chosen before prepareToPlay.
        plugin->setProcessingPrecision (doublePrecision ? juce::AudioProcessor::doublePrecision
                                                        : juce::AudioProcessor::singlePrecision);
        plugin->prepareToPlay (44100.0, 512);

        // A 1 kHz sine at -12 dBFS for 0.3 s: longer than the reported latency.
        const int blocks = 26;
        // 26 blocks of 512 are 13312 samples, about 0.30 s at 44100 Hz.
        juce::AudioBuffer<float> output (2, blocks * 512);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            juce::AudioBuffer<float> block (2, 512);
            juce::AudioBuffer<double> blockD (2, 512);
            for (int i = 0; i < 512; ++i)
            {
                // Amplitude 0.25 is -12 dBFS; the phase uses the absolute sample index b × 512 +
                // i, so the sine runs on across block boundaries.
                const double x = 0.25 * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (b * 512 + i) / 44100.0);
                for (int ch = 0; ch < 2; ++ch)
                {
                    block.setSample (ch, i, (float) x);
                    blockD.setSample (ch, i, x);
                }
            }

            if (doublePrecision)
            {
                // The double block is processed in place and copied back into the float block, so
                // the collection below serves both precisions.
                plugin->processBlock (blockD, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 512; ++i)
                        block.setSample (ch, i, (float) blockD.getSample (ch, i));
            }
            else
            {
                plugin->processBlock (block, midi);
            }

            for (int ch = 0; ch < 2; ++ch)
                output.copyFrom (ch, b * 512, block, ch, 0, 512);
        }
        plugin->releaseResources();

        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < output.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (output.getSample (ch, i)));
            // The last 4096 samples start at 9216, well past the 882 samples of latency at 44100
            // Hz.
            const double level = rms (output, ch, output.getNumSamples() - 4096, 4096);
            // Input RMS is 0.25 / √2 ≈ 0.177; factors of 0.25 and 4 bound the output to about
            // 0.044..0.707, ±12 dB.
            EXPECT_GT (level, 0.25 / std::sqrt (2.0) * 0.25) << "channel " << ch; // within 12 dB of the input
            EXPECT_LT (level, 0.25 / std::sqrt (2.0) * 4.0) << "channel " << ch;
        }
    }
}

// "Intensity" (0..1) and "Sensitivity" (0..4) hold fractions in "%": through the VST3
// interface they read as the percentages they are and a typed percentage sets the fraction,
// while a "%" value of 0..100 reads as it is.
TEST_F (VST3Bundle, FractionsInPercentReadAndAreTypedAsPercentages)
{
    auto plugin = VST3TestHost::load();
    ASSERT_NE (plugin, nullptr);

    struct Case { const char* name; const char* defaultText; const char* typed; float typedNormalised; };
    // Sensitivity spans 0..4, so "200 %" is 2.0 and normalises to 0.5, its space tolerated;
    // Saturation's 45 over 0..100 normalises to 0.45.
    const Case cases[] = {
        { "Intensity", "50%", "25%", 0.25f },
        { "Sensitivity", "100%", "200 %", 0.5f },
        { "Saturation", "30", "45", 0.45f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* parameter = VST3TestHost::findParameter (*plugin, c.name);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getText (parameter->getDefaultValue(), 64), juce::String (c.defaultText));
        EXPECT_NEAR (parameter->getValueForText (c.typed), c.typedNormalised, 1e-6f);
        // Text produced for a value must parse back to that same value.
        EXPECT_NEAR (parameter->getValueForText (parameter->getText (c.typedNormalised, 64)), c.typedNormalised, 1e-6f);
    }
}

// Threads that can outlive an editor (an update check ending late, libcurl's name lookup) run
// the plug-in's code: the module stays mapped after a host has unloaded it.
TEST (VST3Module, StaysMappedAfterTheHostUnloadsIt)
{
    const auto library = VST3TestHost::bundle().getChildFile ("Contents/x86_64-linux/Vyr.so").getFullPathName();
    // RTLD_NOW resolves every symbol at load and RTLD_LOCAL keeps them out of the global
    // namespace.
    void* handle = dlopen (library.toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (handle, nullptr) << dlerror();
    dlclose (handle);
    // RTLD_NOLOAD returns a handle only if the library is still resident and never loads it; that
    // handle adds a reference, which the dlclose below drops again.
    void* stillMapped = dlopen (library.toRawUTF8(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE (stillMapped, nullptr);
    if (stillMapped != nullptr)
        dlclose (stillMapped);
}
