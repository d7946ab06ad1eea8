#pragma once

#include "FilmstripTextLookAndFeel.h"
#include "HoverTextMouseListener.h"
#include "SliderStyleCache.h"

/** A rotary slider drawn as one frame of a vertical filmstrip chosen from its position,
    optionally scaled, faded, blurred and blended over what lies behind it. Its value label
    shows the display name at rest and the value while hovered or held. */
class FilmstripKnobLookAndFeel : public FilmstripTextLookAndFeel
{
public:
    using HoverTextMouseListener = ::HoverTextMouseListener;

    FilmstripKnobLookAndFeel();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float startAngle, float endAngle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    /** The frame a slider shows: the middle frame at zero for a range that straddles zero,
        else the position spread over the frames. */
    static int frameIndexFor (const juce::Slider& slider, float sliderPos, int frameCount);

    /** Drops the style cache and the hover listeners of the components inside the root (all
        of them for a null root): what one closing editor leaves behind. */
    static void clearCaches (const juce::Component* within = nullptr);

    static Theme::SliderStyleCache& styleCache();
    static HoverTextMouseListener::Registry& hoverRegistry();

    int defaultFrameCount = 100;

private:
    void setupHoverTextBehavior (juce::Label* label, juce::Slider* slider);
    static void styleEditor (juce::Label& label);
    static float editorCornerRadius (juce::TextEditor& editor);
};
