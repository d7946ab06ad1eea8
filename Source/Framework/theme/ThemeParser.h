#pragma once

// The theme document: JSON with comments, optionally extended by the files named in its
// "include" key, read section by section into a ThemeSections bundle. A parse succeeds or
// fails as a whole; the section readers themselves never fail.

#include "ThemeSections.h"

#include <juce_core/juce_core.h>

namespace Theme::Parsers
{
    /** The text without line comments (their line break kept) and block comments.
        Only double-quoted strings protect comment markers. */
    juce::String stripComments (const juce::String& text);

    /** Reads the document text into the sections. Includes are followed only when baseDirectory
        is an existing folder. False, with the sections untouched, when the text is not a JSON
        object (or nests too deep to parse safely). */
    bool parseTheme (const juce::File& baseDirectory, const juce::String& text, ThemeSections& sections);

    /** Reads a theme file: baseDirectory receives its folder. False, with the sections
        untouched, when the file is not a readable regular file of sensible size or does not
        parse. */
    bool parseThemeFile (juce::File& baseDirectory, const juce::File& themeFile, ThemeSections& sections);

    /** Merges the files named by the root's "include" (a text or an array of texts, relative to
        baseDirectory) into the root, the root winning, then removes "include". */
    void mergeIncludes (const juce::File& baseDirectory, juce::DynamicObject& root);

    /** Adds what the target lacks from the source, recursing where both hold objects; the
        target keeps every value it has. */
    void deepMerge (juce::DynamicObject& target, const juce::DynamicObject& source);
}
