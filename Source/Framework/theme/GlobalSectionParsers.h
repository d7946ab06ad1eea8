#pragma once

#include "GlobalSettingsTheme.h"
#include "ThemeGlobal.h"
#include "TopBarTheme.h"

#include <juce_core/juce_core.h>

namespace Theme::Parsers
{
    /** Readers of the "global", "topBar" and "globalSettings" sections. Each reads only when
        the section is a JSON object, and sets only the fields whose keys are present. */
    void parseGlobal (const juce::var& section, ThemeGlobal& global);
    void parseTopBar (const juce::var& section, TopBarTheme& topBar);
    void parseGlobalSettings (const juce::var& section, GlobalSettingsTheme& settings);

    /** The "palette" object: "#" entries are ARGB hex as written; other entries refer to
        another palette name and are resolved once, in name order, after every literal. */
    void parsePalette (const juce::var& palette, ThemeGlobal& global);
}
