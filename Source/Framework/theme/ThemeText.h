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

    /** True when the text is safe to hand to juce::JSON::parse, which mishandles:
        - arrays and objects nested past its stack (maxDepth; brackets inside single- or
          double-quoted strings do not count): "[[[[...";
        - a "-" outside a string that starts no number, read as a number made of the next
          character's code: {"a": -x};
        - an empty property name, on which it asserts before it fails: {"": 1};
        - an integer part beyond the signed 64-bit range, also of a fraction, or an exponent
          beyond int, which overflow its reading (undefined behaviour; decided by value):
          {"a": 9999999999999999999}, {"a": 1e2147483648};
        - a surrogate code point, raw or as a \u escape: it decodes each escape on its own,
          so even a pair of them becomes two lone surrogates: {"a": "\uD800"}. */
    bool passesJsonScreen (const juce::String& jsonText, int maxDepth = maxNestingDepth);

    /** juce::JSON::parse of the text, or a void value when it fails the screen. */
    juce::var parseJson (const juce::String& jsonText);
}
