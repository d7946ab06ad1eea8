#pragma once

// Every output of one theme parse, bundled so that the parser's signature stays the same as
// sections are added. A default-constructed bundle holds the built-in defaults: the theme
// manager parses into a fresh bundle and keeps it only when the parse returns true.

#include "GlobalSettingsTheme.h"
#include "PanelDefinition.h"
#include "ThemeGlobal.h"
#include "TopBarTheme.h"

namespace Theme
{
    struct ThemeSections
    {
        ThemeGlobal global;
        TopBarTheme topBar;
        GlobalSettingsTheme globalSettings;
        PanelDefinitions panels;
    };
}
