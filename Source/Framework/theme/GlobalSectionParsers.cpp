/*
 * Reads the "global", "topBar" and "globalSettings" JSON sections into their theme structs. Each
 * section has a static table that pairs JSON keys with the members they fill, and the shared field
 * reader walks that table. The "global" section also carries a palette of named colours. The
 * palette is built first: literal hex entries are stored, then entries that name another palette
 * colour are resolved against the literals. The palette map is never cleared, so repeated calls
 * merge into what the target already holds.
 */
#include "GlobalSectionParsers.h"

#include "ThemeFieldTable.h"

namespace Theme::Parsers
{
    using namespace Theme::Fields;

    // Built on the first call as a function-local static, so later parses reuse one table. Each
    // key is the JSON property name read into the paired member.
    static const Table<ThemeGlobal>& globalFields()
    {
        using G = ThemeGlobal;
        // assetField entries also pass the image kind, so those keys are read as image asset
        // references rather than as plain values.
        static const Table<G> table {
            field ("fontBody", &G::fontBody),
            field ("fontHeading", &G::fontHeading),
            field ("fontMono", &G::fontMono),
            field ("systemFont", &G::systemFont),
            field ("colorPrimary", &G::colorPrimary),
            field ("colorSecondary", &G::colorSecondary),
            field ("colorAccent", &G::colorAccent),
            field ("colorBackground", &G::colorBackground),
            field ("colorForeground", &G::colorForeground),
            field ("colorText", &G::colorText),
            field ("colorTextSecondary", &G::colorTextSecondary),
            field ("canvasWidth", &G::canvasWidth),
            field ("canvasHeight", &G::canvasHeight),
            field ("canvasBackground", &G::canvasBackground),
            assetField ("canvasBackgroundImage", &G::canvasBackgroundImage, AssetRef::kindImage),
            field ("backgroundGradientTop", &G::backgroundGradientTop),
            field ("backgroundGradientBottom", &G::backgroundGradientBottom),
            assetField ("canvasDitherImage", &G::canvasDitherImage, AssetRef::kindImage),
            field ("backgroundGradientAlpha", &G::backgroundGradientAlpha),
            assetField ("productLogo", &G::productLogo, AssetRef::kindImage),
            field ("edgePadding", &G::edgePadding),
            field ("panelSpacing", &G::panelSpacing),
        };
        return table;
    }

    // The top bar's keys. Only keys present in the section are written, so a theme can override a
    // single colour and leave the rest as they were.
    static const Table<TopBarTheme>& topBarFields()
    {
        using T = TopBarTheme;
        static const Table<T> table {
            field ("height", &T::height),
            field ("paddingLeft", &T::paddingLeft),
            field ("paddingRight", &T::paddingRight),
            field ("backgroundColor", &T::backgroundColor),
            field ("buttonColor", &T::buttonColor),
            field ("buttonHoverColor", &T::buttonHoverColor),
            field ("buttonDownColor", &T::buttonDownColor),
            field ("backdropEnabled", &T::backdropEnabled),
            field ("pluginName", &T::pluginName),
            field ("pluginNameFont", &T::pluginNameFont),
            field ("pluginNameColor", &T::pluginNameColor),
            field ("pluginNameWidth", &T::pluginNameWidth),
            field ("pluginNameUppercase", &T::pluginNameUppercase),
            assetField ("cornerImage", &T::cornerImage, AssetRef::kindImage),
            field ("cornerImageWidth", &T::cornerImageWidth),
            field ("cornerImageHeight", &T::cornerImageHeight),
            assetField ("logoImage", &T::logoImage, AssetRef::kindImage),
            field ("logoImageWidth", &T::logoImageWidth),
            field ("logoImageHeight", &T::logoImageHeight),
            field ("presetFont", &T::presetFont),
            field ("presetTextColor", &T::presetTextColor),
            field ("presetBackgroundColor", &T::presetBackgroundColor),
            field ("presetBarWidth", &T::presetBarWidth),
            field ("presetBarXOffset", &T::presetBarXOffset),
            field ("undoRedoColor", &T::undoRedoColor),
            field ("undoRedoHoverColor", &T::undoRedoHoverColor),
            field ("buttonSize", &T::buttonSize),
            field ("buttonSpacing", &T::buttonSpacing),
            field ("settingsColor", &T::settingsColor),
            field ("settingsHoverColor", &T::settingsHoverColor),
            field ("dropdownTextColor", &T::dropdownTextColor),
            field ("dropdownTextColorSelected", &T::dropdownTextColorSelected),
            field ("dropdownItemHeight", &T::dropdownItemHeight),
            field ("submenuArrowStyle", &T::submenuArrowStyle),
            field ("submenuArrowStrokeWidth", &T::submenuArrowStrokeWidth),
        };
        return table;
    }

    // The settings window's keys. Every target member is a std::optional, so a key that is left
    // out stays empty rather than taking a default.
    static const Table<GlobalSettingsTheme>& globalSettingsFields()
    {
        using S = GlobalSettingsTheme;
        static const Table<S> table {
            field ("fontH1", &S::fontH1),
            field ("fontH2", &S::fontH2),
            field ("fontBody", &S::fontBody),
            field ("fontControl", &S::fontControl),
            field ("fontCaption", &S::fontCaption),
            field ("colorH1", &S::colorH1),
            field ("colorH2", &S::colorH2),
            field ("colorBody", &S::colorBody),
            field ("colorControl", &S::colorControl),
            field ("colorCaption", &S::colorCaption),
            field ("windowBackground", &S::windowBackground),
            field ("sidebarBackground", &S::sidebarBackground),
            field ("tabActiveBackground", &S::tabActiveBackground),
            field ("tabInactiveBackground", &S::tabInactiveBackground),
            field ("tabActiveText", &S::tabActiveText),
            field ("tabInactiveText", &S::tabInactiveText),
            field ("controlBackground", &S::controlBackground),
            field ("controlBorder", &S::controlBorder),
            field ("controlHighlight", &S::controlHighlight),
            field ("linkColor", &S::linkColor),
        };
        return table;
    }

    // Literal colours go straight into global.palette. Name references are collected first and
    // resolved only after all literals are stored, so a reference never depends on property order
    // in the JSON.
    void parsePalette (const juce::var& palette, ThemeGlobal& global)
    {
        // A palette that is not a JSON object (missing, an array or a string) is ignored and adds
        // nothing.
        const auto* obj = palette.getDynamicObject();
        if (obj == nullptr)
            return;

        // A std::map, so the resolving loop below runs in sorted key order rather than in the
        // order the JSON was written.
        std::map<juce::String, juce::String> references;
        for (const auto& property : propertiesOf (*obj))
        {
            const auto name = property.name.toString();
            const auto text = property.value.toString();

            // getHexValue32 skips non-hex characters such as the '#'. "#ff102030" gives
            // 0xff102030, while a six-digit "#102030" gives 0x00102030, with alpha zero.
            if (text.startsWithChar ('#'))
                global.palette[name] = juce::Colour (static_cast<juce::uint32> (text.getHexValue32()));
            else
                references[name] = text;
        }

        // Resolved once, in name order: a reference to a later-sorting reference stays unresolved.
        for (const auto& [name, target] : references)
        {
            // The target name is kept even when it does not resolve, so the reference itself is
            // not lost.
            global.paletteReferences[name] = target;
            const auto found = global.palette.find (target);
            // An unknown target gives transparent black. A target already in global.palette from
            // an earlier call is found as well, because the palette is not cleared.
            global.palette[name] = found != global.palette.end() ? found->second : juce::Colour (0x00000000);
        }
    }

    // A non-object section leaves global untouched. The palette is handled before the field table
    // is read.
    void parseGlobal (const juce::var& section, ThemeGlobal& global)
    {
        const auto* obj = section.getDynamicObject();
        if (obj == nullptr)
            return;

        // The palette is parsed only when the "palette" key is present, so a theme without one
        // keeps any palette already in global.
        if (const auto* palette = findValue (*obj, "palette"))
            parsePalette (*palette, global);

        readInto (*obj, globalFields(), global);
    }

    // Only an object section is read; any other value leaves topBar as it was.
    void parseTopBar (const juce::var& section, TopBarTheme& topBar)
    {
        if (const auto* obj = section.getDynamicObject())
            readInto (*obj, topBarFields(), topBar);
    }

    // As with the top bar, a section that is not an object changes nothing in settings.
    void parseGlobalSettings (const juce::var& section, GlobalSettingsTheme& settings)
    {
        if (const auto* obj = section.getDynamicObject())
            readInto (*obj, globalSettingsFields(), settings);
    }
}
