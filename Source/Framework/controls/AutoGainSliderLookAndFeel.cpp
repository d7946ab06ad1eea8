/*
 * Paints the loudness popup's correction slider as a rounded outlined bar filled from its
 * horizontal centre to the value, plus a one-pixel centre line; any style other than
 * LinearHorizontal draws nothing.
 */
#include "AutoGainSliderLookAndFeel.h"

juce::Colour AutoGainSliderLookAndFeel::barColour (const juce::Slider& slider)
{
    const juce::Colour grey (0xff7e7e7e);
    if (! slider.isEnabled())
        return grey.withAlpha ((juce::uint8) 76);
    if (slider.isMouseOverOrDragging())
        return juce::Colour (0xfff0f0f0);
    return grey;
}

void AutoGainSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                  float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearHorizontal)
        return;
    g.setColour (barColour (slider));
    const juce::Rectangle<float> bar ((float) x, (float) y + 0.5f, (float) width, (float) height - 1.0f);
    const float zero = (float) x + (float) width * 0.5f;

    // Within half a pixel of the centre no fill is drawn; otherwise the fill is clipped to the
    // rounded bar so its ends stay inside the outline's corners.
    if (std::abs (zero - sliderPos) > 0.5f)
    {
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path clip;
        clip.addRoundedRectangle (bar, 5.0f);
        g.reduceClipRegion (clip);
        // Ordering the two positions serves values on either side: with x 0, width 200 and
        // sliderPos 60, the fill spans 60 to 100.
        const float left = juce::jmin (zero, sliderPos);
        g.fillRect (juce::Rectangle<float> (left, (float) y, juce::jmax (zero, sliderPos) - left, (float) height));
    }
    g.drawRoundedRectangle (bar, 5.0f, 1.0f);
    g.fillRect (juce::Rectangle<float> (zero - 0.5f, (float) y + 0.5f, 1.0f, (float) height - 1.0f));
}
