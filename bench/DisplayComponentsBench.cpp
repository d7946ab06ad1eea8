// The theme's display components on the software renderer: one paint of the spectrum
// analyser at the editor's full size (836 x 450) in each display mode over a real spectrum,
// and the background's 4x text layer (its first paint) against a paint that only blits it.

#include "dsp-engine/SpectrumAnalyzerDSP.h"
#include "gui-components/SpectrumAnalyzerComponent.h"
#include "gui-components/VyrBackgroundComponent.h"
#include "theme/ParsedTheme.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeSource.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace
{
    /** JUCE's GUI and a theme for one benchmark, both gone when it ends (a process-wide
        static would outlive JUCE's leak counters and trip them at exit). */
    struct DisplayBenchEnvironment
    {
        explicit DisplayBenchEnvironment (const juce::String& themeText)
        {
            Theme::ThemeManager::getInstance().loadThemeFromString (themeText);
        }
        ~DisplayBenchEnvironment() { Theme::ThemeManager::getInstance().commit (Theme::ParsedTheme()); }
        juce::ScopedJuceInitialiser_GUI gui;
    };

    /** An analyser that has heard pink-ish noise with a few tones, so every band has a level. */
    std::unique_ptr<SpectrumAnalyzerDSP> busyAnalyser()
    {
        auto unit = std::make_unique<SpectrumAnalyzerDSP>();
        unit->init (48000);
        std::mt19937 random (7);
        std::normal_distribution<double> noise (0.0, 0.05);
        std::vector<double> left (8192), right;
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = noise (random) + 0.3 * std::sin (0.02 * (double) i) + 0.1 * std::sin (0.7 * (double) i);
        right = left;
        double* channels[] = { left.data(), right.data() };
        unit->compute ((int) left.size(), channels, channels);
        unit->getEngine().update();
        return unit;
    }

    const char* modeThemes[] = {
        R"({ "spectrumAnalyzers": { "default": { "x": 0, "y": 0, "width": 836, "height": 450, "displayMode": "filled" } } })",
        R"({ "spectrumAnalyzers": { "default": { "x": 0, "y": 0, "width": 836, "height": 450, "displayMode": "line" } } })",
        R"({ "spectrumAnalyzers": { "default": { "x": 0, "y": 0, "width": 836, "height": 450, "displayMode": "bars" } } })",
        R"({ "spectrumAnalyzers": { "default": { "x": 0, "y": 0, "width": 836, "height": 450, "displayMode": "filledLine" } } })",
    };
}

static void BM_SpectrumAnalyzerPaint836x450 (benchmark::State& state)
{
    DisplayBenchEnvironment environment (modeThemes[state.range (0)]);
    auto unit = busyAnalyser();
    GUIComponents::SpectrumAnalyzerComponent analyser;
    analyser.setAnalyser (unit.get());
    analyser.initialise();
    juce::Image image (juce::Image::ARGB, 836, 450, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        analyser.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (400, 300));
    }
    state.SetLabel (juce::StringArray { "Filled", "Line", "Bars", "FilledLine" }[(int) state.range (0)].toStdString());
}
BENCHMARK (BM_SpectrumAnalyzerPaint836x450)->DenseRange (0, 3)->Unit (benchmark::kMicrosecond);

static void BM_BackgroundTextLayerAndBlit (benchmark::State& state)
{
    DisplayBenchEnvironment environment (Theme::ThemeSource::getEmbeddedThemeText());
    GUIComponents::VyrBackgroundComponent background;
    background.initialise();
    background.applyTheme();
    background.setSize (836, 450);
    juce::Image image (juce::Image::ARGB, 836, 450, true, juce::SoftwareImageType());
    const bool rebuildEachTime = state.range (0) == 1;
    for (auto _ : state)
    {
        if (rebuildEachTime)
            background.applyTheme(); // invalidates the cached text layer
        juce::Graphics g (image);
        background.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (40, 100));
    }
    state.SetLabel (rebuildEachTime ? "text layer rendered at 4x" : "cached layer blitted");
}
BENCHMARK (BM_BackgroundTextLayerAndBlit)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
