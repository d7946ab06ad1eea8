/*
 * Draws the settings window's combo boxes and their pop-up menus with a flat fill and thin border
 * taken from the shared style colours. The box and the menu background both go through
 * fillWithBorder, and both fonts come from getControlFont, so box text and menu items match.
 * drawPopupMenuItem lays out each row left to right by trimming one rectangle: a margin, a tick
 * column, an optional icon, then the text, with any submenu arrow and shortcut text right-aligned
 * in what is left.
 */
#include "GlobalSettingsComboBoxLookAndFeel.h"

#include "GlobalSettingsStyles.h"
#include "SettingsTheme.h"

namespace GlobalSettingsLAF
{
namespace
{
    // Fills the whole area, then draws a 1-pixel border inside its edge, so the border stays
    // within the component's bounds.
    void fillWithBorder (juce::Graphics& g, juce::Rectangle<int> area)
    {
        g.setColour (controlBackground());
        g.fillRect (area);
        g.setColour (controlBorder());
        g.drawRect (area, 1);
    }

    /** Removes up to amount pixels from the left (never more than the width). */
    void trimLeft (juce::Rectangle<int>& r, int amount) { r.removeFromLeft (juce::jmin (r.getWidth(), amount)); }
}

void ComboBoxLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY,
                                        int buttonW, int buttonH, juce::ComboBox& box)
{
    fillWithBorder (g, { 0, 0, width, height });

    // The arrow is a downward triangle 6 px wide and 5 px tall, centred on the button area. The
    // arrow colour keeps its RGB but its alpha is replaced: 230 when enabled and 51 when disabled.
    // The button-down flag is ignored.
    const float cx = (float) buttonX + (float) buttonW * 0.5f;
    const float cy = (float) buttonY + (float) buttonH * 0.5f;
    juce::Path triangle;
    triangle.addTriangle (cx - 3.0f, cy - 2.0f, cx + 3.0f, cy - 2.0f, cx, cy + 3.0f);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha ((juce::uint8) (box.isEnabled() ? 230 : 51)));
    g.fillPath (triangle);
}

juce::Font ComboBoxLookAndFeel::getComboBoxFont (juce::ComboBox&) { return getControlFont(); }
juce::Font ComboBoxLookAndFeel::getPopupMenuFont()                 { return getControlFont(); }

void ComboBoxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    fillWithBorder (g, { 0, 0, width, height });
}

void ComboBoxLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                             bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                             const juce::String& text, const juce::String& shortcutKeyText,
                                             const juce::Drawable* icon, const juce::Colour* textColourToUse)
{
    // Negative heights are clamped to zero so the layout arithmetic below never works with a
    // negative row height.
    const int h = juce::jmax (0, area.getHeight());

    if (isSeparator)
    {
        // The separator is a 1-pixel line just above mid-height, inset 5 px at each side; for a 12
        // px row, m = 5 and the line sits at y + 5.
        const int m = juce::jmin (h, h / 2 - 1);
        g.setColour (controlBorder().withAlpha ((juce::uint8) 128));
        g.fillRect (area.getX() + 5, area.getY() + m, juce::jmax (0, area.getWidth() - 10), juce::jmin (h - m, 1));
        return;
    }

    if (isHighlighted)
    {
        g.setColour (controlHighlight());
        g.fillRect (area);
    }

    // Inactive items are dimmed twice when no colour is supplied: the base alpha of 128 is halved
    // again to 64. A supplied opaque colour becomes 128.
    auto colour = textColourToUse != nullptr ? *textColourToUse
                                             : (isActive ? colorControl() : colorControl().withAlpha ((juce::uint8) 128));
    if (! isActive)
        colour = colour.withAlpha ((juce::uint8) juce::jmin (255, (int) std::lround (colour.getAlpha() * 0.5)));

    const auto font = getPopupMenuFont();
    g.setFont (font);
    g.setColour (colour);

    auto r = area.withSize (juce::jmax (0, area.getWidth()), h);
    // The text column starts 24 px in: a 10 px margin, then a 14 px column that holds the 6 px
    // tick dot whether or not the item is ticked.
    trimLeft (r, 10);

    if (isTicked)
    {
        g.setColour (colorControl());
        g.fillEllipse ((float) r.getX() + 1.0f, (float) area.getY() + (float) h / 2.0f - 3.0f, 6.0f, 6.0f);
        g.setColour (colour);
    }

    trimLeft (r, 14);

    if (icon != nullptr)
    {
        // The icon gets a square as tall as the row, or narrower if the row is narrow, inset 2 px.
        // It is only shrunk to fit, never enlarged, and the text then starts 5 px after that
        // square.
        const int iconSide = juce::jmin (r.getWidth(), h);
        const juce::Rectangle<float> iconArea ((float) r.getX() + 2.0f, (float) r.getY() + 2.0f,
                                               (float) juce::jmax (0, iconSide - 4), (float) juce::jmax (0, h - 4));
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        trimLeft (r, iconSide);
        trimLeft (r, 5);
    }

    if (hasSubMenu)
    {
        // The submenu arrow box is 0.6 of the font height tall and 1.5 times that wide, against
        // the right edge of the text rectangle; a 15 px font gives a 13.5 by 9 box.
        const float a = font.getHeight() * 0.6f;
        const juce::Rectangle<float> arrow ((float) r.getRight() - 1.5f * a, (float) area.getY() + (float) h / 2.0f - a / 2.0f,
                                            1.5f * a, a);
        SettingsTheme::drawSubmenuArrow (g, arrow, colour);
    }

    r.removeFromRight (juce::jmin (r.getWidth(), 3));
    g.setColour (colour);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    // The shortcut shares the text rectangle, right-justified, in a font 0.75 of the height and
    // slightly condensed.
    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font.withHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}
}
