/*
 * Finds named embedded resources and turns their bytes into an image, a typeface or text. Images
 * go through the shared DecodedImageStore. Typefaces are made only on the message thread, or when
 * no message manager exists, and only after a throwaway FreeType library accepts the bytes. Text
 * comes either byte by byte or as checked UTF-8.
 */
#include "EmbeddedResource.h"

#include "DecodedImageStore.h"

#include <ft2build.h>
#include FT_FREETYPE_H


namespace Theme
{
    EmbeddedResource EmbeddedResource::find (const juce::String& name)
    {
        EmbeddedResource resource;
        if (name.isEmpty())
            return resource;
        resource.data = EmbeddedResources::getNamedResource (name.toRawUTF8(), resource.size);
        // A missing resource gets size 0, so its size never holds whatever the lookup left in it.
        if (resource.data == nullptr)
            resource.size = 0;
        return resource;
    }

    juce::Image EmbeddedResource::decodeImage() const
    {
        if (! exists())
            return {};
        return DecodedImageStore::getInstance()->decode (data, size);
    }

    namespace
    {
        /** JUCE 7 dereferences a null face when FreeType refuses the bytes, so they are tried here first. */
        bool freeTypeAcceptsFontData (const char* data, int size)
        {
            // Each check creates and frees its own FreeType library, so it shares no state with
            // JUCE's.
            FT_Library library = nullptr;
            if (FT_Init_FreeType (&library) != 0)
                return false;
            FT_Face face = nullptr;
            const bool accepted = FT_New_Memory_Face (library, reinterpret_cast<const FT_Byte*> (data), (FT_Long) size, 0, &face) == 0;
            if (face != nullptr)
                FT_Done_Face (face);
            FT_Done_FreeType (library);
            return accepted;
        }
    }

    bool EmbeddedResource::isTypefaceThread()
    {
        const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        // When no message manager exists, for example before one is made, the calling thread
        // counts as the typeface thread.
        return messageManager == nullptr || messageManager->isThisTheMessageThread();
    }

    juce::Typeface::Ptr EmbeddedResource::createTypeface() const
    {
        // JUCE makes system typefaces on the message thread through the same FreeType library,
        // without a lock: a face made on any other thread at the same time corrupts the heap.
        if (! isTypefaceThread())
        {
            jassertfalse;
            return {};
        }
        if (! exists() || ! freeTypeAcceptsFontData (data, size))
            return {};
        return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    }

    juce::String EmbeddedResource::asByteText() const
    {
        if (! exists())
            return {};
        juce::String text;
        text.preallocateBytes ((size_t) size + 1);
        // Each byte becomes one character of code 0 to 255 through unsigned char, and copying
        // stops at the first zero byte: bytes 65, 0, 66 give "A".
        for (int i = 0; i < size && data[i] != 0; ++i)
            text += (juce::juce_wchar) (unsigned char) data[i];
        return text;
    }

    bool EmbeddedResource::isUTF8Text() const
    {
        return exists() && juce::CharPointer_UTF8::isValidString (data, size);
    }

    juce::String EmbeddedResource::asUTF8Text() const
    {
        if (! isUTF8Text())
            return {};
        return juce::String::fromUTF8 (data, size);
    }
}
