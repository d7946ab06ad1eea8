#pragma once

#include "ThemeLoadBudget.h"
#include "ThemeSections.h"

#include <memory>

namespace Theme
{
    /** A theme document read into fresh records, not yet committed. Reading (and decoding the
        assets) may run on any thread; the theme manager commits the result on the message
        thread, so no reader of the committed theme ever sees it half-replaced. */
    struct ParsedTheme
    {
        /** Null when the path is empty, not a regular file, the text does not parse, or the
            theme with its includes is over the budget's bounds (or the load was cancelled). */
        static std::unique_ptr<ParsedTheme> fromFile (const juce::File& themeFile, ThemeLoadBudget& budget);
        static std::unique_ptr<ParsedTheme> fromFile (const juce::File& themeFile);

        /** Null when the text does not parse or is over the bounds; "include" is not followed. */
        static std::unique_ptr<ParsedTheme> fromText (const juce::String& themeText, ThemeLoadBudget& budget);
        static std::unique_ptr<ParsedTheme> fromText (const juce::String& themeText);

        ThemeSections sections;

        /** Full path of the file it was read from; empty for a theme read from text. */
        juce::String sourceFile;
    };
}
