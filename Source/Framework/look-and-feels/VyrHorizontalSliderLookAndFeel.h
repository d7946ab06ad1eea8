#pragma once

#include "SliderStyleCache.h"
#include "ThemedTextLookAndFeel.h"

/** The product's parameter slider: a thin bar filled from the left (a moving block for
    ranges that straddle zero) with the value printed to its right. The value is typed into
    an invisible label over it that shows only while it is being edited. */
class VyrHorizontalSliderLookAndFeel : public Theme::ThemedTextLookAndFeel
{
public:
    VyrHorizontalSliderLookAndFeel();

    /** The bar's width when the slider's definition gives no "barWidth". */
    virtual float getBarWidth() const;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    void themeChanged() override;

    /** The value text drawn beside the bar; with rateReadsOff, a slider whose lookup id
        contains "rate" reads "Off" at its maximum. */
    static juce::String valueText (const juce::Slider& slider, bool rateReadsOff);

    /** The definitions of every slider drawn by this look and its variants. */
    static Theme::SliderStyleCache& styleCache();

protected:
    /** Draws the bar and its value for a proportion p (0..1) of the range. */
    virtual void drawBar (juce::Graphics&, juce::Rectangle<float> area, float proportion, juce::Slider&);

    /** The bar width for a definition: its "barWidth", else getBarWidth(). */
    float barWidthFor (const Theme::SliderDefinition& definition) const;

public:
    /** The track, the bar's fill (or hover) colour and the value's colour for a definition;
        hot while the mouse is over the slider or pressed on it. */
    struct BarColours
    {
        juce::Colour track, bar, text;
    };
    static BarColours barColours (const Theme::SliderDefinition&, bool hot, juce::Colour textFallback);

protected:
    static bool isHot (const juce::Slider& slider);

    /** Fills the track over the bar's width and leaves the bar colour set for the fill. */
    static void drawTrack (juce::Graphics&, juce::Rectangle<float> area, float width, const BarColours& colours);

    /** True while the slider's value box has its editor open. */
    static bool isBeingTyped (const juce::Slider& slider);

    static void drawValue (juce::Graphics&, const juce::String& text, const juce::Font&, juce::Colour,
                           juce::Rectangle<float> area, float barWidth);
};
