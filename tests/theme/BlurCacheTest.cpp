#include "theme/BlurCache.h"

#include "image-effects/StackBlur.h"

#include <gtest/gtest.h>

TEST (BlurCache, KeepsTheSourceAndAnOwnBlurredCopy)
{
    juce::Image source (juce::Image::ARGB, 20, 10, true, juce::SoftwareImageType());
    source.setPixelAt (10, 5, juce::Colours::white);

    BlurCache cache (3);
    cache.dirty = true;
    cache.update (source);

    EXPECT_TRUE (cache.source == source); // the same pixel data, not a copy
    EXPECT_FALSE (cache.blurred == source);
    EXPECT_FALSE (cache.dirty);
    EXPECT_EQ (source.getPixelAt (10, 5), juce::Colours::white); // the source is untouched

    auto expected = source.createCopy();
    ImageEffects::applyStackBlur (expected, 3);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ (cache.blurred.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB());

    // Every update recomputes: a changed source under the same pixel data is picked up.
    source.clear (source.getBounds(), juce::Colours::red);
    cache.update (source);
    EXPECT_EQ (cache.blurred.getPixelAt (0, 0), juce::Colours::red);

    cache.update (juce::Image());
    EXPECT_FALSE (cache.source.isValid());
    EXPECT_FALSE (cache.blurred.isValid());
}
