#pragma once

// XML text nested deeper than any stack takes through JUCE's recursive parser: the shape of
// a damaged or crafted state blob, preset or settings file.

#include <juce_core/juce_core.h>

inline juce::String deeplyNestedXml (const juce::String& rootName, const juce::String& rootAttributes = {},
                                     int depth = 200000)
{
    juce::String text;
    text.preallocateBytes ((size_t) depth * 7 + 256);
    text << "<" << rootName << " " << rootAttributes << ">";
    for (int i = 0; i < depth; ++i)
        text << "<A>";
    for (int i = 0; i < depth; ++i)
        text << "</A>";
    text << "</" << rootName << ">";
    return text;
}
