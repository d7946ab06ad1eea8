#pragma once

// The one way XML text from outside the plug-in (a preset file, a pasted preset, settings.xml,
// the custom state inside a host's state blob) reaches JUCE's parser. The text is screened
// first: only well-formed XML of the kind this plug-in writes passes, so that none of the
// faults of JUCE 7's XML code listed in UntrustedXml.cpp can be reached from outside.

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

class UntrustedXml
{
public:
    /** True when the text is well-formed XML within what JUCE's parser handles: valid UTF-8;
        before the root element only white space, comments and processing instructions, after
        it only white space and comments; no document type; ASCII names that JUCE accepts;
        quoted attribute values without '<'; each attribute once; references to the five named
        entities or to characters; comments and CDATA sections inside elements; end tags that
        match; nesting within XmlNestingDepth's limit; a "base64:" attribute naming a property
        with an XML name and holding a decimal size no larger than its data decodes to. */
    static bool passesScreen (const juce::String& xmlText);

    /** The document element, or null when the text fails the screen or does not parse. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& xmlText);

    /** The tree of a parsed document. A tree holds no text, so the element's text (and CDATA)
        children are removed first, at every level. */
    static juce::ValueTree toTree (juce::XmlElement& element);

    /** parse, then toTree; an invalid tree when the text is refused or does not parse. */
    static juce::ValueTree parseTree (const juce::String& xmlText);
};
