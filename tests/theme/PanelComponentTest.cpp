// Plain panels: look-and-feel choice, the glass settings, registration with a backdrop
// source in the window and what a backdrop changes on screen.

#include "theme/GlassBackgroundSource.h"
#include "theme/PanelComponent.h"
#include "theme/PanelLookAndFeel_Default.h"

#include "image-effects/StackBlur.h"

#include "PanelTestImages.h"

#include <gtest/gtest.h>

using namespace Theme;
using PanelTestImages::samePixels;
using PanelTestImages::snapshot;

namespace
{
    PanelDefinition glassPanel (std::optional<int> downsample = {}, std::optional<float> radius = {})
    {
        PanelDefinition d;
        d.glass = true;
        d.glassDownsample = downsample;
        d.glassBlurRadius = radius;
        return d;
    }

    /** A window background that hands out a striped picture of any area it is asked for. */
    struct StripedSource : juce::Component, GlassBackgroundSource
    {
        void captureBackground (juce::Image& target, juce::Rectangle<int> area, int downsample) override
        {
            ++captures;
            lastArea = area;
            lastDownsample = downsample;
            target = juce::Image (juce::Image::ARGB, std::max (1, area.getWidth() / downsample),
                                  std::max (1, area.getHeight() / downsample), true);
            for (int x = 0; x < target.getWidth(); x += 2)
                target.clear ({ x, 0, 1, target.getHeight() }, juce::Colours::yellow);
        }

        int captures = 0, lastDownsample = 0;
        juce::Rectangle<int> lastArea;
    };

}

TEST (PanelComponent, NamesItselfAndFallsBackToTheDefaultLook)
{
    PanelDefinition unknownLook;
    unknownLook.lookAndFeel = "Unregistered";

    for (const auto& definition : { PanelDefinition {}, unknownLook })
    {
        PanelComponent panel ("tone", definition);
        EXPECT_EQ (panel.getName(), "Panel_tone");
        EXPECT_EQ (panel.lookAndFeel, getPanelLookAndFeel ("Default"));
        bool self = true, children = false;
        panel.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
        EXPECT_TRUE (children);
    }
}

TEST (PanelComponent, GlassSettingsAreClampedAndTheBlurRadiusRoundsHalvesToEven)
{
    struct Case { PanelDefinition definition; int downsample; float radius; unsigned cacheRadius; };
    const Case cases[] = {
        { glassPanel(), 4, 6.0f, 6 },
        { glassPanel (0, {}), 1, 6.0f, 6 },
        { glassPanel (3, -3.0f), 3, 0.0f, 1 },
        { glassPanel ({}, 2.5f), 4, 2.5f, 2 },
        { glassPanel ({}, 3.5f), 4, 3.5f, 4 },
    };

    for (const auto& c : cases)
    {
        PanelComponent panel ("p", c.definition);
        EXPECT_TRUE (panel.isGlassActive());
        EXPECT_EQ (panel.getGlassDownsample(), c.downsample);
        EXPECT_EQ (panel.getGlassBlurRadius(), c.radius);
        ASSERT_NE (panel.getBlurCache(), nullptr);
        EXPECT_EQ (panel.getBlurCache()->radius, c.cacheRadius);
        EXPECT_EQ (panel.getGlassTint().getARGB(), 0u);
    }

    auto tinted = glassPanel();
    tinted.glassTint = ColourValue::literal (juce::Colour (0x40102030));
    EXPECT_EQ (PanelComponent ("p", tinted).getGlassTint().getARGB(), 0x40102030u);

    PanelComponent plain ("p", {});
    EXPECT_FALSE (plain.isGlassActive());
    EXPECT_EQ (plain.getBlurCache(), nullptr);
}

TEST (PanelComponent, GlassWithoutASourceDrawsLikeAPlainPanel)
{
    PanelDefinition withHeader;
    withHeader.header = PanelHeaderDefinition { juce::String ("Tone"), {} };
    auto glass = withHeader;
    glass.glass = true;
    glass.glassTint = ColourValue::literal (juce::Colour (0x80ff0000));

    PanelComponent plainPanel ("a", withHeader), glassPanelComponent ("b", glass);
    plainPanel.setSize (160, 90);
    glassPanelComponent.setSize (160, 90);
    EXPECT_TRUE (samePixels (snapshot (plainPanel), snapshot (glassPanelComponent)));
}

TEST (PanelComponent, RegistersWithTheWindowsSourceAndShowsItsBlurredCapture)
{
    StripedSource window;
    window.setSize (400, 300);
    juce::Component holder;
    holder.setBounds (50, 40, 300, 200);
    window.addAndMakeVisible (holder);

    auto definition = glassPanel (2, 3.0f);
    PanelComponent panel ("glass", definition);
    panel.setBounds (10, 20, 120, 60);
    holder.addAndMakeVisible (panel);

    ASSERT_EQ (panel.getGlassSource(), &window);
    ASSERT_EQ (window.glassListeners.size(), 1u);
    EXPECT_EQ (window.captures, 1);
    EXPECT_EQ (window.lastArea, juce::Rectangle<int> (60, 60, 120, 60)); // the panel in the window's coordinates
    EXPECT_EQ (window.lastDownsample, 2);

    // The glass image is the capture blurred at the cache's radius.
    juce::Image expected;
    window.captureBackground (expected, window.lastArea, 2);
    ImageEffects::applyStackBlur (expected, 3);
    ASSERT_TRUE (panel.getGlassImage().isValid());
    EXPECT_TRUE (samePixels (panel.getGlassImage(), expected));

    // The source asks for a refresh: the panel captures again.
    window.notifyGlassListeners();
    EXPECT_EQ (window.captures, 3);

    // Moving the panel elsewhere in the same window keeps one registration.
    holder.removeChildComponent (&panel);
    window.addAndMakeVisible (panel);
    EXPECT_EQ (window.glassListeners.size(), 1u);

    // The backdrop shows under the panel: the glass panel differs from a plain one.
    PanelComponent plain ("plain", {});
    plain.setSize (panel.getWidth(), panel.getHeight());
    EXPECT_FALSE (samePixels (snapshot (panel), snapshot (plain)));

    // Turning glass off by a reload unregisters and drops the backdrop at once.
    panel.applyDefinition ({});
    EXPECT_TRUE (window.glassListeners.empty());
    EXPECT_FALSE (panel.getGlassImage().isValid());
    EXPECT_TRUE (samePixels (snapshot (panel), snapshot (plain)));

    // A panel deleted while registered leaves no listener behind.
    {
        PanelComponent shortLived ("short", definition);
        shortLived.setSize (30, 30);
        window.addAndMakeVisible (shortLived);
        EXPECT_EQ (window.glassListeners.size(), 1u);
    }
    EXPECT_TRUE (window.glassListeners.empty());
}

TEST (PanelComponent, HeaderAreaIsCutToThePanelHeight)
{
    PanelDefinition tallHeader;
    tallHeader.header = PanelHeaderDefinition { juce::String(), 50.0f };
    PanelComponent panel ("p", tallHeader);
    panel.setSize (200, 40);

    // The engraved line sits on the last row of the 40-pixel header area.
    const auto image = snapshot (panel);
    juce::Image background (juce::Image::ARGB, 200, 40, true);
    {
        juce::Graphics g (background);
        getPanelLookAndFeel ("Default")->drawPanelBackground (g, { 0, 0, 200, 40 }, tallHeader);
    }
    EXPECT_NE (image.getPixelAt (100, 39), background.getPixelAt (100, 39));
    EXPECT_EQ (image.getPixelAt (100, 20), background.getPixelAt (100, 20));
}
