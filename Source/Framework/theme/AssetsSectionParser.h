#pragma once

#include "AssetRegistry.h"
#include "ThemeLoadBudget.h"

#include <map>
#include <vector>

namespace Theme::Parsers
{
    /** One image asset of the "images" object, read before anything is decoded. */
    struct ImageLoadTask
    {
        enum Kind
        {
            image = 0,
            filmstrip = 1,
            variantSet = 3,
            filmstripVariantSet = 4
        };

        juce::String name;
        juce::String source; // resource name; empty for variant sets
        int kind = image;
        int frames = 0;
        bool vertical = true;
        std::map<float, juce::String> variants; // display scale -> resource name
    };

    /** The theme's "assets" section: "images" (all decoded before "fonts" is read), then "fonts".
        The fonts' typefaces are made later, when the registry's owner calls createPendingAssets
        on the message thread. A cancelled budget leaves the images not yet decoded undone. */
    void parseAssets (const juce::var& section, AssetRegistry& registry, const ThemeLoadBudget& budget);
    void parseAssets (const juce::var& section, AssetRegistry& registry);
    void parseImages (const juce::var& images, AssetRegistry& registry, const ThemeLoadBudget& budget);
    void parseFonts (const juce::var& fonts, AssetRegistry& registry);

    /** The tasks of an "images" object, in document order. */
    std::vector<ImageLoadTask> readImageLoadTasks (const juce::var& images);

    /** Threads that decode one theme's images, the calling thread included: a theme may name
        thousands of images, and a host has a limit on its threads. */
    constexpr int maxImageLoadThreads = 4;

    /** Runs every task on at most maxImageLoadThreads threads (the calling one among them) and
        returns when all have finished; tasks not yet started are skipped once the budget is
        cancelled. */
    void loadImagesParallel (const std::vector<ImageLoadTask>& tasks, AssetRegistry& registry, const ThemeLoadBudget& budget);
    void loadImagesParallel (const std::vector<ImageLoadTask>& tasks, AssetRegistry& registry);
    void runImageLoadTask (const ImageLoadTask& task, AssetRegistry& registry);

    void loadImageAsset (const ImageLoadTask& task, AssetRegistry& registry);
    void loadFilmstripAsset (const ImageLoadTask& task, AssetRegistry& registry);
    void loadVariantImageAsset (const ImageLoadTask& task, AssetRegistry& registry);
    void loadVariantFilmstripAsset (const ImageLoadTask& task, AssetRegistry& registry);
}
