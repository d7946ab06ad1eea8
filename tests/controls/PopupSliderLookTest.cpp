#include "controls/ABCompareSliderLookAndFeel.h"
#include "controls/AutoGainSliderLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
    /** A 200 × 10 slider drawn by the look at a value; whether the bar's middle row is lit at x. */
    template <typename Look>
    juce::Image draw (Look& look, double minimum, double maximum, double value)
    {
        juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
        slider.setRange (minimum, maximum, 0.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.setLookAndFeel (&look);
        slider.setBounds (0, 0, 200, 10);
        juce::Image image (juce::Image::ARGB, 200, 10, true);
        juce::Graphics g (image);
        slider.paintEntireComponent (g, false);
        slider.setLookAndFeel (nullptr);
        return image;
    }

    bool lit (const juce::Image& image, int x) { return image.getPixelAt (x, 5).getAlpha() > 128; }
}

// The correction bar fills from its centre (0 dB) towards the value; the blend bar from its
// left edge. Both keep their outline at the ends.
TEST (PopupSliderLooks, CorrectionFillsFromTheCentreBlendFromTheLeft)
{
    AutoGainSliderLookAndFeel correctionLook;
    struct Case { double value; int litX, darkX; };
    for (const auto& c : { Case { 10.0, 140, 60 }, Case { -10.0, 60, 140 } })
    {
        const auto image = draw (correctionLook, -20.0, 20.0, c.value);
        EXPECT_TRUE (lit (image, c.litX)) << c.value;
        EXPECT_FALSE (lit (image, c.darkX)) << c.value;
    }
    const auto atZero = draw (correctionLook, -20.0, 20.0, 0.0);
    // The one-pixel centre line straddles two pixel columns.
    EXPECT_GT (atZero.getPixelAt (99, 5).getAlpha() + atZero.getPixelAt (100, 5).getAlpha(), 200);
    EXPECT_FALSE (lit (atZero, 60));
    EXPECT_FALSE (lit (atZero, 140));

    ABCompareSliderLookAndFeel blendLook;
    const auto blend = draw (blendLook, 0.0, 1.0, 0.4);
    EXPECT_TRUE (lit (blend, 20));
    EXPECT_TRUE (lit (blend, 70));
    EXPECT_FALSE (lit (blend, 120));
    EXPECT_FALSE (lit (blend, 180));
}
