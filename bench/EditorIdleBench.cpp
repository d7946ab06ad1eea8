// What an open editor costs while no audio plays, in real windows at zoom 1.0:
// - ten seconds of the message loop once the interface is built and has settled, as the
//   process's CPU time in percent of one core (the X server's own work is not counted), with
//   no audio at all and with a host processing silence;
// - resident memory after one editor, and what a second editor of a second instance adds.
// Needs an X display: run it through scripts/with-display.sh (it points DISPLAY at
// VYR_TEST_DISPLAY). The timing columns mean nothing here.

#include "editor/FrameworkEditor.h"
#include "processor/FrameworkProcessor.h"

#include "support/MessagePump.h"
#include "support/TempHome.h"
#include "support/TestDisplay.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>
#include <fstream>
#include <unistd.h>

namespace juce
{
    // JUCE's own step of an application's message loop (not in a public header): with false it
    // sleeps in poll until the next event, as a host's loop does. runDispatchLoopUntil would
    // instead wake every millisecond to check its deadline, which is the harness's cost.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    double processCpuSeconds()
    {
        timespec now {};
        clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
        return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
    }

    double threadCpuSeconds()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
    }

    /** A host whose transport stands still but which keeps processing: silent blocks at the
        pace of real time on a thread of their own. */
    class SilentAudioThread
    {
    public:
        explicit SilentAudioThread (FrameworkProcessor& p) : processor (p), thread ([this] { run(); }) {}
        ~SilentAudioThread()
        {
            running = false;
            thread.join();
        }

    private:
        void run()
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            const auto period = std::chrono::microseconds ((long) (1.0e6 * blockSize / 48000.0));
            auto next = std::chrono::steady_clock::now();
            while (running)
            {
                buffer.clear();
                processor.processBlock (buffer, midi);
                next += period;
                std::this_thread::sleep_until (next);
            }
        }

        static constexpr int blockSize = 512;
        FrameworkProcessor& processor;
        std::atomic<bool> running { true };
        std::thread thread;
    };

    double wallSeconds() { return juce::Time::getMillisecondCounterHiRes() * 0.001; }

    void pumpFor (double seconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (seconds * 1000.0));
    }

    /** Voluntary context switches of all the process's threads: how often they sleep and wake. */
    long contextSwitches()
    {
        long total = 0;
        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        {
            juce::StringArray lines;
            lines.addLines (task.getChildFile ("status").loadFileAsString());
            for (const auto& line : lines)
                if (line.startsWith ("voluntary_ctxt_switches:"))
                    total += line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
        }
        return total;
    }

    /** The message loop as an application runs it, for the given time. */
    void runMessageLoopFor (double seconds)
    {
        const double end = wallSeconds() + seconds;
        // Something to wake the loop at the end, should nothing else.
        juce::Timer::callAfterDelay ((int) (seconds * 1000.0) + 1, [] {});
        while (wallSeconds() < end)
            juce::dispatchNextMessageOnSystemQueue (false);
    }

    double residentMegabytes()
    {
        std::ifstream statm ("/proc/self/statm");
        long pages = 0, resident = 0;
        statm >> pages >> resident;
        return (double) resident * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
    }

    /** Points DISPLAY at the test display; skips the benchmark without one. */
    bool onTheTestDisplay (benchmark::State& state)
    {
        if (! TestDisplay::select())
        {
            state.SkipWithError ("no X display: run through scripts/with-display.sh");
            return false;
        }
        TestDisplay::XErrorCounter::install();
        return true;
    }

    /** Ten seconds of the message loop as an application runs it, as counters: the process's
        and the message thread's CPU in percent of one core, and wake-ups per second. */
    void measureTenIdleSeconds (benchmark::State& state)
    {
        const double cpuBefore = processCpuSeconds(), wallBefore = wallSeconds();
        const double messageThreadBefore = threadCpuSeconds();
        const long switchesBefore = contextSwitches();
        runMessageLoopFor (10.0);
        const double wall = wallSeconds() - wallBefore;

        state.counters["cpuPercentOfOneCore"] = 100.0 * (processCpuSeconds() - cpuBefore) / wall;
        state.counters["messageThreadCpuPercent"] = 100.0 * (threadCpuSeconds() - messageThreadBefore) / wall;
        state.counters["wakeUpsPerSecond"] = (double) (contextSwitches() - switchesBefore) / wall;
    }

    /** An editor of the processor in a window of its own, its interface built and painted. */
    std::unique_ptr<FrameworkEditor> openInAWindow (FrameworkProcessor& processor, int x)
    {
        auto editor = std::make_unique<FrameworkEditor> (processor);
        editor->setTopLeftPosition (x, 40);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        auto& content = *editor->getContent();
        if (! MessagePump::until ([&] { return content.isInterfaceBuilt() && ! content.isLoadingScreenShowing(); }))
            return nullptr;
        pumpFor (2.0); // the first paints, caches and fades settle
        return editor;
    }
}

static void BM_IdleEditorInAWindow (benchmark::State& state)
{
    if (! onTheTestDisplay (state))
        return;
    juce::ScopedJuceInitialiser_GUI gui;
    TempHome home;

    for (auto _ : state)
    {
        FrameworkProcessor processor;
        processor.setEditorZoom (1.0f);
        processor.prepareToPlay (48000.0, 512); // prepared, as in a host with its transport stopped
        auto editor = openInAWindow (processor, 40);
        if (editor == nullptr)
        {
            state.SkipWithError ("the interface was never built");
            return;
        }

        std::unique_ptr<SilentAudioThread> audio;
        if (state.range (0) != 0)
        {
            audio = std::make_unique<SilentAudioThread> (processor);
            runMessageLoopFor (2.0); // meters and displays settle on the silence
        }

        // With silence flowing, the process figure includes the audio thread's own work.
        measureTenIdleSeconds (state);
        state.counters["xErrors"] = TestDisplay::XErrorCounter::count();
        audio.reset();
        editor->removeFromDesktop();
        editor.reset();
    }
}
// Argument 0: no audio at all; 1: the host processes silence while its transport stands still.
BENCHMARK (BM_IdleEditorInAWindow)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

static void BM_ResidentMemoryOfOneAndTwoEditors (benchmark::State& state)
{
    if (! onTheTestDisplay (state))
        return;
    juce::ScopedJuceInitialiser_GUI gui;
    TempHome home;

    for (auto _ : state)
    {
        // Two prepared instances first, as a host has them before it opens their editors.
        FrameworkProcessor firstProcessor, secondProcessor;
        for (auto* processor : { &firstProcessor, &secondProcessor })
        {
            processor->setEditorZoom (1.0f);
            processor->prepareToPlay (48000.0, 512);
        }
        const double before = residentMegabytes();
        auto first = openInAWindow (firstProcessor, 40);
        const double withOne = residentMegabytes();
        auto second = openInAWindow (secondProcessor, 900);
        const double withTwo = residentMegabytes();
        if (first == nullptr || second == nullptr)
        {
            state.SkipWithError ("an interface was never built");
            return;
        }

        state.counters["processesMB"] = before;
        state.counters["afterFirstEditorMB"] = withOne;
        state.counters["firstEditorAddsMB"] = withOne - before;
        state.counters["secondEditorAddsMB"] = withTwo - withOne;
        for (auto* editor : { first.get(), second.get() })
            editor->removeFromDesktop();
        second.reset();
        first.reset();
    }
}
BENCHMARK (BM_ResidentMemoryOfOneAndTwoEditors)->Iterations (1)->Unit (benchmark::kMillisecond);

// The floor under the figure above: JUCE alone, with an empty window of the editor's size.
// On X11, JUCE 7 runs a repaint clock per window at the display's refresh rate, 100 Hz when the
// display reports none (as Xvfb does).
static void BM_EmptyWindowForComparison (benchmark::State& state)
{
    if (! onTheTestDisplay (state))
        return;
    juce::ScopedJuceInitialiser_GUI gui;

    for (auto _ : state)
    {
        juce::Component window;
        window.setBounds (40, 40, 836, 450);
        window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        window.setVisible (true);
        pumpFor (2.0);

        measureTenIdleSeconds (state);
        window.removeFromDesktop();
    }
}
BENCHMARK (BM_EmptyWindowForComparison)->Iterations (1)->Unit (benchmark::kMillisecond);
