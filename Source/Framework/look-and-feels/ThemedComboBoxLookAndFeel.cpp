/*
 * Draws a combo box and its pop-up menu in fixed dark colours with a chevron. The constructor
 * copies the member colours into the look's colour table, so the stock menu and label drawing pick
 * them up. drawComboBox paints the box itself straight from the members. positionComboBoxText
 * keeps the label clear of the square at the right end, where arrowArea puts the chevron.
 */
#include "ThemedComboBoxLookAndFeel.h"

#include "ArrowGlyph.h"

ThemedComboBoxLookAndFeel::ThemedComboBoxLookAndFeel()
{
    setColour (juce::ComboBox::backgroundColourId, background);
    setColour (juce::ComboBox::textColourId, text);
    setColour (juce::ComboBox::outlineColourId, outline);
    setColour (juce::ComboBox::arrowColourId, arrow);
    setColour (juce::ComboBox::buttonColourId, background);
    setColour (juce::ComboBox::focusedOutlineColourId, focusedOutline);
    setColour (juce::PopupMenu::backgroundColourId, menuBackground);
    setColour (juce::PopupMenu::textColourId, text);
    // The highlighted menu row is the gold accent at 20% opacity, with white text over it.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, accent.withAlpha (0.2f));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
}

// The chevron's side is 55% of the height, capped at 14, and it is centred in the square of side
// min(width, height) at the right end. Example: 120x24 gives side 13.2 at (101.4, 5.4).
juce::Rectangle<float> ThemedComboBoxLookAndFeel::arrowArea (int width, int height)
{
    const auto t = juce::jmin (0.55f * (float) height, 14.0f);
    const auto s = (float) juce::jmin (width, height);
    return { (s - t) / 2.0f + (float) (width - juce::jmin (width, height)), ((float) height - t) / 2.0f, t, t };
}

void ThemedComboBoxLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int,
                                              juce::ComboBox& box)
{
    // isMouseOver (true) also counts the box's children, so hovering the label still lights the
    // box. Hover and press use focusedOutline.
    const bool hot = box.isMouseOver (true) || isButtonDown;
    const auto bounds = juce::Rectangle<int> (0, 0, width, height).toFloat();

    g.setColour (hot ? hoverBackground : background);
    g.fillRoundedRectangle (bounds, cornerRadius);
    g.setColour (hot ? focusedOutline : outline);
    g.drawRoundedRectangle (bounds, cornerRadius, 1.0f);

    drawArrowGlyph (g, arrowArea (width, height), arrow, 1, 1.4f);
}

juce::Font ThemedComboBoxLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    // This matches getPopupMenuFont, so menu items read at the same size as the box text.
    return juce::Font (13.0f, juce::Font::plain);
}

juce::Font ThemedComboBoxLookAndFeel::getPopupMenuFont()
{
    return juce::Font (13.0f, juce::Font::plain);
}

void ThemedComboBoxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto width = box.getWidth();
    const auto height = box.getHeight();
    // The label starts 8 px in, and its width leaves out the chevron square and 8 px on each side,
    // clamped at 0. Example: 120x24 gives width 80.
    label.setBounds (8, 0, juce::jmax (width - juce::jmin (width, height) - 16, 0), juce::jmax (height, 0));
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centredLeft);
}
