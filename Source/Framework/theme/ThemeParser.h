#pragma once

// The theme document: JSON with comments, optionally extended by the files named in its
// "include" key, read section by section into a ThemeSections bundle. A parse succeeds or
// fails as a whole; the section readers themselves never fail.

#include "ThemeLoadBudget.h"
#include "ThemeSections.h"

#include <juce_core/juce_core.h>

namespace Theme::Parsers
{
    /** The text without line comments (their line break kept) and block comments.
        Only double-quoted strings protect comment markers. */
    juce::String stripComments (const juce::String& text);

    /** Reads the document text into the sections. Includes are followed only when baseDirectory
        is an existing folder. False, with the sections untouched, when the text is not a JSON
        object (or nests too deep to parse safely), or when the document with its includes is
        over the budget's bounds; the sections may be partly written when the budget's owner
        cancels the load. */
    bool parseTheme (const juce::File& baseDirectory, const juce::String& text, ThemeSections& sections, ThemeLoadBudget& budget);
    bool parseTheme (const juce::File& baseDirectory, const juce::String& text, ThemeSections& sections);

    /** Reads a theme file: baseDirectory receives its folder. False, with the sections
        untouched, when the file is not a readable regular file of sensible size or does not
        parse (as parseTheme). */
    bool parseThemeFile (juce::File& baseDirectory, const juce::File& themeFile, ThemeSections& sections, ThemeLoadBudget& budget);
    bool parseThemeFile (juce::File& baseDirectory, const juce::File& themeFile, ThemeSections& sections);

    /** Merges the files named by the root's "include" (a text or an array of texts, relative to
        baseDirectory) into the root, the root winning, then removes "include". A file that is
        missing or no JSON object is skipped; false when the includes are over the budget's
        bounds (too many, too many bytes, an object with too many keys). */
    bool mergeIncludes (const juce::File& baseDirectory, juce::DynamicObject& root, ThemeLoadBudget& budget);
    bool mergeIncludes (const juce::File& baseDirectory, juce::DynamicObject& root);

    /** Adds what the target lacks from the source, recursing where both hold objects; the
        target keeps every value it has. False when an object would grow past
        ThemeLoadBudget::maxEntriesPerObject keys (the target is then partly merged). */
    bool deepMerge (juce::DynamicObject& target, const juce::DynamicObject& source);
}
