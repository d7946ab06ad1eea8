// The editor on the software renderer: opening it up to a finished interface, one full
// repaint of the whole window at zoom 1.0 and 2.0, one step of the colour palette and a theme
// committed by another editor while this one is open.

#include "editor/FrameworkEditor.h"
#include "processor/FrameworkProcessor.h"
#include "theme/ThemeSource.h"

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

// One step of the settings window's colour palette, as its tab makes it: the palette entry
// changes (every open editor hears of it), then the tab asks its editor for a theme refresh.
// Arg 1 adds the repaint of the whole window that the step asks for.
static void BM_PaletteStep (benchmark::State& state)
{
    environment();
    FrameworkProcessor processor;
    FrameworkEditor editor (processor);
    if (! pumpUntilBuilt (editor))
        state.SkipWithError ("the interface was never built");
    auto& content = *editor.getContent();
    const bool withRepaint = state.range (0) != 0;
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);

    int step = 0;
    for (auto _ : state)
    {
        const auto colour = (++step % 2) != 0 ? juce::Colour (0xff86ff45) : juce::Colour (0xffd74949);
        Theme::ThemeManager::getInstance().setPaletteColour ("accentPrimary", colour);
        if (content.getSettingsDialog().onThemeRefreshRequested)
            content.getSettingsDialog().onThemeRefreshRequested();
        if (withRepaint)
        {
            juce::Graphics g (image);
            editor.paintEntireComponent (g, true);
        }
        benchmark::DoNotOptimize (image.getPixelAt (1, 1));
    }
    Theme::ThemeManager::getInstance().setPaletteColour ("accentPrimary", juce::Colour (0xffd74949));
}
BENCHMARK (BM_PaletteStep)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// Another editor of the process commits its theme (every editor does when it opens): what
// the commit costs with this editor open (Arg 1) beside the commit alone (Arg 0).
static void BM_ThemeCommitOfAnotherEditor (benchmark::State& state)
{
    environment();
    FrameworkProcessor processor;
    std::unique_ptr<FrameworkEditor> editor;
    if (state.range (0) != 0)
    {
        editor = std::make_unique<FrameworkEditor> (processor);
        if (! pumpUntilBuilt (*editor))
            state.SkipWithError ("the interface was never built");
    }

    for (auto _ : state)
    {
        state.PauseTiming();
        auto theme = Theme::ThemeSource::readTheme();
        state.ResumeTiming();
        if (theme == nullptr)
        {
            state.SkipWithError ("no theme");
            break;
        }
        Theme::ThemeManager::getInstance().commit (std::move (*theme));
    }
}
BENCHMARK (BM_ThemeCommitOfAnotherEditor)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
