#include "DecodedImageStore.h"

#include <algorithm>

namespace Theme
{
    JUCE_IMPLEMENT_SINGLETON (DecodedImageStore)

    DecodedImageStore::~DecodedImageStore()
    {
        clearSingletonInstance();
    }

    juce::Image DecodedImageStore::decode (const void* data, int size)
    {
        if (data == nullptr || size <= 0)
            return {};

        const std::lock_guard<std::mutex> guard (lock);
        // Images only this store still holds go; the others are in use somewhere.
        entries.erase (std::remove_if (entries.begin(), entries.end(),
                                       [] (const Entry& e) { return e.image.getReferenceCount() <= 1; }),
                       entries.end());
        for (const auto& entry : entries)
            if (entry.data == data)
                return entry.image;

        auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        if (image.isValid())
            entries.push_back ({ data, image });
        return image;
    }
}
