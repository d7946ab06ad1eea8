// The editor on the software renderer: opening it up to a finished interface, and one full
// repaint of the whole window at zoom 1.0 and 2.0.

#include "editor/FrameworkEditor.h"
#include "processor/FrameworkProcessor.h"

#include "support/TempHome.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
    /** JUCE's GUI and a temporary HOME, so settings.xml never lands in the real one. */
    struct EditorBenchEnvironment
    {
        juce::ScopedJuceInitialiser_GUI gui;
        TempHome home;
    };

    EditorBenchEnvironment& environment()
    {
        static EditorBenchEnvironment instance;
        return instance;
    }

    bool pumpUntilBuilt (FrameworkEditor& editor)
    {
        const auto end = juce::Time::getMillisecondCounter() + 10000;
        while (! editor.getContent()->isInterfaceBuilt())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
        return true;
    }
}

static void BM_OpenEditorUntilInterfaceReady (benchmark::State& state)
{
    environment();
    FrameworkProcessor processor;
    for (auto _ : state)
    {
        // From construction to the built interface; the editor's teardown is not timed.
        const auto start = std::chrono::steady_clock::now();
        auto editor = std::make_unique<FrameworkEditor> (processor);
        if (! pumpUntilBuilt (*editor))
            state.SkipWithError ("the interface was never built");
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
        editor.reset();
    }
}
BENCHMARK (BM_OpenEditorUntilInterfaceReady)->Unit (benchmark::kMillisecond)->Iterations (20)->UseManualTime();

static void BM_FullRepaint (benchmark::State& state)
{
    environment();
    FrameworkProcessor processor;
    processor.setEditorZoom ((float) state.range (0) / 10.0f);
    FrameworkEditor editor (processor);
    if (! pumpUntilBuilt (editor))
        state.SkipWithError ("the interface was never built");

    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (1, 1));
    }
    state.SetLabel (juce::String (editor.getWidth()).toStdString() + " x " + juce::String (editor.getHeight()).toStdString());
}
BENCHMARK (BM_FullRepaint)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);
