#pragma once

// JUCE's XML parser, ValueTree::fromXml and every tree walk recurse once per nested element,
// so a damaged or crafted file of a few hundred kilobytes of nested tags overflows the stack.
// Text from outside (a host's state blob, a preset file, a paste, settings.xml) is measured
// with this screen before it reaches the parser.

#include <juce_core/juce_core.h>

namespace XmlNestingDepth
{
    /** Far deeper than anything this plug-in writes, far shallower than a stack can take. */
    constexpr int safeLimit = 128;

    /** True when no element in the text sits more than maxDepth elements deep. Counts start
        tags that are not self-closing against end tags; skips quoted attribute values,
        comments, CDATA sections, declarations and processing instructions. */
    bool isWithin (const juce::String& xmlText, int maxDepth = safeLimit);
}
