// The animated background: its layers painted into images, the palette it follows, the
// lines that fit, the 4x text cache and the frame-only repaint of its animation.

#include "gui-components/FrameClockTimer.h"
#include "gui-components/VyrBackgroundComponent.h"
#include "look-and-feels/ScopedTestTheme.h"
#include "theme/EmbeddedResource.h"
#include "support/ImageDifference.h"
#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

using GUIComponents::VyrBackgroundComponent;

namespace
{
    const char* paletteTheme = R"({ "global": { "fontMono": "Inter-13-plain",
        "palette": { "accentPrimary": "#FFD74949", "accentSecondary": "#FF3FBAD8", "textBody": "#FF5D6668" } } })";

    std::unique_ptr<VyrBackgroundComponent> themedBackground (int width, int height)
    {
        auto background = std::make_unique<VyrBackgroundComponent>();
        background->initialise();
        background->applyTheme();
        background->setSize (width, height);
        return background;
    }

    juce::Image snapshot (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), false, 1.0f);
    }

    /** Rows (within x0..x1) holding a pixel close to the colour. */
    std::vector<int> rowsWithColour (const juce::Image& image, juce::Colour colour, int x0, int x1)
    {
        std::vector<int> rows;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = x0; x < x1; ++x)
            {
                const auto p = image.getPixelAt (x, y);
                if (p.getAlpha() > 200 && std::abs (p.getRed() - colour.getRed()) < 24
                    && std::abs (p.getGreen() - colour.getGreen()) < 24 && std::abs (p.getBlue() - colour.getBlue()) < 24)
                {
                    rows.push_back (y);
                    break;
                }
            }
        return rows;
    }
}

TEST (VyrBackground, PaintsTheMarkTheAccentBlockAndTheReelFrameInThePalettesColours)
{
    ScopedTestTheme theme (paletteTheme);
    auto background = themedBackground (836, 450);
    const auto image = snapshot (*background);

    EXPECT_EQ (image.getPixelAt (40, 100), juce::Colour (0xff3fbad8));   // accent block
    EXPECT_EQ (image.getPixelAt (126 + 5, 55), juce::Colour (0xffffffff)); // the mark's white band
    EXPECT_EQ (image.getPixelAt (126 + 20, 10), juce::Colour (0xffd74949)); // its orange band, recoloured
    EXPECT_EQ (image.getPixelAt (126 + 40, 10), juce::Colour (0xff3fbad8)); // its cyan band, recoloured
    EXPECT_EQ (image.getPixelAt (126 + 100, 10).getAlpha(), 0);             // outside the mark

    // The first reel frame sits at (157, 84) at its own size.
    const auto frameArea = background->getFrameArea();
    ASSERT_EQ (frameArea, juce::Rectangle<int> (157, 84, 133, 71));
    const auto frame = Theme::EmbeddedResource::find ("VyrReels00_png").decodeImage();
    ASSERT_EQ (frame.getBounds(), juce::Rectangle<int> (0, 0, 132, 70));
    int opaque = 0, same = 0;
    for (int y = 0; y < frame.getHeight(); ++y)
        for (int x = 0; x < frame.getWidth(); ++x)
            if (frame.getPixelAt (x, y).getAlpha() == 255)
            {
                ++opaque;
                same += image.getPixelAt (157 + x, 84 + y) == frame.getPixelAt (x, y) ? 1 : 0;
            }
    EXPECT_GT (opaque, 1000);
    EXPECT_EQ (same, opaque);
    EXPECT_EQ (image.getPixelAt (157 + 140, 84 + 35).getAlpha(), 0); // nothing beside the frame
}

TEST (VyrBackground, APaletteWithoutTheAccentsKeepsTheBuiltInColours)
{
    ScopedTestTheme theme ("{}");
    auto background = themedBackground (836, 450);
    const auto image = snapshot (*background);
    EXPECT_EQ (image.getPixelAt (126 + 20, 10), juce::Colour (0xffff6600));
    EXPECT_EQ (image.getPixelAt (40, 100), juce::Colour (0xff45ddff));
}

TEST (VyrBackground, MarkupColoursTheTextRuns)
{
    ScopedTestTheme theme (paletteTheme);
    auto background = themedBackground (836, 450);
    background->setAsciiText ("x{a}y{/}z\r\nq{q}r {\r\n{c}red");

    const auto& lines = background->getTextLines();
    ASSERT_EQ (lines.size(), 3u);
    ASSERT_EQ (lines[0].getNumAttributes(), 3);
    EXPECT_EQ (lines[0].getAttribute (0).colour, juce::Colour (0xff5d6668));
    EXPECT_EQ (lines[0].getAttribute (1).colour, juce::Colour (0xff3fbad8));
    EXPECT_EQ (lines[0].getAttribute (2).colour, juce::Colour (0xff5d6668));
    EXPECT_EQ (lines[1].getText(), "q{q}r {");
    EXPECT_EQ (lines[2].getText(), "red");
    EXPECT_EQ (lines[2].getAttribute (0).colour, juce::Colour (0xffd74949));
    EXPECT_EQ (lines[0].getAttribute (0).font.getHeight(), 13.0f);
}

TEST (VyrBackground, ShowsOnlyTheLinesThatFitBelowTheTopInset)
{
    ScopedTestTheme theme (paletteTheme);
    const juce::String lines = "{c}MMMMMMMM\r\n{c}MMMMMMMM\r\n{c}MMMMMMMM\r\n{c}MMMMMMMM";
    const juce::Colour red (0xffd74949);

    // 13-pixel lines from y = 73: in 110 pixels two fit (the third would end at 112).
    auto shortOne = themedBackground (400, 110);
    shortOne->setAsciiText (lines);
    auto tallOne = themedBackground (400, 200);
    tallOne->setAsciiText (lines);

    const auto shortRows = rowsWithColour (snapshot (*shortOne), red, 20, 120);
    const auto tallRows = rowsWithColour (snapshot (*tallOne), red, 20, 120);
    ASSERT_FALSE (shortRows.empty());
    EXPECT_GE (shortRows.front(), 73);
    EXPECT_LT (shortRows.back(), 99);
    EXPECT_GE (tallRows.back(), 99 + 3); // the taller one draws the third and fourth lines
    EXPECT_LT (tallRows.back(), 73 + 4 * 13);
}

TEST (VyrBackground, AResizeRebuildsTheTextLayerAtFourTimesTheNewSize)
{
    auto background = themedBackground (200, 100);
    snapshot (*background);
    EXPECT_EQ (background->getTextImage().getBounds(), juce::Rectangle<int> (0, 0, 800, 400));
    background->setSize (301, 77);
    snapshot (*background);
    EXPECT_EQ (background->getTextImage().getBounds(), juce::Rectangle<int> (0, 0, 1204, 308));
}

// The reels turn by the time that passed, at any rate the shared clock ticks at (it follows the
// display; a slow one ticks less often than the frames change).
TEST (VyrBackground, TheAnimationAdvancesEvery80MsAtAnyDisplayRateAndRepaintsOnlyTheFrame)
{
    for (const double ticksPerSecond : { 10.0, 30.0, 60.0, 144.0 })
    {
        FrameClockTimer::ManualClock clock;
        auto background = themedBackground (836, 450);
        ASSERT_TRUE (background->isAnimating());
        background->setVisible (true);
        auto& recorder = RepaintRecorder::attachTo (*background);
        recorder.clear();

        const double start = clock.getNowMs();
        int changes = 0, frame = background->getCurrentFrame();
        for (int i = 0; i < 2 * (int) ticksPerSecond; ++i)
        {
            clock.tickAfter (1000.0 / ticksPerSecond);
            // A frame due within a quarter of the clock's own tick shows on the tick before.
            const double elapsed = clock.getNowMs() - start + FrameClockTimer::tickMs / 4.0;
            ASSERT_EQ (background->getCurrentFrame(), (int) std::floor (elapsed / 80.0) % 12)
                << ticksPerSecond << " ticks/s, " << elapsed << " ms";
            changes += background->getCurrentFrame() != frame ? 1 : 0;
            frame = background->getCurrentFrame();
        }
        EXPECT_FALSE (recorder.everything);
        EXPECT_EQ ((int) recorder.areas.size(), changes) << ticksPerSecond << " ticks/s";
        for (const auto& area : recorder.areas)
            EXPECT_EQ (area, juce::Rectangle<int> (157, 84, 133, 71));
        background->setCachedComponentImage (nullptr);
    }
}

// The text layer is resampled once to the screen's pixels and then only copied, so the
// animation's repaints stay cheap; what reaches the screen is what drawing the 4x layer
// straight onto it gives, at every zoom.
TEST (VyrBackground, TheScreenCopyOfTheTextLayerDrawsWhatTheLayerItselfDraws)
{
    ScopedTestTheme theme (paletteTheme);
    auto background = themedBackground (300, 200);
    for (const float zoom : { 1.0f, 1.5f, 0.5f, 1.0f })
    {
        const auto cached = background->createComponentSnapshot (background->getLocalBounds(), false, zoom);
        juce::Image direct (juce::Image::ARGB, cached.getWidth(), cached.getHeight(), true);
        {
            juce::Graphics g (direct);
            g.addTransform (juce::AffineTransform::scale (zoom));
            g.drawImage (background->getTextImage(), background->getLocalBounds().toFloat());
        }
        const auto frame = (background->getFrameArea().toFloat() * zoom).getSmallestIntegerContainer();
        int differing = 0;
        for (int y = 0; y < cached.getHeight(); ++y)
            for (int x = 0; x < cached.getWidth(); ++x)
                if (! frame.contains (x, y) && cached.getPixelAt (x, y) != direct.getPixelAt (x, y))
                    ++differing;
        EXPECT_EQ (differing, 0) << "zoom " << zoom;
    }
}

// The 4x text layer (24 MB at the editor's size) is drawn once per process for one theme and
// size: a second editor shares it, and a theme change in one editor leaves the other's layer
// as it was. The last backdrop takes the shared layers with it.
TEST (VyrBackground, EditorsWithOneThemeShareTheTextLayerAndAThemeChangeStaysWithItsEditor)
{
    ASSERT_EQ (VyrBackgroundComponent::getNumSharedTextLayers(), 0);
    ScopedTestTheme theme (paletteTheme);
    auto first = themedBackground (300, 200);
    auto second = themedBackground (300, 200);
    snapshot (*first);
    const auto before = snapshot (*second);
    EXPECT_TRUE (first->getTextImage() == second->getTextImage()) << "the same layer drawn twice";
    EXPECT_EQ (VyrBackgroundComponent::getNumSharedTextLayers(), 1);

    {
        ScopedTestTheme other (R"({ "global": { "palette": { "accentSecondary": "#FF20C040" } } })");
        first->applyTheme();
        snapshot (*first);
    }
    EXPECT_FALSE (first->getTextImage() == second->getTextImage());
    EXPECT_EQ (VyrBackgroundComponent::getNumSharedTextLayers(), 2);
    const auto after = snapshot (*second);
    EXPECT_EQ (ImageDifference::largestChannelDifference (before, after), 0);
    EXPECT_NE (ImageDifference::largestChannelDifference (snapshot (*first), after), 0);

    second.reset();
    EXPECT_EQ (VyrBackgroundComponent::getNumSharedTextLayers(), 1);
    first.reset();
    EXPECT_EQ (VyrBackgroundComponent::getNumSharedTextLayers(), 0);
}
