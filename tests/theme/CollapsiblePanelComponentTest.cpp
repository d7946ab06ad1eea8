// Collapsible panels: sizes, the eased animation frame by frame, header clicks and drawing.

#include "theme/CollapsiblePanelComponent.h"
#include "theme/GlassBackgroundSource.h"
#include "theme/ThemeManager.h"

#include "PanelTestImages.h"

#include <gtest/gtest.h>

using namespace Theme;
using PanelTestImages::samePixels;
using PanelTestImages::snapshot;

namespace
{
    // Sets collapsible and the given sizes; any optional not passed stays empty.
    PanelDefinition collapsible (std::optional<float> width, std::optional<float> height,
                                 std::optional<float> collapsedWidth = {})
    {
        PanelDefinition d;
        d.collapsible = true;
        d.width = width;
        d.height = height;
        d.collapsedWidth = collapsedWidth;
        return d;
    }

    // Calls mouseDown directly with a click count of 1 at a local point, bypassing the desktop's
    // hit testing.
    void click (juce::Component& c, int x, int y)
    {
        const juce::Point<float> at ((float) x, (float) y);
        const auto now = juce::Time::getCurrentTime();
        c.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, {}, 0.0f, 0.0f, 0.0f,
                                       0.0f, 0.0f, &c, &c, now, at, now, 1, false));
    }

    // At most 20 ticks, so an animation that never ends cannot loop forever.
    void runAnimation (CollapsiblePanelComponent& panel)
    {
        for (int tick = 0; tick < 20 && panel.isAnimating(); ++tick)
            panel.advanceAnimation();
    }

}

// The easing is 1 - (1 - p)^3, and the result is rounded. For example, 30 + 170 × 0.875 = 178.75,
// which rounds to 179. A collapsedWidth of 40 is raised to 60 and 99.5 becomes 100.
TEST (CollapsiblePanel, SizesBetweenCollapsedAndExpanded)
{
    // The worked example: at progress 0.5 (eased 0.875) 60 x 30 -> 300 x 200 measures 270 x 179.
    EXPECT_EQ (CollapsiblePanelComponent::interpolateSize (60, 300, 0.5f), 270);
    EXPECT_EQ (CollapsiblePanelComponent::interpolateSize (30, 200, 0.5f), 179);
    EXPECT_EQ (CollapsiblePanelComponent::interpolateSize (30, 200, 1.7f), 200); // progress is clamped

    // The collapsed height is 30. A panel with no height keeps that height when it expands.
    EXPECT_EQ (CollapsiblePanelComponent ("p", collapsible (300, 200, 40)).getCollapsedWidth(), 60);
    EXPECT_EQ (CollapsiblePanelComponent ("p", collapsible (300, 200, 99.5f)).getCollapsedWidth(), 100);

    // Without collapsedWidth: the title's width in the default font at half the strip, plus 24.
    auto titled = collapsible (300, {});
    titled.header = PanelHeaderDefinition { juce::String ("Saturation and tape compression"), {} };
    CollapsiblePanelComponent panel ("p", titled);
    const int titleWidth = (int) std::ceil (juce::Font (15.0f).getStringWidthFloat (*titled.header->text)) + 24;
    ASSERT_GT (titleWidth, 60);
    EXPECT_EQ (panel.getCollapsedWidth(), titleWidth);
    EXPECT_EQ (panel.getCurrentWidth(), titleWidth);
    EXPECT_EQ (panel.getCurrentHeight(), 30);

    panel.setExpanded (true);
    runAnimation (panel);
    EXPECT_EQ (panel.getCurrentWidth(), 300);
    EXPECT_EQ (panel.getCurrentHeight(), 30); // no height: it only grows wider
}

// The step is 5/36. After the first tick, p ≈ 0.139 and the eased value ≈ 0.361, giving 60 + 240 ×
// 0.361 ≈ 147 and 30 + 170 × 0.361 ≈ 91. The eighth tick reaches progress 1 and ends the
// animation, and every tick requests a layout once.
TEST (CollapsiblePanel, AnimatesInEightEasedTicksAndReversesMidWay)
{
    CollapsiblePanelComponent panel ("p", collapsible (300, 200, 60));
    int expandCalls = 0, layoutCalls = 0;
    std::vector<bool> announced;
    panel.onExpandedChange = [&] (CollapsiblePanelComponent& p, bool expanding)
    {
        // onExpandedChange runs before the state flips, so isExpanded still reports the old value.
        EXPECT_NE (p.isExpanded(), expanding); // still the old state
        announced.push_back (expanding);
        ++expandCalls;
    };
    panel.onLayoutRequest = [&] (CollapsiblePanelComponent&) { ++layoutCalls; };

    panel.setExpanded (true);
    EXPECT_TRUE (panel.isAnimating());

    // Frame sizes: progress k * 5/36, eased out cubically.
    std::vector<juce::Point<int>> frames;
    for (int tick = 0; tick < 8; ++tick)
    {
        panel.advanceAnimation();
        frames.push_back ({ panel.getCurrentWidth(), panel.getCurrentHeight() });
    }
    const std::vector<juce::Point<int>> expected {
        { 147, 91 }, { 210, 136 }, { 252, 166 }, { 279, 185 }, { 293, 195 }, { 299, 199 }, { 300, 200 }, { 300, 200 },
    };
    EXPECT_EQ (frames, expected);
    EXPECT_FALSE (panel.isAnimating());
    EXPECT_EQ (layoutCalls, 8);

    // Setting the same state at rest does nothing.
    panel.setExpanded (true);
    EXPECT_EQ (expandCalls, 1);

    // Collapse, then re-expand after three ticks: the animation turns round from where it is.
    panel.setExpanded (false);
    for (int tick = 0; tick < 3; ++tick)
        panel.advanceAnimation();
    const float turnedAt = panel.getAnimationProgress();
    EXPECT_NEAR (turnedAt, 1.0f - 3.0f * CollapsiblePanelComponent::animationStep, 1.0e-5f);
    panel.setExpanded (true);
    EXPECT_TRUE (panel.isAnimating());
    int ticks = 0;
    while (panel.isAnimating() && ticks < 20)
    {
        panel.advanceAnimation();
        ++ticks;
    }
    // Reversing keeps the current progress, so going back up takes exactly the three steps already
    // taken.
    EXPECT_EQ (ticks, 3);
    EXPECT_EQ (announced, (std::vector<bool> { true, false, true }));
}

// Only the top 30 pixels toggle the panel, at any x. The content component lets clicks through to
// its children but does not take them itself.
TEST (CollapsiblePanel, OnlyClicksOnTheHeaderStripToggle)
{
    CollapsiblePanelComponent panel ("p", collapsible (300, 200, 60));
    panel.setSize (60, 200);

    click (panel, 5, 30);
    EXPECT_FALSE (panel.isExpanded());
    click (panel, 5, 29);
    EXPECT_TRUE (panel.isExpanded());
    click (panel, 59, 0);
    EXPECT_FALSE (panel.isExpanded());

    bool self = false, children = false;
    panel.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self && children);
    panel.contentComponent.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);

    panel.setSize (120, 80);
    // The content is inset by 1 pixel on the left, top and right, and by 2 pixels at the bottom.
    EXPECT_EQ (panel.contentComponent.getBounds(), juce::Rectangle<int> (1, 1, 118, 77));
}

TEST (CollapsiblePanel, DrawsLikeAPlainPanelBackgroundAndFadesTheDividerIn)
{
    auto definition = collapsible (200, 120, 60);
    CollapsiblePanelComponent panel ("p", definition);
    panel.setExpanded (true);
    runAnimation (panel);
    panel.setSize (200, 120);

    // No canvas image in the theme: exactly the default panel background.
    juce::Image plain (juce::Image::ARGB, 200, 120, true);
    {
        juce::Graphics g (plain);
        getPanelLookAndFeel ("Default")->drawPanelBackground (g, { 0, 0, 200, 120 }, definition);
    }
    // With no canvas image set in the theme, the panel draws exactly what the default
    // look-and-feel draws for the same definition.
    EXPECT_TRUE (samePixels (snapshot (panel), plain));

    // A divider too near either edge is not drawn; one inside is, in white at alpha 41.
    for (float x : { 2.0f, 198.0f })
    {
        auto edge = definition;
        edge.dividerX = x;
        panel.applyDefinition (edge);
        EXPECT_TRUE (samePixels (snapshot (panel), plain)) << x;
    }

    auto divided = definition;
    divided.dividerX = 100.0f;
    panel.applyDefinition (divided);
    juce::Image expected = plain.createCopy();
    {
        juce::Graphics g (expected);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 41));
        // The divider is a 1 pixel wide line that starts at y 7 and is 104 pixels tall.
        g.fillRect (juce::Rectangle<float> (100.0f, 7.0f, 1.0f, 116.0f - 5.0f - 7.0f));
    }
    EXPECT_TRUE (samePixels (snapshot (panel), expected));

    // Glass changes nothing on a collapsible panel, even with a backdrop source around it.
    struct Source : juce::Component, GlassBackgroundSource
    {
        void captureBackground (juce::Image& target, juce::Rectangle<int> area, int) override
        {
            target = juce::Image (juce::Image::ARGB, area.getWidth(), area.getHeight(), false);
            target.clear (target.getBounds(), juce::Colours::yellow);
        }
    } window;
    window.setSize (400, 300);
    auto glass = definition;
    glass.glass = true;
    CollapsiblePanelComponent glassPanel ("g", glass);
    glassPanel.setExpanded (true);
    runAnimation (glassPanel);
    glassPanel.setSize (200, 120);
    window.addAndMakeVisible (glassPanel);
    // The glass image is captured from the yellow source, but the drawn pixels still match the
    // plain background.
    EXPECT_TRUE (glassPanel.getGlassImage().isValid());
    EXPECT_TRUE (samePixels (snapshot (glassPanel), plain));
}

TEST (CollapsiblePanel, TheCanvasShowsThroughItsInterior)
{
    auto& theme = ThemeManager::getInstance();
    juce::Image canvas (juce::Image::RGB, 100, 50, false);
    canvas.clear (canvas.getBounds(), juce::Colour (0xff00ff00));
    // The asset is registered in the shared registry. Only the global reference is restored after
    // the snapshot.
    theme.assets.registerImage ("panelTestCanvas", canvas);
    const auto savedReference = theme.global.canvasBackgroundImage;
    theme.global.canvasBackgroundImage = AssetRef { AssetRef::kindImage, "panelTestCanvas", 0, true };

    juce::Component owner;
    owner.setSize (400, 200);
    // This property marks the owner whose canvas image the panel shows through.
    owner.getProperties().set ("canvasBackgroundOwner", true);
    CollapsiblePanelComponent panel ("p", collapsible (200, 120, 60));
    panel.setBounds (50, 40, 200, 120);
    owner.addAndMakeVisible (panel);

    const auto image = snapshot (panel);
    theme.global.canvasBackgroundImage = savedReference;

    // Green canvas under the translucent shading in the middle; the corner stays outside.
    const auto middle = image.getPixelAt (100, 60);
    // A middle pixel dominated by green and fully opaque shows the canvas under the shading. The
    // corner pixel stays partly transparent.
    EXPECT_GT (middle.getGreen(), middle.getRed() + 40);
    EXPECT_EQ (middle.getAlpha(), 255);
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 255);
}
