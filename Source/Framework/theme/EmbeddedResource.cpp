#include "EmbeddedResource.h"

#include <mutex>

namespace Theme
{
EmbeddedResource EmbeddedResource::find (const juce::String& name)
{
    EmbeddedResource resource;
    if (name.isEmpty())
        return resource;
    resource.data = EmbeddedResources::getNamedResource (name.toRawUTF8(), resource.size);
    if (resource.data == nullptr)
        resource.size = 0;
    return resource;
}

juce::Image EmbeddedResource::decodeImage() const
{
    if (! exists())
        return {};
    return juce::ImageCache::getFromMemory (data, size);
}

juce::Typeface::Ptr EmbeddedResource::createTypeface() const
{
    if (! exists())
        return {};
    static std::mutex creationMutex;
    const std::lock_guard<std::mutex> lock (creationMutex);
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

juce::String EmbeddedResource::asByteText() const
{
    if (! exists())
        return {};
    juce::String text;
    text.preallocateBytes ((size_t) size + 1);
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
} // namespace Theme
