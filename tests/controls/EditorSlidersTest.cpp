// The sliders in the real editor: created once the theme has loaded, children of the content
// at the default theme's places, and listed in the debug report.

#include "editor/FrameworkEditor.h"
#include "look-and-feels/CustomSlider.h"
#include "processor/FrameworkProcessor.h"
#include "theme/ThemeDebugReport.h"

#include "support/MessagePump.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

TEST (EditorSliders, TheDefaultThemePlacesEverySliderBelowTheTopBar)
{
    TempHome home;
    FrameworkProcessor processor;
    FrameworkEditor editor (processor);
    auto& content = *editor.getContent();
    ASSERT_TRUE (MessagePump::until ([&] { return content.isInterfaceBuilt(); }));

    auto& manager = content.getSliderManager();
    ASSERT_EQ (manager.sliders.size(), 13u);
    for (const auto& slider : manager.sliders)
    {
        SCOPED_TRACE (slider->getName());
        EXPECT_EQ (slider->getParentComponent(), &content);
        EXPECT_TRUE (slider->isVisible());
        EXPECT_TRUE (content.getLocalBounds().contains (slider->getBoundsInParent()));
    }
    // "wow": x 369.63, y 50 below the 62-pixel top bar, 212 x 13.
    auto* wow = manager.findSliderByThemeLookupID ("wow");
    ASSERT_NE (wow, nullptr);
    EXPECT_EQ (wow->getBounds(), juce::Rectangle<int> (369, 112, 212, 13));
    EXPECT_NEAR (wow->getTransform().getTranslationX(), 0.63, 1e-3);

    // No two sliders overlap.
    for (size_t i = 0; i < manager.sliders.size(); ++i)
        for (size_t j = i + 1; j < manager.sliders.size(); ++j)
            EXPECT_FALSE (manager.sliders[i]->getBoundsInParent().intersects (manager.sliders[j]->getBoundsInParent()))
                << manager.sliders[i]->getName() << " / " << manager.sliders[j]->getName();

    const ThemeDebugReport::Content report { "Vyr", {}, manager.getSliderComponents(), {} };
    const auto text = ThemeDebugReport::buildText (report, juce::File(), juce::Time());
    EXPECT_TRUE (text.contains ("=== SLIDERS (13 total) ==="));
    EXPECT_TRUE (text.contains ("  Name: Wow\n  Theme ID: wow\n  Bounds: 369 112 212 13\n  LookAndFeel: VyrHorizontalSlider\n"));
}
