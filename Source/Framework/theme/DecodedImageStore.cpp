/*
 * Implements the process-wide image store. decode looks up the bytes' address under the lock,
 * decodes outside it, then looks up again before storing. Every lookup first drops the images no
 * one else holds.
 */
#include "DecodedImageStore.h"

#include <algorithm>

namespace Theme
{
    JUCE_IMPLEMENT_SINGLETON (DecodedImageStore)

    DecodedImageStore::~DecodedImageStore()
    {
        // Clears the singleton pointer so that a later getInstance makes a fresh store instead of
        // reaching a deleted one.
        clearSingletonInstance();
    }

    juce::Image DecodedImageStore::decode (const void* data, int size)
    {
        return decode (data, size, [] (const void* bytes, size_t numBytes)
                       { return juce::ImageFileFormat::loadFrom (bytes, numBytes); });
    }

    juce::Image DecodedImageStore::findLocked (const void* data)
    {
        // Images only this store still holds go; the others are in use somewhere.
        entries.erase (std::remove_if (entries.begin(), entries.end(),
                                       [] (const Entry& e) { return e.image.getReferenceCount() <= 1; }),
                       entries.end());
        // The search is linear by address, so identical bytes at another address form a separate
        // entry.
        for (const auto& entry : entries)
            if (entry.data == data)
                return entry.image;
        return {};
    }

    juce::Image DecodedImageStore::decode (const void* data, int size, const Decoder& decoder)
    {
        // A null pointer or a size of zero or less returns a null image without taking the lock.
        if (data == nullptr || size <= 0)
            return {};

        {
            const std::lock_guard<std::mutex> guard (lock);
            if (auto stored = findLocked (data); stored.isValid())
                return stored;
        }

        auto image = decoder (data, (size_t) size);
        if (! image.isValid())
            return {};

        const std::lock_guard<std::mutex> guard (lock);
        if (auto stored = findLocked (data); stored.isValid())
            return stored; // another thread decoded the same bytes meanwhile
        entries.push_back ({ data, image });
        return image;
    }
}
