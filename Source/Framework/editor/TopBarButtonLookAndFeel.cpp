/*
 * Draws the top bar's icon buttons and the editor's popup menus, with colours resolved from the
 * theme's top bar section on each call. Buttons get a thin rounded outline unless they are marked
 * as preset navigation buttons. Then comes the icon registered for the button through
 * setButtonIcon, coloured by its disabled, pressed or menu-open, or hover state, in that priority.
 * Popup items run from left to right: an icon, a tick column or a narrow inset, then the text,
 * with a submenu arrow and the shortcut text on the right.
 */
#include "TopBarButtonLookAndFeel.h"

#include "look-and-feels/ArrowGlyph.h"
#include "theme/ThemeAccessors.h"
#include "theme/ThemeManager.h"

namespace
{
    // Looked up on every draw, so a theme change shows at the next repaint.
    const Theme::TopBarTheme& topBar() { return Theme::ThemeManager::getInstance().topBar; }

    juce::Colour themeColour (const std::optional<Theme::ColourValue>& value, juce::Colour fallback)
    {
        return Theme::ThemeManager::getInstance().resolveColour (value, fallback);
    }

    // Walks up the parent chain, so a button inside a disabled parent is drawn disabled even when
    // it is itself enabled.
    bool isDisabledWithParents (const juce::Component& component)
    {
        for (auto* c = &component; c != nullptr; c = c->getParentComponent())
            if (! c->isEnabled())
                return true;
        return false;
    }

    /** Items that never show a tick ("Global Settings...", "About", file names) need no column for it. */
    bool hasNoTickColumn (const TopBarButtonLookAndFeel& laf, bool isActive, bool isTicked, bool hasSubMenu, const juce::String& text)
    {
        if (laf.compactPopupItems)
            return true;
        if (hasSubMenu && laf.untickedSubmenuNames.count (text) > 0)
            return true;
        return isActive && ! isTicked && (text.containsChar ('.') || text == "About")
            && laf.keptTickColumnNames.count (text) == 0;
    }
}

void TopBarButtonLookAndFeel::setButtonIcon (juce::Component* button, const juce::Path& icon)
{
    // Keyed only by the component's address, which is compared but never followed here, so callers
    // must erase the entry with removeButtonIcon.
    if (button != nullptr)
        buttonIcons[button] = icon;
}

void TopBarButtonLookAndFeel::removeButtonIcon (juce::Component* button)
{
    buttonIcons.erase (button);
}

void TopBarButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool highlighted, bool down)
{
    // A missing property converts to false.
    const bool menuOpen = (bool) button.getProperties()["menuOpen"];
    const bool presetNav = (bool) button.getProperties()["presetNavButton"];
    const auto bounds = button.getLocalBounds().toFloat();

    if (! presetNav)
    {
        g.setColour (juce::Colours::white.withAlpha (0.2f));
        // The half-pixel inset puts the 1-pixel stroke on whole pixels, and jmax keeps the size
        // from going negative for buttons under one pixel.
        g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                                juce::jmax (0.0f, bounds.getHeight() - 1.0f), 8.0f, 1.0f);
    }

    const auto entry = buttonIcons.find (&button);
    // A button without an icon, or with an empty path, gets only the outline.
    if (entry == buttonIcons.end() || entry->second.isEmpty())
        return;

    const auto& theme = topBar();
    const auto normal = themeColour (theme.buttonColor, juce::Colours::white.withAlpha (0.6f));
    juce::Colour colour = normal;
    // The disabled state wins over pressed or menu-open, and those win over hover.
    if (isDisabledWithParents (button))
        colour = normal.withAlpha (0.15f);
    else if (down || menuOpen)
        colour = themeColour (theme.buttonDownColor, juce::Colours::white);
    else if (highlighted)
        colour = themeColour (theme.buttonHoverColor, juce::Colours::white.withAlpha (0.8f));

    const auto& icon = entry->second;
    const auto iconBounds = icon.getBounds();
    juce::AffineTransform placement;
    if (presetNav)
    {
        const auto area = bounds.reduced (3.0f);
        // Preset navigation icons are scaled to 12 pixels high whatever the button's size: an icon
        // 24 units tall gets a scale of 0.5. A zero-height icon keeps scale 1.
        const float scale = iconBounds.getHeight() > 0.0f ? 12.0f / iconBounds.getHeight() : 1.0f;
        placement = juce::AffineTransform::translation (-iconBounds.getCentreX(), -iconBounds.getCentreY())
                        .scaled (scale)
                        .translated (area.getCentreX(), area.getCentreY());
    }
    else
    {
        const auto area = bounds.reduced (8.0f);
        // Other icons are fitted, keeping their proportions, into the button less 8 pixels on each
        // side.
        placement = icon.getTransformToScaleToFit (area, true, juce::Justification::centred);
    }

    if ((bool) button.getProperties()["rotateIcon"])
    {
        // Rotates by half a turn about the placed icon's centre, so the flipped icon stays where
        // it was placed.
        const auto placed = iconBounds.transformedBy (placement);
        placement = placement.rotated (juce::MathConstants<float>::pi, placed.getCentreX(), placed.getCentreY());
    }

    g.setColour (colour);
    g.fillPath (icon, placement);
}

void TopBarButtonLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (themeColour (topBar().backgroundColor, juce::Colour (0xff141414)));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 5.0f);
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 5.0f, 1.0f);
}

void TopBarButtonLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                 bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                                 const juce::String& text, const juce::String& shortcutKeyText,
                                                 const juce::Drawable* icon, const juce::Colour*)
{
    if (isSeparator)
    {
        g.setColour (juce::Colours::white.withAlpha (0.1f));
        // A 1-pixel line across the vertical middle, inset 5 pixels from each side.
        g.fillRect (area.getX() + 5, area.getY() + area.getHeight() / 2, juce::jmax (0, area.getWidth() - 10), 1);
        return;
    }

    const auto& theme = topBar();
    auto textColour = isTicked ? themeColour (theme.dropdownTextColorSelected, juce::Colours::white)
                               : themeColour (theme.dropdownTextColor, juce::Colours::white);
    // Disabled items get no highlight even under the mouse.
    if (isHighlighted && isActive)
    {
        g.setColour (juce::Colours::white.withAlpha (0.1f));
        g.fillRoundedRectangle (area.toFloat().withX ((float) area.getX() + 5.0f).withWidth ((float) area.getWidth() - 10.0f), 4.0f);
    }
    if (! isActive)
        textColour = textColour.withAlpha (0.4f);

    auto inner = area.reduced (4);
    if (icon != nullptr)
    {
        // The icon takes a square as wide as the row is high (or the whole width if that is less),
        // then a 2-pixel gap.
        const auto square = inner.removeFromLeft (juce::jmin (inner.getHeight(), inner.getWidth()));
        icon->drawWithin (g, square.reduced (4).toFloat(),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        inner.removeFromLeft (juce::jmin (2, inner.getWidth()));
    }
    else if (hasNoTickColumn (*this, isActive, isTicked, hasSubMenu, text))
    {
        inner.removeFromLeft (juce::jmin (10, inner.getWidth()));
    }
    else
    {
        // Tick column of 24 pixels; the tick itself is a 7-pixel dot centred in it.
        const auto column = inner.removeFromLeft (juce::jmin (24, inner.getWidth()));
        if (isTicked)
        {
            g.setColour (textColour);
            g.fillEllipse (juce::Rectangle<float> (7.0f, 7.0f).withCentre (column.toFloat().getCentre()));
        }
    }

    // A 10-pixel right margin, taken before the arrow box.
    inner.removeFromRight (juce::jmin (10, inner.getWidth()));

    if (hasSubMenu)
    {
        // The arrow box is 60% of the item's height: a 20-pixel row gives 12.
        const auto arrowBox = inner.removeFromRight (juce::jmin (inner.getWidth(), (int) ((float) area.getHeight() * 0.6f)));
        drawArrowGlyph (g, arrowBox.toFloat(), textColour, parseArrowStyle (Theme::getSubmenuArrowStyle()),
                        theme.submenuArrowStrokeWidth.value_or (1.5f));
    }

    const auto font = getPopupMenuFont();
    g.setColour (textColour);
    g.setFont (font);
    g.drawFittedText (text, inner, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        g.setFont (font.withHeight (font.getHeight() * 0.75f).withHorizontalScale (0.95f));
        // The shortcut is right-aligned in the same box as the item's text, at three quarters of
        // the font height.
        g.drawText (shortcutKeyText, inner, juce::Justification::centredRight, true);
    }
}

void TopBarButtonLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                          const juce::String& name)
{
    g.setFont (getPopupMenuFont());
    g.setColour (themeColour (topBar().dropdownTextColor, juce::Colours::white));
    // Inset 9 pixels on the left and 4 on the right, and drawn bottom-left in the top 80% of the
    // row, so a gap remains below the header.
    g.drawFittedText (name, area.getX() + 9, area.getY(), area.getWidth() - 13, (int) ((float) area.getHeight() * 0.8f),
                      juce::Justification::bottomLeft, 1);
}

juce::Font TopBarButtonLookAndFeel::getPopupMenuFont()
{
    return Theme::getPresetFont();
}

void TopBarButtonLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                         int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        // Separators are half the standard height, or 10 pixels when no standard height is given.
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }
    const auto font = getPopupMenuFont();
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight : (int) (font.getHeight() * 1.5f);
    // Example: text 80 pixels wide in a 24-pixel row gives 80 + 48 = 128.
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + idealHeight * 2;
}

void TopBarButtonLookAndFeel::preparePopupMenuWindow (juce::Component& window)
{
    // Transparent corners, so the rounded background shows.
    window.setOpaque (false);
    window.setColour (juce::PopupMenu::backgroundColourId, juce::Colours::transparentBlack);
}

int TopBarButtonLookAndFeel::getPopupMenuBorderSize()
{
    // The same 5 pixels as the corner radius of the background.
    return 5;
}
