/*
 * Draws a two-state slider as the off word, a spaced dash and the on word, centred as one run of
 * text. drawControl reads the slider's cached style definition, takes the words from wordsFor and
 * the two colours from coloursFor. It gives the active colour to whichever word matches the
 * slider's position. The style cache is static, shared by all instances and emptied by
 * themeChanged.
 */
#include "VyrTextToggleLookAndFeel.h"

const juce::String VyrTextToggleLookAndFeel::separator = juce::String (" ") + juce::String::charToString (0x2014) + " ";

Theme::SliderStyleCache& VyrTextToggleLookAndFeel::styleCache()
{
    static Theme::SliderStyleCache cache;
    return cache;
}

void VyrTextToggleLookAndFeel::themeChanged()
{
    onMessageThread ([] { styleCache().clear(); });
}

std::pair<juce::String, juce::String> VyrTextToggleLookAndFeel::wordsFor (const juce::Slider& slider,
                                                                         const Theme::SliderDefinition& definition)
{
    // Precedence: built-in word, then the definition's, then a slider property; a property that
    // exists replaces the word even when it is empty.
    juce::String off = definition.toggleTextOff.value_or ("Off");
    juce::String on = definition.toggleTextOn.value_or ("On");

    const auto& properties = slider.getProperties();
    if (properties.contains ("toggleTextOff"))
        off = properties["toggleTextOff"].toString();
    if (properties.contains ("toggleTextOn"))
        on = properties["toggleTextOn"].toString();
    return { off, on };
}

std::pair<juce::Colour, juce::Colour> VyrTextToggleLookAndFeel::coloursFor (const juce::Slider& slider,
                                                                           const Theme::SliderDefinition& definition)
{
    // Each colour starts from a palette entry with a fixed fallback, then the definition's colour
    // overrides it. Hover passes false to isHovered, so only the mouse position, not a held
    // button, switches the active colour.
    auto inactive = paletteOr ("textBody", juce::Colour (0xff5e5e5e));
    inactive = Theme::Lookups::resolveColour (definition.textColor, inactive);

    auto active = paletteOr ("accentSecondary", juce::Colour (0xff45ddff));
    active = Theme::Lookups::resolveColour (definition.toggleTextActiveColor, active);
    if (isHovered (slider, false) && definition.fillHoverColor.has_value())
        active = Theme::Lookups::resolveColour (definition.fillHoverColor, active);

    return { inactive, active };
}

void VyrTextToggleLookAndFeel::drawControl (juce::Graphics& g, juce::Rectangle<int> area, float proportion, juce::Slider& slider)
{
    const auto& definition = styleCache().get (slider);
    const auto [offWord, onWord] = wordsFor (slider, definition);
    const auto [inactive, active] = coloursFor (slider, definition);
    // A proportion of 0.5 or more counts as on; the separator always takes the inactive colour.
    const bool isOn = proportion >= 0.5f;

    const auto font = textFontFor (definition);
    const auto wOff = font.getStringWidthFloat (offWord);
    const auto wSep = font.getStringWidthFloat (separator);
    const auto wOn = font.getStringWidthFloat (onWord);
    const auto fh = font.getHeight();

    // Centres the three widths together: e.g. area width 100 and words 20, 15 and 18 wide give
    // left = x + 23.5.
    const auto left = (float) area.getX() + ((float) area.getWidth() - (wOff + wSep + wOn)) / 2.0f;
    const auto top = (float) area.getY() + ((float) area.getHeight() - fh) / 2.0f;

    g.setFont (font);
    const auto drawPiece = [&g, top, fh] (const juce::String& text, float pieceLeft, float width, juce::Colour colour)
    {
        g.setColour (colour);
        // Adding 1 covers the fraction lost when the float width is truncated to int.
        g.drawText (text, juce::Rectangle<int> ((int) pieceLeft, (int) top, (int) (width + 1.0f), (int) fh),
                    juce::Justification::centredLeft, false);
    };

    drawPiece (offWord, left, wOff, isOn ? inactive : active);
    drawPiece (separator, left + wOff, wSep, inactive);
    drawPiece (onWord, left + wOff + wSep, wOn, isOn ? active : inactive);
}
