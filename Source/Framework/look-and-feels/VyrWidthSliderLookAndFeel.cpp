/*
 * Overrides only the bar of the product slider: the fill grows outward from the track's centre,
 * while the track and the value text are drawn as in the plain bar.
 */
#include "VyrWidthSliderLookAndFeel.h"

void VyrWidthSliderLookAndFeel::drawBar (juce::Graphics& g, juce::Rectangle<float> area, float proportion,
                                         juce::Slider& slider)
{
    const auto& definition = styleCache().get (slider);
    const auto colours = barColours (definition, isHot (slider), juce::Colours::white);
    const auto barWidth = barWidthFor (definition);
    const auto w = juce::jmax (barWidth, 0.0f);

    const auto q = juce::jlimit (0.0f, 1.0f, proportion);
    // The fill is 7 wide at proportion 0 and the full bar at 1; e.g. w 150 and q 0.5 give half
    // 39.25, a 78.5-wide block centred at x + 75.
    const auto half = ((w - 7.0f) * q + 7.0f) / 2.0f;
    const auto centre = area.getX() + w / 2.0f;

    drawTrack (g, area, w, colours);
    g.fillRect (centre - half, area.getY(), 2.0f * half, area.getHeight());

    // Like the plain bar, no drawn value under the editor while a value is typed.
    if (isBeingTyped (slider))
        return;

    const auto font = definition.textFont.has_value() ? Theme::Lookups::font (*definition.textFont)
                                                      : Theme::Lookups::uiFont (12.0f, false);
    drawValue (g, valueText (slider, false), font, colours.text, area, barWidth);
}
