/*
 * Resolves the global settings window's fonts and colours from the theme's section, each with a
 * fixed fallback, and applies font, colour and justification to labels in one step. Font getters
 * go through themeFontOr, colour getters pass a member pointer and a fallback to
 * SettingsTheme::colour, and the style helpers pair a font getter with its matching colour getter
 * before calling applyStyle.
 */
#include "GlobalSettingsStyles.h"

#include "SettingsTheme.h"

namespace GlobalSettingsLAF
{
namespace
{
    using Section = Theme::GlobalSettingsTheme;

    // A theme font is returned as it is, at its own size; fallbackHeight only sizes the UI font
    // used when SettingsTheme::font yields nothing.
    juce::Font themeFontOr (SettingsTheme::FontKey key, float fallbackHeight)
    {
        if (auto font = SettingsTheme::font (key))
            return *font;
        return SettingsTheme::uiFont (fallbackHeight);
    }

    void applyStyle (juce::Label& label, const juce::Font& font, juce::Colour colour, juce::Justification justification)
    {
        label.setFont (font);
        label.setColour (juce::Label::textColourId, colour);
        // Label repaints itself only when the justification really changes.
        label.setJustificationType (justification);
    }
}

// Titles, row labels and controls fall back to height 14, captions to 11.
juce::Font getSectionTitleFont()   { return themeFontOr (&Section::fontH2, 14.0f); }
juce::Font getRowLabelFont()       { return themeFontOr (&Section::fontBody, 14.0f); }
juce::Font getControlFont()        { return themeFontOr (&Section::fontControl, 14.0f); }
juce::Font getCaptionFont()        { return themeFontOr (&Section::fontCaption, 11.0f); }
// Unlike the getters above, this reads no section key and always scales the system font to the
// requested height.
juce::Font getSettingsFont (float height) { return SettingsTheme::systemFont().withHeight (height); }

// Titles take colorH2, row labels colorBody and captions colorCaption.
void styleSectionTitle (juce::Label& label, juce::Justification j) { applyStyle (label, getSectionTitleFont(), colorH2(), j); }
void styleRowLabel (juce::Label& label, juce::Justification j)     { applyStyle (label, getRowLabelFont(), colorBody(), j); }
void styleCaption (juce::Label& label, juce::Justification j)      { applyStyle (label, getCaptionFont(), colorCaption(), j); }

// Free-form variant: the caller chooses the height and colour, and the font is the system font.
void styleLabel (juce::Label& label, float height, juce::Colour colour, juce::Justification j)
{
    applyStyle (label, getSettingsFont (height), colour, j);
}

// Each getter hands SettingsTheme::colour a pointer to the section member together with the
// fallback colour listed beside its declaration.
juce::Colour windowBackground()      { return SettingsTheme::colour (&Section::windowBackground, juce::Colour (0xff0a0a0a)); }
juce::Colour sidebarBackground()     { return SettingsTheme::colour (&Section::sidebarBackground, juce::Colour (0xff040404)); }
juce::Colour colorH1()               { return SettingsTheme::colour (&Section::colorH1, juce::Colour (0xffffffff)); }
juce::Colour colorH2()               { return SettingsTheme::colour (&Section::colorH2, whiteAt (204)); }
juce::Colour colorBody()             { return SettingsTheme::colour (&Section::colorBody, whiteAt (178)); }
juce::Colour colorCaption()          { return SettingsTheme::colour (&Section::colorCaption, whiteAt (153)); }
juce::Colour colorControl()          { return SettingsTheme::colour (&Section::colorControl, juce::Colour (0xffffffff)); }
juce::Colour controlBackground()     { return SettingsTheme::colour (&Section::controlBackground, juce::Colour (0xff0a0a0a)); }
juce::Colour controlBorder()         { return SettingsTheme::colour (&Section::controlBorder, whiteAt (51)); }
juce::Colour controlHighlight()      { return SettingsTheme::colour (&Section::controlHighlight, whiteAt (26)); }
juce::Colour linkColour()            { return SettingsTheme::colour (&Section::linkColor, juce::Colour (0xff6cb4ee)); }
juce::Colour tabActiveBackground()   { return SettingsTheme::colour (&Section::tabActiveBackground, juce::Colour (0xff151515)); }
juce::Colour tabInactiveBackground() { return SettingsTheme::colour (&Section::tabInactiveBackground, juce::Colour (0xff040404)); }
juce::Colour tabActiveText()         { return SettingsTheme::colour (&Section::tabActiveText, juce::Colour (0xffffffff)); }
juce::Colour tabInactiveText()       { return SettingsTheme::colour (&Section::tabInactiveText, whiteAt (153)); }
}
