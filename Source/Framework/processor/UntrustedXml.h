#pragma once

// The one way XML text from outside the plug-in (a preset file, a pasted preset, settings.xml)
// reaches JUCE's parser. The parser expands the entities a document type declaration defines,
// recursively and without a limit: an entity that names itself overflows the stack and a few
// nested entities expand to gigabytes, and the processor reads Default.preset and settings.xml
// while a host merely scans the plug-in. Nothing this plug-in writes declares a document type,
// so any text that does is refused, as is text nested deeper than the parser's stack takes.

#include <juce_core/juce_core.h>

#include <memory>

class UntrustedXml
{
public:
    /** True when the text holds a document type declaration anywhere ("<!DOCTYPE", in any case). */
    static bool declaresDocumentType (const juce::String& xmlText);

    /** The document element, or null when the text declares a document type, is nested past
        the safe depth or does not parse. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& xmlText);
};
