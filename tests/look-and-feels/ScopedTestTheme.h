#pragma once

// Loads a theme into the process-wide theme manager for one test and puts the built-in
// defaults back afterwards, so the looks can be checked against what a theme says.

#include "theme/ParsedTheme.h"
#include "theme/ThemeManager.h"

#include <gtest/gtest.h>

struct ScopedTestTheme
{
    explicit ScopedTestTheme (const juce::String& themeText)
    {
        EXPECT_TRUE (Theme::ThemeManager::getInstance().loadThemeFromString (themeText)) << themeText;
    }

    ~ScopedTestTheme()
    {
        Theme::ThemeManager::getInstance().commit (Theme::ParsedTheme());
    }
};
