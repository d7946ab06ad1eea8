/*
 * Checks the theme-aware base look and the horizontal slider look's shared style cache. Painting a
 * slider fills the cache. themeChanged called on the test's thread empties it at once. Called from
 * another thread, it leaves the cache alone until the message loop runs and then empties it there.
 */
#include "look-and-feels/CustomSlider.h"
#include "look-and-feels/LookAndFeelRegistry.h"
#include "look-and-feels/VyrHorizontalSliderLookAndFeel.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    // The image is at least 1 x 1, so a component with no size still goes through a full paint.
    void paintOnce (juce::Component& component)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
        juce::Graphics g (image);
        component.paintEntireComponent (g, false);
    }
}

TEST (ThemedLookAndFeel, BaseHasNoTextSettingsAndNoOptions)
{
    Theme::ThemedLookAndFeel look;
    juce::Slider slider;
    look.setFontSize (20.0f);
    look.setTextColour (juce::Colours::red);
    look.setTypeface (nullptr);
    // The base look has no options, so any position gives -1.
    EXPECT_EQ (look.getOptionIndexAt (10.0f, slider), -1);
}

TEST (ThemedLookAndFeel, ThemeChangeDropsTheStyleCacheOnTheMessageThreadEvenWhenCommittedElsewhere)
{
    auto* look = dynamic_cast<VyrHorizontalSliderLookAndFeel*> (Theme::LookAndFeelRegistry::getInstance()->find ("VyrHorizontalSlider"));
    ASSERT_NE (look, nullptr);

    CustomSlider slider;
    Theme::LookAndFeelRegistry::applyLookAndFeel (&slider, "VyrHorizontalSlider");
    slider.setBounds (0, 0, 200, 20);

    paintOnce (slider);
    // The first paint puts at least one style into the static cache.
    ASSERT_GE (VyrHorizontalSliderLookAndFeel::styleCache().size(), 1u);
    look->themeChanged();
    EXPECT_EQ (VyrHorizontalSliderLookAndFeel::styleCache().size(), 0u);

    paintOnce (slider);
    ASSERT_GE (VyrHorizontalSliderLookAndFeel::styleCache().size(), 1u);
    // themeChanged runs on a separate thread, and join waits for it to finish before the cache is
    // checked.
    std::thread ([look] { look->themeChanged(); }).join();
    EXPECT_GE (VyrHorizontalSliderLookAndFeel::styleCache().size(), 1u);  // not touched from the other thread
    // Runs the message loop until the clear deferred from the other thread has taken effect.
    EXPECT_TRUE (MessagePump::until ([] { return VyrHorizontalSliderLookAndFeel::styleCache().size() == 0; }));

    slider.setLookAndFeel (nullptr);
}
