// The processor in-process: its own parameters, buses, latency announcements, the
// oversampling change in realtime, offline and double precision, mono input and bypass.

#include "processor/FrameworkProcessor.h"
#include "processor/HostTransportState.h"
#include "dsp-engine/LUFSAutoGainAdvancedDSP.h"
#include "dsp-engine/LUFSAutoGainEngine.h"
#include "dsp-engine/LUFSMeasureDSP.h"
#include "support/JuceAssertions.h"
#include "support/TempHome.h"
#include "ProcessorAudioFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    using namespace processor_audio;
    using Set = juce::AudioChannelSet;
    using State = OversamplingFadeState;

    struct LatencyListener : juce::AudioProcessorListener
    {
        int latencyNotifications = 0;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.latencyChanged)
                ++latencyNotifications;
        }
    };

    /** Runs blocks of a sine until the processor is settled (the degradation delay flushed). */
    template <typename Sample>
    void warmUp (FrameworkProcessor& processor, SineSource& sine, int blocks = 4)
    {
        juce::AudioBuffer<Sample> buffer (2, processor.getBlockSize());
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            sine.fill (buffer);
            processor.processBlock (buffer, midi);
        }
    }
}

TEST (FrameworkProcessor, OwnParametersComeFirstAndLastWithUniqueIDs)
{
    FrameworkProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_GE (parameters.size(), 5);

    juce::StringArray ids;
    for (auto* parameter : parameters)
        if (auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            ids.add (withID->getParameterID());
    ASSERT_EQ (ids.size(), parameters.size());

    EXPECT_EQ (ids[0], "oversampling");
    EXPECT_EQ (ids[1], "oversamplingFilterType");
    EXPECT_EQ (ids[ids.size() - 3], "lufsAutoGain_manualGain");
    EXPECT_EQ (ids[ids.size() - 2], "lufsAutoGain_autoGain");
    EXPECT_EQ (ids[ids.size() - 1], "lufsAutoGain_speed");

    auto unique = ids;
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), ids.size());
}

TEST (FrameworkProcessor, IdentityAnswers)
{
    FrameworkProcessor processor;
    EXPECT_EQ (processor.getName(), "Vyr");
    for (int index : { -1, 0, 1, 7 })
        EXPECT_EQ (processor.getProgramName (index), "Default");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_TRUE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_TRUE (processor.hasEditor());
}

TEST (FrameworkProcessor, OversamplingChoiceSelectsFactorAndFilterNamesSelectTypes)
{
    FrameworkProcessor processor;
    const int factors[] = { 1, 2, 4, 8, 16 };
    for (int index = 0; index < 5; ++index)
    {
        setChoice (*processor.getOversamplingParameter(), index);
        EXPECT_EQ (processor.getOversamplingFactor(), factors[index]);
    }

    EXPECT_EQ (processor.getOversamplingFilterType(), 1); // "Minimum Phase" by default
    setChoice (*processor.getOversamplingFilterParameter(), 13);
    EXPECT_EQ (processor.getOversamplingFilterType(), 13);

    const std::pair<const char*, int> names[] = {
        { "Minimum Phase", 1 }, { "Linear Phase Smooth", 8 }, { "Linear Phase Standard", 11 },
        { "Linear Phase Steep", 13 }, { "FFT Linear (High Latency)", 17 },
        { "minimum phase", -1 }, { "Reserved9", -1 }, { "", -1 },
    };
    for (const auto& [name, type] : names)
        EXPECT_EQ (FrameworkProcessor::filterTypeForName (name), type) << name;
}

TEST (FrameworkProcessor, BusLayouts)
{
    FrameworkProcessor processor;
    auto layout = [] (std::initializer_list<Set> ins, std::initializer_list<Set> outs)
    {
        juce::AudioProcessor::BusesLayout l;
        for (const auto& s : ins) l.inputBuses.add (s);
        for (const auto& s : outs) l.outputBuses.add (s);
        return l;
    };

    EXPECT_TRUE (processor.checkBusesLayoutSupported (layout ({ Set::stereo() }, { Set::stereo() })));
    EXPECT_TRUE (processor.checkBusesLayoutSupported (layout ({ Set::mono() }, { Set::mono() })));
    EXPECT_TRUE (processor.checkBusesLayoutSupported (layout ({ Set::mono() }, { Set::stereo() })));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout ({ Set::stereo() }, { Set::mono() })));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout ({ Set::disabled() }, { Set::stereo() })));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout ({ Set::discreteChannels (2) }, { Set::stereo() })));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout ({ Set::stereo(), Set::stereo() }, { Set::stereo() })));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout ({}, { Set::stereo() })));
}

TEST (FrameworkProcessor, LatencyIsAnnouncedAtPreparationAndAtTheFirstBlockOnly)
{
    FrameworkProcessor processor;
    LatencyListener listener;
    processor.addListener (&listener);

    processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (processor.getLatencySamples(), 882 + processor.getOversamplingEngine().getLatencySamples());
    EXPECT_EQ (processor.getLatencySamples(), processor.getTotalLatencySamples());
    const int afterPrepare = listener.latencyNotifications;
    EXPECT_GE (afterPrepare, 1);

    SineSource sine { 44100.0 };
    warmUp<float> (processor, sine, 1);
    EXPECT_EQ (listener.latencyNotifications, afterPrepare + 1); // first block, value unchanged

    warmUp<float> (processor, sine, 8);
    EXPECT_EQ (listener.latencyNotifications, afterPrepare + 1); // steady state: silent
    processor.removeListener (&listener);
}

TEST (FrameworkProcessor, RealtimeOversamplingChangeFadesThroughSilenceAndBack)
{
    // "None" to "4x" at 48 kHz in 512-sample blocks, with a filter without latency and with
    // the high-latency linear-phase filter: the new latency is flushed in silence.
    for (const int filterType : { 1, 17 })
    {
        SCOPED_TRACE ("filter " + std::to_string (filterType));
        FrameworkProcessor processor;
        setChoice (*processor.getOversamplingFilterParameter(), filterType);
        processor.prepareToPlay (48000.0, 512);
        SineSource sine { 48000.0 };
        warmUp<float> (processor, sine);
        const int latencyBefore = processor.getLatencySamples();
        LatencyListener listener;
        processor.addListener (&listener);

        setChoice (*processor.getOversamplingParameter(), 2); // "4x"

        std::vector<State> states; // after each block
        bool rebuilt = false;
        int sinceRebuild = 0, silentAfterRebuild = 0;
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int b = 0; b < 64 && (states.empty() || states.back() != State::Idle); ++b)
        {
            const auto before = processor.getOversamplingFadeState();
            sine.fill (buffer);
            processor.processBlock (buffer, midi);
            states.push_back (processor.getOversamplingFadeState());

            if (before == State::Reconfigure)
                EXPECT_EQ (rmsOf (buffer, 0) + rmsOf (buffer, 1), 0.0) << "block " << b;
            if (b == 0) // faded out over the first 96 samples, silent after them
                for (int i = 96; i < 512; ++i)
                    ASSERT_EQ (buffer.getSample (0, i), 0.0f) << i;
            for (int i = 0; rebuilt && i < 512; ++i, ++sinceRebuild)
                if (sinceRebuild < silentAfterRebuild)
                    ASSERT_EQ (buffer.getSample (0, i), 0.0f) << "sample " << sinceRebuild << " after the rebuild";
            if (before == State::Reconfigure)
            {
                rebuilt = true;
                silentAfterRebuild = processor.getLatencySamples();
            }
        }

        // The silence lasts the whole reported latency (the degradation stage's delay
        // included) and the fade-in follows it at once, within the block where it ends.
        const int engineLatency = processor.getOversamplingEngine().getLatencySamples();
        const size_t blocksAfterRebuild = (size_t) (960 + engineLatency + 96 + 511) / 512;
        ASSERT_EQ (states.size(), 2 + blocksAfterRebuild);
        EXPECT_EQ (states[0], State::Reconfigure); // the fade-out fits in the first block
        EXPECT_EQ (states[1], State::FlushingLatency);
        for (size_t b = 2; b + 1 < states.size(); ++b)
            EXPECT_TRUE (states[b] == State::FlushingLatency || states[b] == State::FadingIn) << b;
        EXPECT_EQ (states.back(), State::Idle);

        EXPECT_EQ (processor.getLatencySamples(), 960 + engineLatency);
        if (processor.getLatencySamples() != latencyBefore)
            EXPECT_GE (listener.latencyNotifications, 1); // the host was told
        processor.removeListener (&listener);
    }
}

TEST (FrameworkProcessor, OfflineAndDoublePrecisionChangesApplyAtOnce)
{
    for (const bool doublePrecision : { false, true })
    {
        SCOPED_TRACE (doublePrecision ? "double precision, realtime" : "single precision, offline");
        FrameworkProcessor processor;
        processor.setNonRealtime (! doublePrecision);
        processor.prepareToPlay (48000.0, 512);
        SineSource sine { 48000.0 };
        if (doublePrecision) warmUp<double> (processor, sine); else warmUp<float> (processor, sine);

        setChoice (*processor.getOversamplingParameter(), 2); // "4x"
        juce::MidiBuffer midi;
        double level = 0.0;
        // The rebuilt units start empty (the degradation stage's 20 ms delay refills), but no
        // fade, silent block or flush is imposed: the third block already carries the signal.
        for (int b = 0; b < 3; ++b)
        {
            if (doublePrecision)
            {
                juce::AudioBuffer<double> buffer (2, 512);
                sine.fill (buffer);
                processor.processBlock (buffer, midi);
                level = rmsOf (buffer, 0);
            }
            else
            {
                juce::AudioBuffer<float> buffer (2, 512);
                sine.fill (buffer);
                processor.processBlock (buffer, midi);
                level = rmsOf (buffer, 0);
            }
            EXPECT_EQ (processor.getOversamplingFadeState(), State::Idle);
            EXPECT_EQ (processor.getOversamplingEngine().getFactor(), 4);
        }
        EXPECT_GT (level, 0.01);
        EXPECT_EQ (processor.getLatencySamples(), processor.getTotalLatencySamples());
    }
}

TEST (FrameworkProcessor, MonoInputFeedsBothOutputsInProcessingAndBypass)
{
    FrameworkProcessor processor;
    juce::AudioProcessor::BusesLayout monoToStereo;
    monoToStereo.inputBuses.add (Set::mono());
    monoToStereo.outputBuses.add (Set::stereo());
    ASSERT_TRUE (processor.setBusesLayout (monoToStereo));
    processor.prepareToPlay (44100.0, 512);

    SineSource sine { 44100.0 };
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int b = 0; b < 6; ++b)
    {
        sine.fill (buffer);
        buffer.applyGain (1, 0, 512, -3.0f); // what the host leaves in the second channel
        processor.processBlock (buffer, midi);
    }
    for (int i = 0; i < 512; ++i)
        ASSERT_NEAR (buffer.getSample (0, i), buffer.getSample (1, i), 1e-6f) << i;
    EXPECT_GT (rmsOf (buffer, 0), 0.01);

    sine.fill (buffer);
    juce::AudioBuffer<float> input (buffer);
    buffer.clear (1, 0, 512);
    processor.processBlockBypassed (buffer, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (0, i));
}

TEST (FrameworkProcessor, StereoBypassPassesTheBlockUntouched)
{
    FrameworkProcessor processor;
    processor.prepareToPlay (44100.0, 256);
    juce::AudioBuffer<double> buffer (2, 256);
    SineSource sine { 44100.0 };
    sine.fill (buffer);
    buffer.applyGain (1, 0, 256, 0.5);
    const juce::AudioBuffer<double> input (buffer);
    juce::MidiBuffer midi;
    processor.processBlockBypassed (buffer, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i));
}

TEST (FrameworkProcessor, BlocksWithoutChannelsOrLongerThanPreparedStillRun)
{
    FrameworkProcessor processor;
    processor.prepareToPlay (44100.0, 64);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> empty (0, 64);
    processor.processBlock (empty, midi);

    juce::AudioBuffer<float> longBlock (2, 64 * 70);
    SineSource sine { 44100.0 };
    sine.fill (longBlock);
    processor.processBlock (longBlock, midi);
    for (int i = 0; i < longBlock.getNumSamples(); ++i)
        ASSERT_TRUE (std::isfinite (longBlock.getSample (0, i)));
}

namespace
{
    struct FixedPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> info;
        juce::Optional<PositionInfo> getPosition() const override { return info; }
    };
}

TEST (FrameworkProcessor, PlayHeadFeedsTheProcessWideTransport)
{
    FrameworkProcessor processor;
    processor.prepareToPlay (44100.0, 128);
    FixedPlayHead playHead;
    processor.setPlayHead (&playHead);
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;

    juce::AudioPlayHead::PositionInfo position;
    position.setBpm (93.0);
    position.setPpqPosition (17.5);
    position.setIsPlaying (true);
    playHead.info = position;
    buffer.clear();
    processor.processBlock (buffer, midi);
    EXPECT_EQ (HostTransportState::tempo.load(), 93.0);
    EXPECT_EQ (HostTransportState::ppqPosition.load(), 17.5);
    EXPECT_TRUE (HostTransportState::isPlaying.load());

    // A position without tempo or PPQ keeps them; the play state always follows.
    playHead.info = juce::AudioPlayHead::PositionInfo {};
    processor.processBlock (buffer, midi);
    EXPECT_EQ (HostTransportState::tempo.load(), 93.0);
    EXPECT_EQ (HostTransportState::ppqPosition.load(), 17.5);
    EXPECT_FALSE (HostTransportState::isPlaying.load());

    // No position at all changes nothing.
    HostTransportState::isPlaying = true;
    playHead.info = {};
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (HostTransportState::isPlaying.load());
    processor.setPlayHead (nullptr);
    HostTransportState::isPlaying = false;
}

TEST (LUFSAutoGainParamSync, ForwardsPlainValuesIntoTheEngine)
{
    FrameworkProcessor processor;
    LUFSAutoGainEngine engine;
    auto* manual = processor.getManualGainParameter();
    auto* automatic = processor.getAutoGainParameter();
    auto* speed = processor.getAutoGainSpeedParameter();

    manual->setValueNotifyingHost (manual->convertTo0to1 (-4.5f));
    {
        LUFSAutoGainParamSync sync;
        sync.bind (&engine, manual, automatic, speed);
        EXPECT_FLOAT_EQ (engine.manualGainDb.load(), -4.5f); // pushed once at binding
        EXPECT_EQ (engine.measurementMode.load(), 1);        // "Short-term"

        manual->setValueNotifyingHost (manual->convertTo0to1 (6.0f));
        automatic->setValueNotifyingHost (automatic->convertTo0to1 (-12.25f));
        setChoice (*speed, 2);
        EXPECT_FLOAT_EQ (engine.manualGainDb.load(), 6.0f);
        EXPECT_FLOAT_EQ (engine.autoGainDb.load(), -12.25f);
        EXPECT_EQ (engine.measurementMode.load(), 2); // "Momentary"
    }

    // Unbound when the sync goes away: later changes reach nothing.
    manual->setValueNotifyingHost (manual->convertTo0to1 (1.0f));
    EXPECT_FLOAT_EQ (engine.manualGainDb.load(), 6.0f);
}

namespace
{
    /** Points HOME and the XDG folders at a fresh folder for one test (each test runs in its
        own process under CTest), so the processor finds the settings written there. */
    struct ScopedUserHome
    {
        juce::File home = juce::File::createTempFile ("home");
        juce::String oldHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        juce::String oldConfig = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});

        ScopedUserHome()
        {
            home.createDirectory();
            setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
            setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
        }
        ~ScopedUserHome()
        {
            setenv ("HOME", oldHome.toRawUTF8(), 1);
            setenv ("XDG_CONFIG_HOME", oldConfig.toRawUTF8(), 1);
            home.deleteRecursively();
        }
        juce::File settingsFile() const
        {
            return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                .getChildFile ("Orvane/Vyr/Settings/settings.xml");
        }
    };
}

TEST (FrameworkProcessor, StartsWithTheStoredOversamplingFactorAndFilter)
{
    const struct
    {
        const char* oversamplingElement; // nullptr: no settings file
        int factorIndex, filterType;
    } cases[] = {
        { nullptr, 0, 1 },
        { R"x(<Oversampling defaultFactor="8" filterType="Linear Phase Steep"/>)x", 3, 13 },
        { R"x(<Oversampling defaultFactor="16" filterType="FFT Linear (High Latency)"/>)x", 4, 17 },
        { R"x(<Oversampling defaultFactor="3" filterType="Linear Phase Smooth"/>)x", 0, 8 }, // 3 is no choice
        { R"x(<Oversampling defaultFactor="2" filterType="linear phase steep"/>)x", 1, 1 },  // unknown name
        { R"x(<Oversampling defaultFactor="4" filterType=""/>)x", 2, 1 },                    // empty: the default
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.oversamplingElement != nullptr ? c.oversamplingElement : "no settings file");
        ScopedUserHome home;
        if (c.oversamplingElement != nullptr)
        {
            ASSERT_TRUE (home.settingsFile().getParentDirectory().createDirectory());
            ASSERT_TRUE (home.settingsFile().replaceWithText (
                juce::String (R"(<?xml version="1.0" encoding="UTF-8"?><GlobalSettings version="1" pluginName="Vyr">)")
                + c.oversamplingElement + "</GlobalSettings>"));
        }

        FrameworkProcessor processor;
        EXPECT_EQ (processor.getOversamplingParameter()->getIndex(), c.factorIndex);
        EXPECT_EQ (processor.getOversamplingFilterParameter()->getIndex(), c.filterType);
    }
}

TEST (LUFSAutoGainParamSync, TheProcessorDrivesItsAutoGainUnit)
{
    FrameworkProcessor processor;
    auto* graph = dynamic_cast<DSPGraphProcessor*> (processor.getDSPProcessor());
    ASSERT_NE (graph, nullptr);
    ASSERT_NE (graph->lufsAutoGainDSP, nullptr);
    auto& engine = graph->lufsAutoGainDSP->engine;

    setChoice (*processor.getAutoGainSpeedParameter(), 2); // "Momentary"
    EXPECT_EQ (engine.measurementMode.load(), 2);
    auto* manual = processor.getManualGainParameter();
    manual->setValueNotifyingHost (manual->convertTo0to1 (-7.0f));
    EXPECT_FLOAT_EQ (engine.manualGainDb.load(), -7.0f);
}

TEST (FrameworkProcessor, OfflineRenderingUsesTheStoredOfflineFactorAsARunnableOne)
{
    const std::pair<const char*, int> cases[] = { { "0", 2 }, { "8", 8 }, { "3", 2 }, { "64", 16 } };
    for (const auto& [stored, expectedFactor] : cases)
    {
        SCOPED_TRACE (stored);
        ScopedUserHome home;
        ASSERT_TRUE (home.settingsFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (home.settingsFile().replaceWithText (
            juce::String (R"(<?xml version="1.0" encoding="UTF-8"?><GlobalSettings pluginName="Vyr">)")
            + "<Oversampling defaultFactor=\"2\" offlineRenderFactor=\"" + stored + "\"/></GlobalSettings>"));

        FrameworkProcessor processor;
        processor.setNonRealtime (true);
        processor.prepareToPlay (48000.0, 256);
        EXPECT_EQ (processor.getOversamplingEngine().getFactor(), expectedFactor);

        juce::AudioBuffer<float> buffer (2, 256);
        SineSource sine { 48000.0 };
        sine.fill (buffer);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        EXPECT_EQ (processor.getOversamplingEngine().getFactor(), expectedFactor);
        EXPECT_EQ (processor.getOversamplingFadeState(), State::Idle);
    }
}

TEST (FrameworkProcessor, ChangesDuringACycleWaitForItsEnd)
{
    // 64-sample blocks: the 96-sample fade-out spans two blocks.
    FrameworkProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    SineSource sine { 48000.0 };
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    auto block = [&]
    {
        sine.fill (buffer);
        processor.processBlock (buffer, midi);
        return processor.getOversamplingFadeState();
    };
    for (int b = 0; b < 4; ++b)
        block();

    setChoice (*processor.getOversamplingParameter(), 2); // "4x"
    EXPECT_EQ (block(), State::FadingOut);
    setChoice (*processor.getOversamplingFilterParameter(), 8); // moved during the fade-out ...
    EXPECT_EQ (block(), State::Reconfigure);                     // ... which goes on unrestarted
    int guard = 0;
    while (block() != State::Idle && ++guard < 200) {}
    EXPECT_EQ (processor.getOversamplingEngine().getFilterType(), 1); // the cycle applied what it staged

    // The filter still differs from the active one: the next Idle block starts a new cycle.
    EXPECT_EQ (block(), State::FadingOut);
    while (block() != State::Idle && ++guard < 400) {}
    EXPECT_EQ (processor.getOversamplingEngine().getFilterType(), 8);
    EXPECT_EQ (processor.getOversamplingEngine().getFactor(), 4);
}

TEST (FrameworkProcessor, MonoToMonoRunsOnOneChannel)
{
    FrameworkProcessor processor;
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (Set::mono());
    mono.outputBuses.add (Set::mono());
    ASSERT_TRUE (processor.setBusesLayout (mono));
    setChoice (*processor.getOversamplingParameter(), 1);
    processor.prepareToPlay (44100.0, 512);
    SineSource sine { 44100.0 };
    juce::AudioBuffer<float> buffer (1, 512);
    juce::MidiBuffer midi;
    for (int b = 0; b < 6; ++b)
    {
        sine.fill (buffer);
        processor.processBlock (buffer, midi);
    }
    EXPECT_GT (rmsOf (buffer, 0), 0.01);
    EXPECT_LT (rmsOf (buffer, 0), 1.0);
}

TEST (FrameworkProcessor, LoadingAPresetResetsTheLoudnessGainsAndIsUndoableButTheDefaultIsNot)
{
    ScopedUserHome home;
    const auto presets = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Orvane/Vyr/Presets");
    juce::String presetText;
    {
        FrameworkProcessor source;
        presetText = source.getPresetManager()->getPresetAsXmlText();
    }
    ASSERT_TRUE (presets.createDirectory());
    ASSERT_TRUE (presets.getChildFile ("Default.preset").replaceWithText (presetText));

    FrameworkProcessor processor; // loads Default.preset
    EXPECT_FALSE (processor.getUndoManager().canUndo());

    auto* manual = processor.getManualGainParameter();
    auto* automatic = processor.getAutoGainParameter();
    manual->setValueNotifyingHost (manual->convertTo0to1 (5.0f));
    automatic->setValueNotifyingHost (automatic->convertTo0to1 (-3.0f));

    ASSERT_TRUE (processor.getPresetManager()->loadPresetFromXmlText (presetText).success);
    EXPECT_EQ (manual->get(), 0.0f);
    EXPECT_EQ (automatic->get(), 0.0f);
    EXPECT_TRUE (processor.getUndoManager().canUndo());
}

TEST (FrameworkProcessor, NonFiniteParameterValuesFromTheHostNeverReachTheOutput)
{
    // A host may hand any float to setValue; JUCE's parameters store NaN and infinities as given.
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (bad);
        FrameworkProcessor processor;
        processor.prepareToPlay (48000.0, 256);
        SineSource sine { 48000.0 };
        warmUp<float> (processor, sine);

        const ScopedJuceAssertionsAllowed juceComplainsOfTheValue;
        for (auto* parameter : processor.getParameters())
            if (parameter != processor.getOversamplingParameter() && parameter != processor.getOversamplingFilterParameter())
            {
                parameter->setValue (bad);
                parameter->sendValueChangedMessageToListeners (bad);
            }

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        bool allFinite = true;
        for (int block = 0; block < 40; ++block)
        {
            sine.fill (buffer);
            processor.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    allFinite = allFinite && std::isfinite (buffer.getSample (ch, i));
        }
        EXPECT_TRUE (allFinite);
    }
}

TEST (FrameworkProcessor, OneNonFiniteInputSampleDoesNotSilenceTheOutputForGood)
{
    // The tape units keep recursive state: a NaN or infinity reaching them used to leave every
    // later block NaN, and an infinity left the input loudness reading stuck.
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
        for (const int factorIndex : { 0, 2 })
        {
            SCOPED_TRACE (juce::String (bad) + " at oversampling index " + juce::String (factorIndex));
            FrameworkProcessor processor;
            setChoice (*processor.getOversamplingParameter(), factorIndex);
            processor.prepareToPlay (48000.0, 256);
            SineSource sine { 48000.0 };
            warmUp<float> (processor, sine);

            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            int nonFiniteBlocks = 0;
            for (int block = 0; block < 400; ++block) // 2 s: the loudness windows refill
            {
                sine.fill (buffer);
                if (block == 0)
                    buffer.setSample (0, 10, bad);
                processor.processBlock (buffer, midi);
                bool finite = true;
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        finite = finite && std::isfinite (buffer.getSample (ch, i));
                nonFiniteBlocks += finite ? 0 : 1;
            }
            EXPECT_EQ (nonFiniteBlocks, 0);
            EXPECT_GT (rmsOf (buffer, 0), 0.05); // still the sine, not silence

            auto* graph = dynamic_cast<DSPGraphProcessor*> (processor.getDSPProcessor());
            ASSERT_NE (graph, nullptr);
            EXPECT_NEAR (graph->lufsMeasureDSP->integratedLufs.load(), -12.1, 1.0); // -12 dBFS sine, both channels
        }
}

// Two instances of one project share settings.xml: one closing keeps what the other saved,
// and an instance made and released with no change (every host scan) leaves the file alone.
TEST (FrameworkProcessor, ClosingAnInstanceKeepsWhatAnotherSavedAndAScanWritesNothing)
{
    TempHome home;
    const auto settingsFile = home.settingsFolder().getChildFile ("settings.xml");
    auto first = std::make_unique<FrameworkProcessor>();
    {
        FrameworkProcessor second;
        auto& settings = *second.getSettingsStore();
        settings.defaultZoom = 2.0f;
        settings.sliderSensitivity = 200;
        settings.accentPrimary = 0xff2040a0u;
        ASSERT_TRUE (settings.save());
    }
    const auto saved = settingsFile.loadFileAsString();
    first.reset();
    EXPECT_EQ (settingsFile.loadFileAsString(), saved);

    ASSERT_TRUE (settingsFile.setLastModificationTime (juce::Time (2000, 0, 1, 0, 0)));
    { FrameworkProcessor scanned; }
    EXPECT_EQ (settingsFile.getLastModificationTime().getYear(), 2000);
    EXPECT_EQ (settingsFile.loadFileAsString(), saved);
}
