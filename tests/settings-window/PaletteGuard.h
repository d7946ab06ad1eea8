#pragma once

// Keeps the process-wide theme palette as it was: the colour palette tab writes its colours
// into the theme, which would otherwise leak into the next test of the same process.

#include "theme/ThemeManager.h"

struct PaletteGuard
{
    PaletteGuard() : saved (Theme::ThemeManager::getInstance().global.palette) {}
    ~PaletteGuard() { Theme::ThemeManager::getInstance().global.palette = saved; }

    /** Sets (or, with a null colour, removes) a palette entry for this test. */
    static void set (const juce::String& name, std::optional<juce::Colour> colour)
    {
        auto& palette = Theme::ThemeManager::getInstance().global.palette;
        if (colour.has_value())
            palette[name] = *colour;
        else
            palette.erase (name);
    }

    std::map<juce::String, juce::Colour> saved;
};
