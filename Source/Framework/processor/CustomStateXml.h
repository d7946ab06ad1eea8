#pragma once

// Reads the custom-state XML text a state blob carries back into a tree. The text comes
// from a host's project file and may be damaged, so it is screened before JUCE's parser sees
// it: the parser asserts on element or attribute names it reads but does not accept, reads
// past the end of the text on a cut "&#x" reference, and expands DTD entities.

#include <juce_data_structures/juce_data_structures.h>

class CustomStateXml
{
public:
    /** The tree the text holds, or an invalid tree when it is not the plain XML this
        plug-in writes: elements, attributes, text, the XML declaration and the five named
        or numeric character references; no comments, CDATA or DTD. Text elements, which a
        tree cannot hold, are dropped. */
    static juce::ValueTree parse (const juce::String& xmlText);

    /** True when the text stays within that plain XML and every name is one JUCE accepts. */
    static bool isPlainXml (const juce::String& xmlText);
};
