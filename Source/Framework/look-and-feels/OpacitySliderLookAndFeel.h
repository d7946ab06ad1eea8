#pragma once

#include "FilmstripTextLookAndFeel.h"
#include "HoverTextMouseListener.h"

/** A rotary slider drawn as one whole image whose opacity follows the slider (invisible at
    the minimum), optionally scaled, blurred and blended over its parent. Its value label
    behaves like the filmstrip knob's, without touching the knobs' labels. */
class OpacitySliderLookAndFeel : public FilmstripTextLookAndFeel
{
public:
    using HoverTextMouseListener = ::HoverTextMouseListener;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float startAngle, float endAngle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

    /** Drops the hover listeners of the components inside the root (all for a null root). */
    static void clearCaches (const juce::Component* within = nullptr);

    static HoverTextMouseListener::Registry& hoverRegistry();

private:
    void setupHoverTextBehavior (juce::Label* label, juce::Slider* slider);
};

/** A new opacity-slider look: text height 15, text white at alpha 178, no image. */
std::unique_ptr<juce::LookAndFeel> makeOpacitySliderLookAndFeel();
