// The editor in a window for ten seconds (longer on a loaded machine) while the audio runs on
// its own thread at 16x oversampling with every parameter automated: its meters and the
// displays fed by the audio (spectrum analyser, XY scope, scrolling bar graph) keep moving the
// whole time and the audio thread allocates nothing.

#include "editor/FrameworkEditor.h"
#include "gui-components/FrameClockTimer.h"
#include "gui-components/ScrollingBarGraphComponent.h"
#include "gui-components/SpectrumAnalyzerComponent.h"
#include "gui-components/VisualMeter.h"
#include "gui-components/XYScopeComponent.h"
#include "processor/FrameworkProcessor.h"

#include "realtime/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <thread>

namespace
{
    /** Plays a tone through the processor block after block, close to real time, moving every
        parameter (but the oversampling choices, whose change rebuilds the engine) on each
        block as host automation does, and counts the thread's allocations once armed. */
    class AutomatedAudioThread
    {
    public:
        explicit AutomatedAudioThread (FrameworkProcessor& p) : processor (p)
        {
            thread = std::thread ([this] { run(); });
        }

        ~AutomatedAudioThread()
        {
            running = false;
            thread.join();
        }

        std::atomic<bool> counting { false };
        std::atomic<long> allocations { 0 };
        std::atomic<long> countedBlocks { 0 };
        std::atomic<long> blocks { 0 };

    private:
        void run()
        {
            constexpr int blockSize = 512;
            const auto blockPeriod = std::chrono::microseconds ((long) (1.0e6 * blockSize / 48000.0));
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            auto* oversampling = processor.getOversamplingParameter();
            auto* filter = processor.getOversamplingFilterParameter();
            auto next = std::chrono::steady_clock::now();
            for (long block = 0; running; ++block)
            {
                for (int i = 0; i < blockSize; ++i)
                    for (int ch = 0; ch < 2; ++ch)
                        buffer.setSample (ch, i, 0.3f * (float) std::sin (0.0626 * (double) (block * blockSize + i)));

                const bool count = counting.load();
                if (count)
                    AllocationCounter::arm();
                for (auto* parameter : processor.getParameters())
                    if (parameter != oversampling && parameter != filter)
                        parameter->setValueNotifyingHost (0.5f + 0.45f * (float) std::sin (0.05 * (double) block + parameter->getParameterIndex()));
                processor.processBlock (buffer, midi);
                if (count)
                {
                    allocations += (long) AllocationCounter::disarm();
                    ++countedBlocks;
                }
                ++blocks;

                next += blockPeriod;
                std::this_thread::sleep_until (next);
                if (std::chrono::steady_clock::now() > next + 20 * blockPeriod)
                    next = std::chrono::steady_clock::now(); // slower than real time: no catching up
            }
        }

        FrameworkProcessor& processor;
        std::atomic<bool> running { true };
        std::thread thread;
    };

    /** Counts the ticks of the shared clock the editor's meters and displays run on. */
    struct ClockTicks : FrameClockTimer
    {
        ClockTicks() { startTimer (FrameClockTimer::tickMs); }
        void timerCallback() override { ++ticks; }
        int ticks = 0;
    };

    /** The meters' drawn values, one after the other. */
    std::vector<float> meterReadings (LevelMeterManager& meters)
    {
        std::vector<float> readings;
        for (const auto& meter : meters.getMeters())
            readings.push_back (meter->getDisplayedLevel());
        return readings;
    }

    /** A fingerprint of what a component draws now: its picture, hashed. Read from the
        picture, so it holds however often the component repaints. */
    juce::uint64 pictureOf (juce::Component& component)
    {
        const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        juce::uint64 hash = 1469598103934665603ull; // FNV-1a
        for (int y = 0; y < pixels.height; ++y)
        {
            const auto* line = pixels.getLinePointer (y);
            for (int i = 0; i < pixels.width * pixels.pixelStride; ++i)
                hash = (hash ^ line[i]) * 1099511628211ull;
        }
        return hash;
    }

    /** The theme's display components that draw what the audio feeds them, by type name. */
    std::map<std::string, juce::Component*> audioFedDisplays (juce::Component& content)
    {
        std::map<std::string, juce::Component*> displays;
        for (auto* child : content.getChildren())
        {
            if (auto* spectrum = dynamic_cast<GUIComponents::SpectrumAnalyzerComponent*> (child))
                displays[spectrum->getTypeName()] = spectrum;
            if (auto* scope = dynamic_cast<GUIComponents::XYScopeComponent*> (child))
                displays[scope->getTypeName()] = scope;
            if (auto* graph = dynamic_cast<GUIComponents::ScrollingBarGraphComponent*> (child))
                displays[graph->getTypeName()] = graph;
        }
        return displays;
    }
}

TEST (EditorUnderLoad, TenSecondsAt16xWithEveryParameterAutomatedKeepMetersAndDisplaysLiveAndAllocateNothing)
{
    TempHome home;
    FrameworkProcessor processor;
    processor.getOversamplingParameter()->setValueNotifyingHost (1.0f); // 16x, the last choice
    processor.prepareToPlay (48000.0, 512);
    ASSERT_EQ (processor.getOversamplingFactor(), 16);
    ASSERT_EQ (processor.getOversamplingEngine().getFactor(), 16);

    FrameworkEditor editor (processor);
    editor.setTopLeftPosition (40, 40);
    editor.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor.setVisible (true);
    auto& content = *editor.getContent();
    ASSERT_TRUE (MessagePump::until ([&] { return content.isInterfaceBuilt() && ! content.isLoadingScreenShowing(); }));
    auto& meters = content.getLevelMeterManager();
    ASSERT_FALSE (meters.getMeters().empty());
    const auto displays = audioFedDisplays (content);
    ASSERT_EQ (displays.size(), 3u) << "the theme's analyser, scope and bar graph";

    {
        AutomatedAudioThread audio (processor);
        // The first blocks' one-time work: half a second of audio goes by before counting.
        ASSERT_TRUE (MessagePump::until ([&] { return audio.blocks.load() >= 50; }));
        audio.counting = true;

        // Ten windows of a second each, longer where a loaded machine needs it for the audio
        // thread to run forty blocks and the editor's clock to tick twenty times in them: in
        // each, some meter shows a new value and every display draws a new picture.
        ClockTicks clock;
        auto previous = meterReadings (meters);
        std::map<std::string, juce::uint64> previousPictures;
        for (const auto& [name, display] : displays)
            previousPictures[name] = pictureOf (*display);
        int liveWindows = 0;
        std::map<std::string, int> liveDisplayWindows;
        for (int second = 0; second < 10; ++second)
        {
            const auto windowStart = juce::Time::getMillisecondCounterHiRes();
            const long blocksBefore = audio.blocks.load();
            const int ticksBefore = clock.ticks;
            MessagePump::until ([&]
            {
                return juce::Time::getMillisecondCounterHiRes() - windowStart >= 1000.0 && audio.blocks.load() >= blocksBefore + 40
                       && clock.ticks >= ticksBefore + 20;
            });
            const auto readings = meterReadings (meters);
            if (readings != previous)
                ++liveWindows;
            previous = readings;
            for (const auto& [name, display] : displays)
            {
                const auto picture = pictureOf (*display);
                if (picture != previousPictures[name])
                    ++liveDisplayWindows[name];
                previousPictures[name] = picture;
            }
        }
        audio.counting = false;

        EXPECT_EQ (liveWindows, 10) << "the meters stood still for a window";
        for (const auto& [name, display] : displays)
            EXPECT_EQ (liveDisplayWindows[name], 10) << name << " drew the same picture for a window";
        EXPECT_GT (audio.countedBlocks.load(), 100) << "the audio thread hardly ran";
        EXPECT_EQ (audio.allocations.load(), 0) << "allocations on the audio thread over "
                                                << audio.countedBlocks.load() << " blocks";
        float loudest = 0.0f;
        for (auto reading : previous)
            loudest = std::max (loudest, reading);
        EXPECT_GT (loudest, 0.0f) << "no meter shows the tone";
    }
    editor.removeFromDesktop();
}
