#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <mutex>
#include <vector>

namespace Theme
{
    /** Images decoded from the plug-in's embedded resources, shared by every editor of the
        process: a resource is decoded once for as long as anything holds its image, and again
        after everyone let go. Any thread (the theme loader decodes on its workers).

        JUCE's image cache is not used: it keeps a release timer running while it holds images,
        and JUCE's shutdown, which a host runs on whatever thread releases the last instance,
        then deletes that timer off the message thread (a JUCE assertion, and a race with the
        timer's callback). This store has no timer; JUCE's shutdown deletes it. */
    class DecodedImageStore : private juce::DeletedAtShutdown
    {
    public:
        ~DecodedImageStore() override;

        JUCE_DECLARE_SINGLETON (DecodedImageStore, false)

        using Decoder = std::function<juce::Image (const void* data, size_t size)>;

        /** The image the bytes decode to (PNG, JPEG or GIF), keyed by their address; null when
            they do not decode. The store's lock is not held while decoding, so several threads
            decode different images at once; two decoding the same bytes at once both decode,
            and both get the image stored first. */
        juce::Image decode (const void* data, int size);

        /** The same with another decoder in place of JUCE's image formats. */
        juce::Image decode (const void* data, int size, const Decoder& decoder);

    private:
        DecodedImageStore() = default;

        /** The stored image of the bytes, after dropping images only the store still holds. */
        juce::Image findLocked (const void* data);

        struct Entry
        {
            const void* data = nullptr;
            juce::Image image;
        };

        std::mutex lock;
        std::vector<Entry> entries;
    };
}
