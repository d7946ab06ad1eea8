/*
 * Draws only horizontal sliders, as an outlined rounded bar in
 * AutoGainSliderLookAndFeel::barColour. The bar is filled from its left edge to sliderPos, with
 * the fill clipped to the rounded outline. The header leaves background and thumb drawing empty.
 */
#include "ABCompareSliderLookAndFeel.h"

#include "AutoGainSliderLookAndFeel.h"

void ABCompareSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                   float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearHorizontal)
        return;
    g.setColour (AutoGainSliderLookAndFeel::barColour (slider));
    const juce::Rectangle<float> bar ((float) x, (float) y + 0.5f, (float) width, (float) height - 1.0f);
    // At the minimum, sliderPos equals x and no fill is drawn. The saved state restores the clip
    // before the outline is stroked.
    if (sliderPos > (float) x)
    {
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path clip;
        clip.addRoundedRectangle (bar, 5.0f);
        g.reduceClipRegion (clip);
        g.fillRect (juce::Rectangle<float> ((float) x, (float) y, sliderPos - (float) x, (float) height));
    }
    g.drawRoundedRectangle (bar, 5.0f, 1.0f);
}
