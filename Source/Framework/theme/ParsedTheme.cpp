/*
 * Builds ParsedTheme records from a file or a string by handing a fresh, empty section set to the
 * theme parsers, and returns null whenever they report failure. The overloads without a budget
 * create a default ThemeLoadBudget for that one call, so each such load is bounded on its own.
 */
#include "ParsedTheme.h"

#include "ThemeParser.h"

namespace Theme
{
    std::unique_ptr<ParsedTheme> ParsedTheme::fromFile (const juce::File& themeFile, ThemeLoadBudget& budget)
    {
        auto theme = std::make_unique<ParsedTheme>();
        juce::File baseDirectory;
        if (! Parsers::parseThemeFile (baseDirectory, themeFile, theme->sections, budget))
            return nullptr;
        // Set only after a successful parse. A theme read from text leaves it empty.
        theme->sourceFile = themeFile.getFullPathName();
        return theme;
    }

    std::unique_ptr<ParsedTheme> ParsedTheme::fromFile (const juce::File& themeFile)
    {
        ThemeLoadBudget budget;
        return fromFile (themeFile, budget);
    }

    std::unique_ptr<ParsedTheme> ParsedTheme::fromText (const juce::String& themeText, ThemeLoadBudget& budget)
    {
        auto theme = std::make_unique<ParsedTheme>();
        if (! Parsers::parseTheme (juce::File(), themeText, theme->sections, budget))
            return nullptr;
        return theme;
    }

    std::unique_ptr<ParsedTheme> ParsedTheme::fromText (const juce::String& themeText)
    {
        ThemeLoadBudget budget;
        return fromText (themeText, budget);
    }
}
