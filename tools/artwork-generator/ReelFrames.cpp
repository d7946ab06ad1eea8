// The background's animation: two tape reels turning, tape running between them over a guide.
// The supply reel (left, full) turns slower than the take-up reel (right, nearly empty), as
// on a real machine. Both reels have threefold symmetry, so turning the left one by 120 and
// the right one by 240 degrees over the twelve frames loops without a seam.

#include "Artwork.h"

namespace
{
    constexpr int width = 132, height = 70, oversample = 4;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    const juce::Colour tapeColour (0xff1c1512);
    const juce::Colour accentRed (0xffd74949);

    using Artwork::polar;

    struct Reel
    {
        juce::Point<float> centre;
        float packRadius;
        float rotation;
    };

    constexpr float flangeRadius = 30.0f, hubRadius = 8.5f;

    void drawPack (juce::Graphics& g, const Reel& reel)
    {
        const auto c = reel.centre;
        const float r = reel.packRadius;
        juce::ColourGradient pack (tapeColour.brighter (0.9f), c.x - r * 0.5f, c.y - r * 0.6f,
                                   tapeColour.darker (0.4f), c.x + r * 0.6f, c.y + r * 0.7f, false);
        g.setGradientFill (pack);
        g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
        // The wound layers catch the light as faint rings.
        for (float rr = hubRadius + 2.0f; rr < r; rr += 1.5f)
        {
            g.setColour (juce::Colours::white.withAlpha (0.035f));
            g.drawEllipse (c.x - rr, c.y - rr, rr * 2.0f, rr * 2.0f, 0.5f);
        }
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.drawEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f, 0.6f);
    }

    // The front flange: brushed aluminium with three windows through which the tape shows.
    void drawFlange (juce::Graphics& g, const Reel& reel)
    {
        const auto c = reel.centre;
        juce::Path flange;
        flange.addEllipse (c.x - flangeRadius, c.y - flangeRadius, flangeRadius * 2.0f, flangeRadius * 2.0f);
        for (int w = 0; w < 3; ++w)
        {
            const float mid = reel.rotation + twoPi * (float) w / 3.0f;
            juce::Path window;
            window.addPieSegment (c.x - 26.5f, c.y - 26.5f, 53.0f, 53.0f, mid - 0.78f, mid + 0.78f, 11.5f / 26.5f);
            flange.addPath (window);
        }
        flange.setUsingNonZeroWinding (false);

        juce::ColourGradient metal (Artwork::greyLevel (0.52f, 0.95f), c.x - flangeRadius * 0.7f, c.y - flangeRadius * 0.8f,
                                    Artwork::greyLevel (0.20f, 0.95f), c.x + flangeRadius * 0.7f, c.y + flangeRadius * 0.9f, false);
        g.setGradientFill (metal);
        g.fillPath (flange);

        // Rounded window edges and the rim.
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.strokePath (flange, juce::PathStrokeType (0.9f));
        g.setColour (juce::Colours::white.withAlpha (0.22f));
        g.drawEllipse (c.x - flangeRadius + 0.8f, c.y - flangeRadius + 0.8f, flangeRadius * 2.0f - 1.6f, flangeRadius * 2.0f - 1.6f, 0.6f);

        // A red index mark on one spoke, so the turning reads at a glance.
        const float spoke = reel.rotation + twoPi / 6.0f;
        g.setColour (accentRed);
        g.drawLine (juce::Line<float> (polar (c, 16.0f, spoke), polar (c, 25.0f, spoke)), 1.6f);

        // The hub with its three drive keys.
        juce::ColourGradient hub (Artwork::greyLevel (0.62f), c.x - hubRadius * 0.6f, c.y - hubRadius * 0.6f,
                                  Artwork::greyLevel (0.26f), c.x + hubRadius * 0.6f, c.y + hubRadius * 0.8f, false);
        g.setGradientFill (hub);
        g.fillEllipse (c.x - hubRadius, c.y - hubRadius, hubRadius * 2.0f, hubRadius * 2.0f);
        g.setColour (juce::Colour (0xff0b0b0b));
        g.fillEllipse (c.x - 3.6f, c.y - 3.6f, 7.2f, 7.2f);
        for (int k = 0; k < 3; ++k)
        {
            const float a = reel.rotation + twoPi * (float) k / 3.0f;
            g.drawLine (juce::Line<float> (polar (c, 3.0f, a), polar (c, 6.2f, a)), 1.8f);
        }
    }
}

namespace Artwork
{
    juce::Image drawReelFrame (int frameIndex)
    {
        const float t = (float) frameIndex / (float) reelFrameCount;
        const Reel supply { { 33.0f, 33.0f }, 27.0f, t * twoPi / 3.0f };
        const Reel takeUp { { 99.0f, 33.0f }, 17.5f, t * twoPi * 2.0f / 3.0f };

        juce::Image big (juce::Image::ARGB, width * oversample, height * oversample, true, juce::SoftwareImageType());
        {
            juce::Graphics g (big);
            g.addTransform (juce::AffineTransform::scale ((float) oversample));

            drawPack (g, supply);
            drawPack (g, takeUp);

            // The tape: off the bottom of each pack, round a guide between the reels.
            const juce::Point<float> guide (66.0f, 63.0f);
            juce::Path tape;
            tape.startNewSubPath (supply.centre.x, supply.centre.y + supply.packRadius);
            tape.lineTo (guide.x - 3.0f, guide.y + 3.0f);
            tape.lineTo (guide.x + 3.0f, guide.y + 3.0f);
            tape.lineTo (takeUp.centre.x, takeUp.centre.y + takeUp.packRadius);
            g.setColour (tapeColour.brighter (0.5f));
            g.strokePath (tape, juce::PathStrokeType (1.4f));
            g.setColour (greyLevel (0.55f));
            g.fillEllipse (guide.x - 3.2f, guide.y - 3.2f, 6.4f, 6.4f);
            g.setColour (greyLevel (0.15f));
            g.fillEllipse (guide.x - 1.2f, guide.y - 1.2f, 2.4f, 2.4f);

            drawFlange (g, supply);
            drawFlange (g, takeUp);
        }
        return downsample (big, oversample);
    }
}
