/*
 * Draws a slider's value as text with a strength word. drawControl resolves the slider's cached
 * style definition for colour and font, then prints valueText. The style cache is static and
 * shared by all instances of this look, and themeChanged empties it so definitions are looked up
 * afresh.
 */
#include "VyrTextSliderLookAndFeel.h"

#include "ValueText.h"

#include <cmath>

Theme::SliderStyleCache& VyrTextSliderLookAndFeel::styleCache()
{
    static Theme::SliderStyleCache cache;
    return cache;
}

void VyrTextSliderLookAndFeel::themeChanged()
{
    onMessageThread ([] { styleCache().clear(); });
}

juce::Label* VyrTextSliderLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // A "unit" property on the slider becomes its value suffix before the box is made, and so also
    // reaches valueText; it is set only when it differs from the current suffix.
    const auto unit = slider.getProperties().getWithDefault ("unit", juce::String()).toString();
    if (unit.isNotEmpty() && unit != slider.getTextValueSuffix())
        slider.setTextValueSuffix (unit);

    return VyrTextControlLookAndFeel::createSliderTextBox (slider);
}

juce::String VyrTextSliderLookAndFeel::valueText (const juce::Slider& slider)
{
    const auto minimum = slider.getMinimum();
    const auto maximum = slider.getMaximum();
    auto value = slider.getValue();

    const auto span = maximum - minimum;
    const auto p = span != 0.0 ? juce::jlimit (0.0, 1.0, (value - minimum) / span) : 0.0;
    // Position bands: e.g. range 0..1 at 0.3 gives p 0.3 and "Natural"; at the minimum, or with an
    // empty range, no word is added.
    const char* word = p <= 0.0  ? nullptr
                     : p < 0.25  ? "Subtle"
                     : p < 0.5   ? "Natural"
                     : p < 0.75  ? "Strong"
                                 : "Extreme";

    // Unitless 0..1 and 0..4 amounts read as percentages.
    auto suffix = slider.getTextValueSuffix();
    if (suffix.isEmpty() && minimum == 0.0 && (maximum == 1.0 || maximum == 4.0))
    {
        value *= 100.0;
        suffix = "%";
    }
    else if (suffix == "%" && maximum <= 4.0)
    {
        value *= 100.0;
    }

    const auto interval = slider.getInterval();
    int decimals = 0;
    // Decimals come from the interval in percent. 0.001 gives 0.1, so one decimal: 0.37 on 0..1 is
    // formatted as 37 with one decimal, a "%" and "Natural". An interval of 0.01 or coarser gives
    // none, and finer steps stop at two.
    if (interval > 0.0 && interval * 100.0 < 1.0)
        decimals = juce::jlimit (0, 2, (int) std::lround (-std::log10 (interval * 100.0)));

    auto text = stripNegativeZero (formatFixedDecimals (value, decimals)) + suffix;
    if (word != nullptr)
        text << " " << word;
    return text;
}

void VyrTextSliderLookAndFeel::drawControl (juce::Graphics& g, juce::Rectangle<int> area, float, juce::Slider& slider)
{
    const auto& definition = styleCache().get (slider);

    auto colour = Theme::Lookups::resolveColour (definition.textColor, textColour);
    if (isHovered (slider, true) && definition.fillHoverColor.has_value())
        colour = Theme::Lookups::resolveColour (definition.fillHoverColor, colour);

    g.setColour (colour);
    g.setFont (textFontFor (definition));
    // The text is inset 4 pixels on each side; jmax keeps the width non-negative on very narrow
    // sliders.
    g.drawText (valueText (slider),
                juce::Rectangle<int> (area.getX() + 4, area.getY(), juce::jmax (area.getWidth() - 8, 0), juce::jmax (area.getHeight(), 0)),
                juce::Justification::centredLeft, false);
}
