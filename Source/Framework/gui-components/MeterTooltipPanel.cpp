/*
 * Sizes and paints a tooltip panel of label and value rows. updateSize derives the size from text
 * widths and font heights, and paint draws a rounded background and border, then each row's label
 * followed by its value, using the same spacing.
 */
#include "MeterTooltipPanel.h"

#include "theme/ThemeAccessors.h"

#include <cmath>

namespace
{
    // The width is rounded up so the text fits in the integer width it is given.
    int widthOf (const juce::Font& font, const juce::String& text)
    {
        return (int) std::ceil (font.getStringWidthFloat (text));
    }
}

MeterTooltipPanel::MeterTooltipPanel()
    : labelFont (getUIFont (11.0f, false)), valueFont (getUIFont (11.0f, true))
{
    setInterceptsMouseClicks (false, false);
}

void MeterTooltipPanel::updateSize()
{
    if (rows.empty())
    {
        setSize (0, 0);
        return;
    }
    int widest = 0;
    for (const auto& row : rows)
        widest = juce::jmax (widest, widthOf (labelFont, row.label) + 4 + widthOf (valueFont, row.value));
    const float rowHeight = valueFont.getHeight();
    // Example: with 2 rows, an inset of 10, a gap of 4 and a row height of 13, the height is 20 +
    // 2 × 17 - 4 = 50. Only the value font's height is used for every row.
    const float height = 2.0f * (float) contentInset + (float) rows.size() * ((float) rowGap + rowHeight) - (float) rowGap;
    setSize (widest + 2 * contentInset, (int) height);
}

void MeterTooltipPanel::paint (juce::Graphics& g)
{
    // The border stroke is centred on the outline, so the rectangle is inset by half the stroke
    // thickness to keep the whole stroke inside the bounds.
    const float inset = borderThickness / 2.0f;
    const auto r = getLocalBounds().toFloat().reduced (inset).withSizeKeepingCentre (
        juce::jmax (0.0f, (float) getWidth() - borderThickness), juce::jmax (0.0f, (float) getHeight() - borderThickness));
    g.setColour (backgroundColour);
    g.fillRoundedRectangle (r, cornerRadius);
    g.setColour (borderColour);
    g.drawRoundedRectangle (r, cornerRadius, borderThickness);

    float y = (float) contentInset;
    for (const auto& row : rows)
    {
        int x = contentInset;
        const int labelWidth = widthOf (labelFont, row.label) + 2;
        g.setFont (labelFont);
        g.setColour (row.labelColour);
        g.drawText (row.label, x, (int) y, labelWidth, (int) std::ceil (labelFont.getHeight()), juce::Justification::centredLeft, false);
        x += labelWidth + 2;
        g.setFont (valueFont);
        g.setColour (row.valueColour);
        g.drawText (row.value, x, (int) y, widthOf (valueFont, row.value), (int) std::ceil (valueFont.getHeight()),
                    juce::Justification::centredLeft, false);
        // Rows advance by the value font's height plus rowGap, matching the height computed in
        // updateSize.
        y += (float) rowGap + valueFont.getHeight();
    }
}
