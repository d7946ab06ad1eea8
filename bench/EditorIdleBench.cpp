// What an open editor costs the message thread while no audio plays: the editor in a real
// window at zoom 1.0, its interface built, then ten seconds of the message loop, reported as
// the process's CPU time in percent of one core. Needs an X display: run it through
// scripts/with-display.sh (it points DISPLAY at VYR_TEST_DISPLAY). The X server's own work
// is not counted; the timing columns mean nothing here.

#include "editor/FrameworkEditor.h"
#include "processor/FrameworkProcessor.h"

#include "support/MessagePump.h"
#include "support/TempHome.h"
#include "support/TestDisplay.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace
{
    double processCpuSeconds()
    {
        timespec now {};
        clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
        return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
    }

    double wallSeconds() { return juce::Time::getMillisecondCounterHiRes() * 0.001; }

    void pumpFor (double seconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (seconds * 1000.0));
    }
}

static void BM_IdleEditorInAWindow (benchmark::State& state)
{
    if (! TestDisplay::select())
    {
        state.SkipWithError ("no X display: run through scripts/with-display.sh");
        return;
    }
    TestDisplay::XErrorCounter::install();
    juce::ScopedJuceInitialiser_GUI gui;
    TempHome home;

    for (auto _ : state)
    {
        FrameworkProcessor processor;
        processor.setEditorZoom (1.0f);
        processor.prepareToPlay (48000.0, 512); // prepared, as in a host with its transport stopped
        auto editor = std::make_unique<FrameworkEditor> (processor);
        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        auto& content = *editor->getContent();
        if (! MessagePump::until ([&] { return content.isInterfaceBuilt() && ! content.isLoadingScreenShowing(); }))
        {
            state.SkipWithError ("the interface was never built");
            return;
        }
        pumpFor (2.0); // the first paints, caches and fades settle

        const double cpuBefore = processCpuSeconds(), wallBefore = wallSeconds();
        pumpFor (10.0);
        const double cpu = processCpuSeconds() - cpuBefore, wall = wallSeconds() - wallBefore;

        state.counters["cpuPercentOfOneCore"] = 100.0 * cpu / wall;
        state.counters["xErrors"] = TestDisplay::XErrorCounter::count();
        editor->removeFromDesktop();
        editor.reset();
    }
}
BENCHMARK (BM_IdleEditorInAWindow)->Iterations (1)->Unit (benchmark::kMillisecond);
