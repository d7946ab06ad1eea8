#include "ParsedTheme.h"

#include "ThemeParser.h"

namespace Theme
{
    std::unique_ptr<ParsedTheme> ParsedTheme::fromFile (const juce::File& themeFile)
    {
        auto theme = std::make_unique<ParsedTheme>();
        juce::File baseDirectory;
        if (! Parsers::parseThemeFile (baseDirectory, themeFile, theme->sections))
            return nullptr;
        theme->sourceFile = themeFile.getFullPathName();
        return theme;
    }

    std::unique_ptr<ParsedTheme> ParsedTheme::fromText (const juce::String& themeText)
    {
        auto theme = std::make_unique<ParsedTheme>();
        if (! Parsers::parseTheme (juce::File(), themeText, theme->sections))
            return nullptr;
        return theme;
    }
}
