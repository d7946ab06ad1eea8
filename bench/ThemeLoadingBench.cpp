// Loading the embedded theme as an editor opening does (parse, decode every asset: its SVG
// drawables and its three embedded monospaced faces), with and without the commit into the
// theme manager, and the warm look-ups every paint makes: theme fonts, the UI font and a
// palette colour reference.

#include "theme/EmbeddedResource.h"
#include "theme/ThemeAccessors.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeSource.h"

#include <benchmark/benchmark.h>

namespace
{
    void readEmbeddedTheme (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        const auto text = Theme::ThemeSource::getEmbeddedThemeText();
        for (auto _ : state)
        {
            auto theme = Theme::ParsedTheme::fromText (text);
            if (theme == nullptr)
                state.SkipWithError ("the embedded theme does not parse");
            benchmark::DoNotOptimize (theme.get());
        }
    }
    BENCHMARK (readEmbeddedTheme)->Unit (benchmark::kMillisecond)->UseRealTime();

    void loadAndCommitEmbeddedTheme (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        for (auto _ : state)
            if (! Theme::initializeThemeSystem())
                state.SkipWithError ("the embedded theme does not load");
    }
    BENCHMARK (loadAndCommitEmbeddedTheme)->Unit (benchmark::kMillisecond)->UseRealTime();

    template <typename Lookup>
    void warmLookup (benchmark::State& state, Lookup lookup)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        Theme::initializeThemeSystem();
        benchmark::DoNotOptimize (lookup());
        for (auto _ : state)
            benchmark::DoNotOptimize (lookup());
    }

    void warmGetFontInter (benchmark::State& state)
    {
        const std::optional<Theme::FontSpec> spec (Theme::FontSpec ("Inter", 13.0f, 0));
        warmLookup (state, [&] { return Theme::ThemeManager::getInstance().getFont (spec); });
    }
    BENCHMARK (warmGetFontInter);

    void warmGetFontThemeTypeface (benchmark::State& state)
    {
        const std::optional<Theme::FontSpec> spec (Theme::FontSpec ("ProtoNerdFont_Regular", 13.0f, 0));
        warmLookup (state, [&] { return Theme::ThemeManager::getInstance().getFont (spec); });
    }
    BENCHMARK (warmGetFontThemeTypeface);

    /** What every getFont call with an embedded family would cost without the shared faces. */
    void typefaceFromInterResource (benchmark::State& state)
    {
        const auto resource = Theme::EmbeddedResource::find ("Inter_18ptRegular_ttf");
        for (auto _ : state)
            benchmark::DoNotOptimize (resource.createTypeface());
    }
    BENCHMARK (typefaceFromInterResource);

    void warmGetUIFont (benchmark::State& state)
    {
        warmLookup (state, [] { return getUIFont (12.0f, true); });
    }
    BENCHMARK (warmGetUIFont);

    void warmResolvePaletteReference (benchmark::State& state)
    {
        const std::optional<Theme::ColourValue> colour (Theme::ColourValue::reference ("accentPrimary", 0.5f));
        warmLookup (state, [&] { return Theme::ThemeManager::getInstance().resolveColour (colour, juce::Colours::red); });
    }
    BENCHMARK (warmResolvePaletteReference);
}
