#pragma once

// Getting theme text safely. A theme (and every file it includes) may come from a folder the
// user picked or a shared download, so a name could point at a device, a FIFO or a huge file,
// and a document could nest deep enough to overflow JUCE's recursive JSON parser.

#include <juce_core/juce_core.h>

namespace Theme::ThemeText
{
    /** Far larger than any theme, small enough to read on the loading task at once. */
    constexpr juce::int64 maxFileBytes = 4 * 1024 * 1024;

    /** Far deeper than any theme nests, far shallower than a stack can take. */
    constexpr int maxNestingDepth = 256;

    /** Reads a regular file of at most maxFileBytes as text (UTF-8, or UTF-16 with a byte
        order mark). Anything else (missing, a folder, a device, a FIFO, too large,
        unreadable) gives false without blocking. */
    bool loadRegularFile (const juce::File& file, juce::String& text);

    /** True when the text is safe to hand to juce::JSON::parse: no array or object sits more
        than maxDepth levels deep (brackets inside single- or double-quoted strings do not
        count), every "-" outside a string starts a number (JUCE's parser reads "-x" as a
        number made of the character's code), no property name is empty (on which the
        parser asserts before it fails), no number overflows the parser's integer reading
        (a literal beyond the signed 64-bit range, an exponent beyond int; undefined
        behaviour), and no surrogate code point is in the text or in a \u escape (JUCE decodes
        each escape on its own, so even a pair of them becomes two lone surrogates). */
    bool passesJsonScreen (const juce::String& jsonText, int maxDepth = maxNestingDepth);

    /** juce::JSON::parse of the text, or a void value when it fails the screen. */
    juce::var parseJson (const juce::String& jsonText);
}
