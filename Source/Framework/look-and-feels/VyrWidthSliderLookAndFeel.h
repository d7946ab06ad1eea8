#pragma once

#include "VyrHorizontalSliderLookAndFeel.h"

/** The stereo-width slider: the product bar filled symmetrically from its centre. */
class VyrWidthSliderLookAndFeel : public VyrHorizontalSliderLookAndFeel
{
protected:
    void drawBar (juce::Graphics&, juce::Rectangle<float> area, float proportion, juce::Slider&) override;
};
