#pragma once

#include "ColourValue.h"
#include "FontSpec.h"

#include <optional>

namespace Theme
{
    /** The theme's "globalSettings" section: fonts and colours of the global settings window.
        Has no built-in values; the window supplies its own fallbacks. */
    struct GlobalSettingsTheme
    {
        std::optional<FontSpec> fontH1, fontH2, fontBody, fontControl, fontCaption;

        std::optional<ColourValue> colorH1, colorH2, colorBody, colorControl, colorCaption;
        std::optional<ColourValue> windowBackground, sidebarBackground;
        std::optional<ColourValue> tabActiveBackground, tabInactiveBackground, tabActiveText, tabInactiveText;
        std::optional<ColourValue> controlBackground, controlBorder, controlHighlight, linkColor;
    };
}
