// Where layoutSliders puts the sliders: theme positions to the sub-pixel, panel grids in sort
// order, and the fallback grid.

#include "SliderTestSupport.h"

#include "theme/PanelManager.h"

#include <gtest/gtest.h>

using namespace SliderTestSupport;

namespace
{
    /** Sliders handed straight to the manager, with the given theme properties. */
    juce::Slider& addSlider (SliderManager& manager, std::initializer_list<std::pair<const char*, juce::var>> properties)
    {
        // Bypasses createSliders: the slider holds only the given theme properties, with no
        // parameter.
        auto slider = std::make_unique<juce::Slider>();
        for (const auto& [key, value] : properties)
            slider->getProperties().set (key, value);
        slider->setVisible (true);
        manager.sliders.push_back (std::move (slider));
        // A null parameter entry keeps sliders and sliderParameters the same length.
        manager.sliderParameters.push_back (nullptr);
        return *manager.sliders.back();
    }

    // Theme coordinates are offset by this area's top-left, so themeY 115.1 lands at 56 + 115 =
    // 171.
    const juce::Rectangle<int> content { 0, 56, 836, 394 };
}

TEST (SliderLayout, ThemePositionsToTheSubPixel)
{
    TestProcessor p;
    ScopedTestTheme theme (defaultThemeText()); // its "slider" entry: 199 x 13
    SliderManager manager (p.processor);

    // Without themeWidth and themeHeight the theme's "slider" size 199 x 13 is used; the 0.1 left
    // over from 115.1 becomes a transform translation.
    auto& fraction = addSlider (manager, { { "themeX", 369.0 }, { "themeY", 115.1 } });
    // A width of 199.5 rounds up to 200 in the bounds, and the x-scale 199.5 / 200 = 0.9975
    // restores the exact width.
    auto& scaled = addSlider (manager, { { "themeX", 10.0 }, { "themeY", 20.0 }, { "themeWidth", 199.5 }, { "themeHeight", 13.0 } });
    auto& whole = addSlider (manager, { { "themeX", 1.0 }, { "themeY", 2.0 }, { "themeWidth", 30.0 }, { "themeHeight", 40.0 } });
    auto& hidden = addSlider (manager, { { "themeX", 4.0 }, { "themeY", 5.0 } });
    hidden.setVisible (false);
    // Sliders marked as reparented to a collapsible panel keep their bounds; layout skips them.
    auto& adopted = addSlider (manager, { { "themeX", 1.0 }, { "themeY", 1.0 }, { "themeReparentedToCollapsiblePanel", true } });
    adopted.setBounds (7, 7, 7, 7);
    // Whole-pixel values replace this earlier translation with the identity.
    whole.setTransform (juce::AffineTransform::translation (3.0f, 3.0f));

    manager.layoutSliders (content);

    EXPECT_EQ (fraction.getBounds(), juce::Rectangle<int> (369, 171, 199, 13));
    const auto t = fraction.getTransform();
    EXPECT_NEAR (t.getTranslationY(), 0.1, 1e-3);
    EXPECT_NEAR (t.getTranslationX(), 0.0, 1e-6);
    EXPECT_FLOAT_EQ (t.mat00, 1.0f);

    EXPECT_EQ (scaled.getBounds(), juce::Rectangle<int> (10, 76, 200, 13));
    EXPECT_NEAR (scaled.getTransform().mat00, 0.9975, 1e-6);
    EXPECT_TRUE (whole.getTransform().isIdentity());
    EXPECT_EQ (whole.getBounds(), juce::Rectangle<int> (1, 58, 30, 40));
    EXPECT_EQ (hidden.getBounds(), juce::Rectangle<int> (4, 61, 199, 13)); // hidden and still placed
    EXPECT_EQ (adopted.getBounds(), juce::Rectangle<int> (7, 7, 7, 7));    // its collapsible panel places it
}

TEST (SliderLayout, FallbackGridOfFiveColumns)
{
    TestProcessor p;
    ScopedTestTheme theme (defaultThemeText());
    SliderManager manager (p.processor);
    for (int i = 0; i < 6; ++i)
        addSlider (manager, {});
    // Only a themeX, no themeY, so it joins the grid at index 6: column 1, row 1.
    auto& onlyX = addSlider (manager, { { "themeX", 300.0 } }); // half a position is no position

    manager.layoutSliders (content);

    EXPECT_EQ (manager.sliders[0]->getBounds(), juce::Rectangle<int> (0, 56, 199, 13));
    // Each column is 199 wide plus a 20 pixel gap, so column 4 starts at 4 x 219.
    EXPECT_EQ (manager.sliders[4]->getBounds(), juce::Rectangle<int> (4 * 219, 56, 199, 13));
    // Five columns: index 5 wraps to the second row, 13 + 20 = 33 pixels lower.
    EXPECT_EQ (manager.sliders[5]->getBounds(), juce::Rectangle<int> (0, 56 + 33, 199, 13));
    EXPECT_EQ (onlyX.getBounds(), juce::Rectangle<int> (219, 56 + 33, 199, 13));
}

TEST (SliderLayout, PanelGridsInSortOrderWithoutHiddenSliders)
{
    TestProcessor p;
    // No "slider" entry: the default cell is 130 x 150.
    ScopedTestTheme theme (R"({ "panels": {
        "grid": { "x": 10, "y": 20, "width": 600, "height": 300, "columns": 2, "spacing": 5 },
        "zero": { "x": 0, "y": 0, "width": 100, "height": 100, "columns": 0 } } })");
    PanelManager panels;
    panels.createPanels();
    // Panel content areas must be laid out before layoutSliders looks them up through
    // panelManager.
    panels.layoutPanels (content);
    SliderManager manager (p.processor);
    manager.panelManager = &panels;

    // This top offset of 99 is ignored: only the first slider in sort order sets the grid's
    // offset.
    auto& late = addSlider (manager, { { "themePanel", "grid" }, { "themeSortOrder", 30 }, { "themeTopOffset", 99 } });
    auto& hidden = addSlider (manager, { { "themePanel", "grid" }, { "themeSortOrder", 5 } });
    hidden.setVisible (false);
    hidden.setBounds (1, 2, 3, 4);
    auto& firstTen = addSlider (manager, { { "themePanel", "grid" }, { "themeSortOrder", 10 }, { "themeTopOffset", 4 },
                                           { "themeWidth", 50.0 }, { "themeHeight", 20.0 } });
    auto& secondTen = addSlider (manager, { { "themePanel", "grid" }, { "themeSortOrder", 10 } });
    // A panel name that does not exist leaves the slider's bounds untouched.
    auto& unknown = addSlider (manager, { { "themePanel", "nowhere" } });
    unknown.setBounds (9, 9, 9, 9);
    auto& noColumns = addSlider (manager, { { "themePanel", "zero" } });
    auto& inPanel = addSlider (manager, { { "themePanel", "grid" }, { "themeX", 1.5 }, { "themeY", 2.0 } });

    manager.layoutSliders (content);

    const auto area = *panels.getPanelContentArea ("grid", content);
    // Sorted 10, 10, 30 (equal orders keep their creation order); the top offset is the first's.
    EXPECT_EQ (firstTen.getBounds(), juce::Rectangle<int> (area.getX(), area.getY() + 4, 50, 20));
    // The second cell starts one default cell width plus spacing to the right: 130 + 5 = 135.
    EXPECT_EQ (secondTen.getBounds(), juce::Rectangle<int> (area.getX() + 135, area.getY() + 4, 130, 150));
    // With two columns the third slider wraps: 150 cell height + 5 spacing = 155 below the first
    // row, still under the first slider's offset of 4.
    EXPECT_EQ (late.getBounds(), juce::Rectangle<int> (area.getX(), area.getY() + 4 + 155, 130, 150));
    EXPECT_EQ (hidden.getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_EQ (unknown.getBounds(), juce::Rectangle<int> (9, 9, 9, 9));
    EXPECT_EQ (noColumns.getPosition(), panels.getPanelContentArea ("zero", content)->getPosition()); // one column, no division by 0
    // themeX 1.5 inside a panel is placed at the whole pixel 1, relative to the panel's content
    // area, with the 0.5 left in the transform.
    EXPECT_EQ (inPanel.getPosition(), area.getPosition() + juce::Point<int> (1, 2)); // a position inside its panel
    EXPECT_NEAR (inPanel.getTransform().getTranslationX(), 0.5, 1e-6);
}
