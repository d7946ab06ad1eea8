/*
 * Reads the theme's top-bar colours and preset font through the theme manager singleton on every
 * call and draws the shared popup surfaces with them. When the theme leaves a value unset it falls
 * back to a fixed default.
 */
#include "TopBarPopupStyle.h"

#include "theme/ThemeAccessors.h"
#include "theme/ThemeManager.h"

juce::Colour TopBarPopupStyle::textColour()
{
    auto& theme = Theme::ThemeManager::getInstance();
    return theme.resolveColour (theme.topBar.dropdownTextColor, juce::Colours::white);
}

juce::Colour TopBarPopupStyle::selectedTextColour()
{
    auto& theme = Theme::ThemeManager::getInstance();
    return theme.resolveColour (theme.topBar.dropdownTextColorSelected, juce::Colours::white);
}

juce::Font TopBarPopupStyle::font (float height)
{
    auto& theme = Theme::ThemeManager::getInstance();
    auto f = theme.topBar.presetFont.has_value() ? theme.getFont (theme.topBar.presetFont) : getUIFont (14.0f, false);
    // A height of zero or less keeps the font's own height; font (18.0f) returns the chosen font
    // at 18 px.
    return height > 0.0f ? f.withHeight (height) : f;
}

void TopBarPopupStyle::paintPanel (juce::Graphics& g, int width, int height)
{
    auto& theme = Theme::ThemeManager::getInstance();
    g.setColour (theme.resolveColour (theme.topBar.backgroundColor, juce::Colour (0xff141414)));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 5.0f);
    g.setColour (faintWhite());
    // The outline is offset by half a pixel and shrunk by one, so a 1 px stroke lands on whole
    // pixels inside the panel; jmax keeps a zero-size panel from getting a negative rectangle.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax ((float) width - 1.0f, 0.0f), juce::jmax ((float) height - 1.0f, 0.0f), 5.0f, 1.0f);
}

void TopBarPopupStyle::paintRowHighlight (juce::Graphics& g, juce::Rectangle<int> row)
{
    g.setColour (faintWhite());
    g.fillRoundedRectangle (row.reduced (5, 0).toFloat(), 4.0f);
}

void TopBarPopupStyle::paintSeparator (juce::Graphics& g, juce::Rectangle<int> row)
{
    g.setColour (faintWhite());
    // The fill covers the row's full height, so the thickness of the line is set by the row the
    // caller passes.
    g.fillRect (row.reduced (5, 0));
}

void TopBarPopupStyle::drawRowText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> row, juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (font());
    g.drawText (text, row.withTrimmedLeft (14), juce::Justification::centredLeft, true);
}
