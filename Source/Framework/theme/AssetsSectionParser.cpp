#include "AssetsSectionParser.h"

#include "EmbeddedResource.h"
#include "ThemeValueParsers.h"

#include <cmath>
#include <future>
#include <system_error>
#include <optional>

namespace Theme::Parsers
{
    namespace
    {
        /** Display scale from a variant key such as "2x" or "1.5": its leading decimal number.
            None for "nan" or "inf", which would break the ordering of the variants by scale. */
        std::optional<float> readScale (const juce::String& key)
        {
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
            if (value.isString())
            {
                ImageLoadTask task;
                task.name = name;
                task.source = value.toString();
                return task;
            }

            auto* object = value.getDynamicObject();
            if (object == nullptr || value.isArray())
                return std::nullopt;

            const auto type = object->getProperty ("type").toString();
            const bool isFilmstrip = type == "filmstrip";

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
            auto smallest = task.variants.begin();
            auto image = EmbeddedResource::find (smallest->second).decodeImage();
            if (image.isValid())
                decoded[smallest->first] = image;
            for (auto it = std::next (smallest); it != task.variants.end(); ++it)
                pending[it->first] = it->second;
        }
    } // namespace

    void parseAssets (const juce::var& section, AssetRegistry& registry)
    {
        auto* object = section.getDynamicObject();
        if (object == nullptr || section.isArray())
            return;
        if (object->hasProperty ("images"))
            parseImages (object->getProperty ("images"), registry);
        if (object->hasProperty ("fonts"))
            parseFonts (object->getProperty ("fonts"), registry);
    }

    std::vector<ImageLoadTask> readImageLoadTasks (const juce::var& images)
    {
        std::vector<ImageLoadTask> tasks;
        auto* object = images.getDynamicObject();
        if (object == nullptr || images.isArray())
            return tasks;
        for (const auto& property : object->getProperties())
            if (auto task = readImageTask (property.name.toString(), property.value))
                tasks.push_back (std::move (*task));
        return tasks;
    }

    void parseImages (const juce::var& images, AssetRegistry& registry)
    {
        const auto tasks = readImageLoadTasks (images);
        if (tasks.size() == 1)
            runImageLoadTask (tasks.front(), registry);
        else if (tasks.size() > 1)
            loadImagesParallel (tasks, registry);
    }

    void parseFonts (const juce::var& fonts, AssetRegistry& registry)
    {
        auto* object = fonts.getDynamicObject();
        if (object == nullptr || fonts.isArray())
            return;
        for (const auto& property : object->getProperties())
            if (auto typeface = EmbeddedResource::find (property.value.toString()).createTypeface())
                registry.registerTypeface (property.name.toString(), typeface);
    }

    void loadImagesParallel (const std::vector<ImageLoadTask>& tasks, AssetRegistry& registry)
    {
        std::vector<std::future<void>> running;
        running.reserve (tasks.size());
        for (const auto& task : tasks)
        {
            try
            {
                running.push_back (std::async (std::launch::async, [&task, &registry] { runImageLoadTask (task, registry); }));
            }
            catch (const std::system_error&)
            {
                // No thread to be had: this image loads here instead, the others as started.
                runImageLoadTask (task, registry);
            }
        }

        // Waited for, not read: a task that fails registers nothing and does not fail the theme.
        for (auto& future : running)
            future.wait();
    }

    void runImageLoadTask (const ImageLoadTask& task, AssetRegistry& registry)
    {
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

        auto image = resource.decodeImage();
        if (image.isValid())
            registry.registerImage (task.name, image);
    }

    void loadFilmstripAsset (const ImageLoadTask& task, AssetRegistry& registry)
    {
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
