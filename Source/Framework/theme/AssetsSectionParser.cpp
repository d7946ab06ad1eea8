/*
 * Turns a theme's "assets" object into registry entries. Each named image is first read into an
 * ImageLoadTask without decoding anything. The tasks are then decoded either on the calling
 * thread, when there is one task, or shared across a few threads that each pull the next unclaimed
 * index from an atomic counter. Each task kind has its own loader: plain images are checked for
 * SVG before bitmap decoding, filmstrips keep their frame layout, and variant sets decode only
 * their smallest scale and keep the rest as resource names. Fonts are only checked for existence
 * and queued by resource name; the registry is written from several threads at once.
 */
#include "AssetsSectionParser.h"

#include "EmbeddedResource.h"
#include "ThemeValueParsers.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <system_error>
#include <thread>

namespace Theme::Parsers
{
    namespace
    {
        /** Display scale from a variant key such as "2x" or "1.5": its leading decimal number.
            None for "nan" or "inf", which would break the ordering of the variants by scale. */
        std::optional<float> readScale (const juce::String& key)
        {
            // getDoubleValue reads the leading number and stops at the first character that cannot
            // continue it, so "2x" gives 2 and "1.5" gives 1.5; a key with no leading number reads
            // as 0.
            const auto scale = key.trimStart().getDoubleValue();
            if (! std::isfinite (scale))
                return std::nullopt;
            return toFloat (scale);
        }

        /** A filmstrip's frame count and direction; absent keys give 0 frames, left to right. */
        void readFilmstripLayout (const juce::DynamicObject& object, ImageLoadTask& task)
        {
            task.frames = toInt (object.getProperty ("frames"));
            task.vertical = toBool (object.getProperty ("vertical"));
        }

        ImageLoadTask readVariantTask (const juce::String& name, const juce::DynamicObject& object, bool isFilmstrip)
        {
            ImageLoadTask task;
            task.name = name;
            // The caller has already checked that "variants" is an object, so the object pointer
            // is not null here. Keys that read as no finite number are dropped, and two keys with
            // the same scale, such as "2x" and "2", keep whichever comes later in the object.
            for (const auto& variant : object.getProperty ("variants").getDynamicObject()->getProperties())
                if (const auto scale = readScale (variant.name.toString()))
                    task.variants[*scale] = variant.value.toString();

            task.kind = isFilmstrip ? ImageLoadTask::filmstripVariantSet : ImageLoadTask::variantSet;
            if (isFilmstrip)
                readFilmstripLayout (object, task);
            return task;
        }

        std::optional<ImageLoadTask> readImageTask (const juce::String& name, const juce::var& value)
        {
            // A bare string is the resource name of a plain image: the kind stays image and
            // nothing else is read.
            if (value.isString())
            {
                ImageLoadTask task;
                task.name = name;
                task.source = value.toString();
                return task;
            }

            auto* object = value.getDynamicObject();
            // Anything that is neither a string nor an object, arrays included, names no image and
            // is skipped.
            if (object == nullptr || value.isArray())
                return std::nullopt;

            const auto type = object->getProperty ("type").toString();
            const bool isFilmstrip = type == "filmstrip";

            // Once "variants" is present it decides the task: a value that is not an object
            // rejects the whole entry rather than falling back to "source".
            if (object->hasProperty ("variants"))
            {
                if (object->getProperty ("variants").getDynamicObject() == nullptr)
                    return std::nullopt;
                return readVariantTask (name, *object, isFilmstrip);
            }

            ImageLoadTask task;
            task.name = name;
            task.source = object->getProperty ("source").toString();
            if (isFilmstrip)
            {
                // A filmstrip that does not say otherwise runs left to right.
                task.kind = ImageLoadTask::filmstrip;
                readFilmstripLayout (*object, task);
            }
            return task;
        }

        /** The smallest-scale variant decoded now; every larger one left for first use. */
        void splitVariants (const ImageLoadTask& task,
                            std::map<float, juce::Image>& decoded,
                            std::map<float, juce::String>& pending)
        {
            // Callers return early on an empty map, so begin() is a real entry, and since the map
            // is ordered by scale it is the smallest. For {1: a, 2: b, 3: c}, a is decoded now and
            // 2 → b, 3 → c stay pending. If a fails to decode, the asset keeps pending variants
            // only.
            auto smallest = task.variants.begin();
            auto image = EmbeddedResource::find (smallest->second).decodeImage();
            if (image.isValid())
                decoded[smallest->first] = image;
            for (auto it = std::next (smallest); it != task.variants.end(); ++it)
                pending[it->first] = it->second;
        }
    } // namespace

    void parseAssets (const juce::var& section, AssetRegistry& registry, const ThemeLoadBudget& budget)
    {
        auto* object = section.getDynamicObject();
        if (object == nullptr || section.isArray())
            return;
        // parseImages returns only after every image thread has joined, so fonts are read after
        // all images are done.
        if (object->hasProperty ("images"))
            parseImages (object->getProperty ("images"), registry, budget);
        if (object->hasProperty ("fonts"))
            parseFonts (object->getProperty ("fonts"), registry);
    }

    void parseAssets (const juce::var& section, AssetRegistry& registry)
    {
        const ThemeLoadBudget budget;
        parseAssets (section, registry, budget);
    }

    std::vector<ImageLoadTask> readImageLoadTasks (const juce::var& images)
    {
        std::vector<ImageLoadTask> tasks;
        auto* object = images.getDynamicObject();
        if (object == nullptr || images.isArray())
            return tasks;
        // Entries that readImageTask cannot read are dropped; the rest keep their document order.
        for (const auto& property : object->getProperties())
            if (auto task = readImageTask (property.name.toString(), property.value))
                tasks.push_back (std::move (*task));
        return tasks;
    }

    void parseImages (const juce::var& images, AssetRegistry& registry, const ThemeLoadBudget& budget)
    {
        const auto tasks = readImageLoadTasks (images);
        // A lone image is decoded on the calling thread without starting a thread, and the budget
        // is not consulted for it; zero tasks do nothing.
        if (tasks.size() == 1)
            runImageLoadTask (tasks.front(), registry);
        else if (tasks.size() > 1)
            loadImagesParallel (tasks, registry, budget);
    }

    void parseFonts (const juce::var& fonts, AssetRegistry& registry)
    {
        auto* object = fonts.getDynamicObject();
        if (object == nullptr || fonts.isArray())
            return;
        // Only the font's bytes are looked at here; its typeface is made when the theme is
        // committed, on the message thread.
        for (const auto& property : object->getProperties())
            if (EmbeddedResource::find (property.value.toString()).exists())
                registry.registerFontResource (property.name.toString(), property.value.toString());
    }

    void loadImagesParallel (const std::vector<ImageLoadTask>& tasks, AssetRegistry& registry, const ThemeLoadBudget& budget)
    {
        // Every thread takes the next task not yet taken until none is left. A task that
        // throws registers nothing and does not fail the theme (nor end a thread).
        std::atomic<size_t> next { 0 };
        const auto work = [&]
        {
            // Indices come from next++, so each task is handed out once even with all threads
            // pulling at the same time. A thread stops at its first index past the end. The budget
            // is checked before each new task, so a cancellation lets tasks already in progress
            // finish.
            for (auto i = next++; i < tasks.size() && ! budget.isCancelled(); i = next++)
            {
                try
                {
                    // The catch also matters because an exception leaving a std::thread's function
                    // would terminate the process.
                    runImageLoadTask (tasks[i], registry);
                }
                catch (...)
                {
                }
            }
        };

        // The calling thread counts as one of maxImageLoadThreads, hence the minus one: 10 tasks
        // start 3 helpers, 2 tasks start 1.
        const auto helpers = std::min<size_t> (tasks.size(), maxImageLoadThreads) - 1;
        std::vector<std::thread> threads;
        threads.reserve (helpers);
        for (size_t i = 0; i < helpers; ++i)
        {
            try
            {
                // std::thread reports a failure to start a thread with std::system_error.
                threads.emplace_back (work);
            }
            catch (const std::system_error&)
            {
                break; // no thread to be had: the ones started and this one do it all
            }
        }

        // The calling thread works too, then waits for every helper, so no thread outlives the
        // tasks, registry or budget that the lambda holds by reference.
        work();
        for (auto& thread : threads)
            thread.join();
    }

    void loadImagesParallel (const std::vector<ImageLoadTask>& tasks, AssetRegistry& registry)
    {
        const ThemeLoadBudget budget;
        loadImagesParallel (tasks, registry, budget);
    }

    void runImageLoadTask (const ImageLoadTask& task, AssetRegistry& registry)
    {
        // Kinds not listed, image included, go to the plain loader.
        switch (task.kind)
        {
            case ImageLoadTask::filmstrip:           loadFilmstripAsset (task, registry); break;
            case ImageLoadTask::variantSet:          loadVariantImageAsset (task, registry); break;
            case ImageLoadTask::filmstripVariantSet: loadVariantFilmstripAsset (task, registry); break;
            default:                                 loadImageAsset (task, registry); break;
        }
    }

    void loadImageAsset (const ImageLoadTask& task, AssetRegistry& registry)
    {
        const auto resource = EmbeddedResource::find (task.source);
        if (! resource.exists())
            return;

        // The content decides the kind, whatever "type" the theme wrote. Binary data (not UTF-8)
        // is no XML and goes straight to the image decoders. The drawing itself is made on the
        // message thread when the theme is committed.
        if (auto xml = resource.isUTF8Text() ? juce::parseXML (resource.asUTF8Text()) : nullptr)
        {
            if (xml->hasTagNameIgnoringNamespace ("svg"))
            {
                registry.registerSvg (task.name, std::move (xml));
                return;
            }
        }

        // XML whose root is not svg, and text that is not XML, still get a chance as a bitmap.
        auto image = resource.decodeImage();
        if (image.isValid())
            registry.registerImage (task.name, image);
    }

    void loadFilmstripAsset (const ImageLoadTask& task, AssetRegistry& registry)
    {
        // Unlike a plain image, a filmstrip is never checked for SVG, and its frame count and
        // direction are passed on as read, unchecked here.
        auto image = EmbeddedResource::find (task.source).decodeImage();
        if (image.isValid())
            registry.registerFilmstrip (task.name, image, task.frames, task.vertical);
    }

    void loadVariantImageAsset (const ImageLoadTask& task, AssetRegistry& registry)
    {
        if (task.variants.empty())
            return;
        std::map<float, juce::Image> decoded;
        std::map<float, juce::String> pending;
        splitVariants (task, decoded, pending);
        // When the smallest scale fails to decode and there are no larger ones, nothing is
        // registered under the name.
        if (! decoded.empty() || ! pending.empty())
            registry.registerVariants (task.name, std::move (decoded), std::move (pending));
    }

    void loadVariantFilmstripAsset (const ImageLoadTask& task, AssetRegistry& registry)
    {
        if (task.variants.empty())
            return;
        std::map<float, juce::Image> decoded;
        std::map<float, juce::String> pending;
        splitVariants (task, decoded, pending);
        if (! decoded.empty() || ! pending.empty())
            registry.registerFilmstripVariants (task.name, std::move (decoded), std::move (pending),
                                                task.frames, task.vertical);
    }
}
