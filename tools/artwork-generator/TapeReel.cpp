// A large open reel for themes (400 x 400) and its shadow (404 x 404). A theme turns the reel
// about its centre and leaves the shadow still beneath it, placed 2 pixels up and left of the
// reel, so the shadow stays put as on a real machine. The reel's own shading is kept to the
// fine grain of its metal and a faint sheen, which read as well at any angle.

#include "Artwork.h"

namespace
{
    using Artwork::polar;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    constexpr int reelSize = 400, shadowSize = 404, oversample = 2;
    constexpr float flangeRadius = 192.0f, packRadius = 168.0f, hubRadius = 56.0f, holeRadius = 19.0f;
    const juce::Colour tapeColour (0xff1c1512);
    const juce::Colour accentRed (0xffd74949);

    // One window of the flange: the ring sector between the hub and the rim, its corners rounded.
    juce::Path window (juce::Point<float> c, float mid)
    {
        constexpr float halfWidth = 0.62f, inner = 74.0f, outer = 170.0f;
        juce::Path p;
        constexpr int steps = 120;
        for (int i = 0; i <= steps; ++i)
        {
            const float a = mid - halfWidth + 2.0f * halfWidth * (float) i / (float) steps;
            i == 0 ? p.startNewSubPath (polar (c, outer, a)) : p.lineTo (polar (c, outer, a));
        }
        for (int i = 0; i <= steps / 3; ++i)
        {
            // The inner edge is narrower in angle, so the spokes between windows keep an even width.
            const float innerHalf = halfWidth * 0.70f;
            const float a = mid + innerHalf - 2.0f * innerHalf * (float) i / (float) (steps / 3);
            p.lineTo (polar (c, inner, a));
        }
        p.closeSubPath();
        return p.createPathWithRoundedCorners (14.0f);
    }

    void drawPack (juce::Graphics& g, juce::Point<float> c)
    {
        juce::ColourGradient pack (tapeColour.brighter (0.7f), c.x, c.y, tapeColour.darker (0.3f), c.x + packRadius, c.y, true);
        g.setGradientFill (pack);
        // Wound on the hub, which leaves the spindle hole open.
        g.fillPath (Artwork::ring (c, packRadius, hubRadius));
        // Wound layers: faint rings, a little uneven as real tape winds.
        juce::Random random (0x5eed);
        for (float r = hubRadius + 2.0f; r < packRadius; r += 1.25f)
        {
            g.setColour (juce::Colours::white.withAlpha (0.015f + random.nextFloat() * 0.03f));
            g.drawEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f, 0.6f);
        }
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawEllipse (c.x - packRadius, c.y - packRadius, packRadius * 2.0f, packRadius * 2.0f, 1.2f);
    }

    void drawFlange (juce::Graphics& g, juce::Point<float> c)
    {
        juce::Path flange;
        flange.addEllipse (c.x - flangeRadius, c.y - flangeRadius, flangeRadius * 2.0f, flangeRadius * 2.0f);
        for (int w = 0; w < 3; ++w)
            flange.addPath (window (c, twoPi * (float) w / 3.0f));
        flange.addEllipse (c.x - holeRadius, c.y - holeRadius, holeRadius * 2.0f, holeRadius * 2.0f);
        flange.setUsingNonZeroWinding (false);

        g.saveState();
        g.reduceClipRegion (flange);
        g.setColour (Artwork::greyLevel (0.50f));
        g.fillAll();
        // Brushed aluminium: fine concentric grain whose sheen rises and falls twice round the
        // circle, the way turned metal catches a light.
        for (int k = 0; k < 360; ++k)
        {
            const float a = twoPi * (float) k / 360.0f;
            const float sheen = 0.5f + 0.5f * std::cos (2.0f * a);
            juce::Path wedge;
            wedge.addPieSegment (c.x - flangeRadius, c.y - flangeRadius, flangeRadius * 2.0f, flangeRadius * 2.0f,
                                 a, a + twoPi / 360.0f + 0.002f, 0.0f);
            g.setColour (juce::Colours::white.withAlpha (0.16f * sheen));
            g.fillPath (wedge);
        }
        juce::Random random (0xa1u);
        for (float r = holeRadius + 1.0f; r < flangeRadius; r += 0.7f)
        {
            g.setColour ((random.nextBool() ? juce::Colours::white : juce::Colours::black).withAlpha (0.02f + random.nextFloat() * 0.03f));
            g.drawEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f, 0.5f);
        }
        g.restoreState();

        // Rolled edges of the windows and the rim.
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.strokePath (flange, juce::PathStrokeType (1.6f));
        g.setColour (juce::Colours::white.withAlpha (0.28f));
        g.drawEllipse (c.x - flangeRadius + 3.0f, c.y - flangeRadius + 3.0f, flangeRadius * 2.0f - 6.0f, flangeRadius * 2.0f - 6.0f, 1.2f);

        // The hub: a darker pressed ring with three drive slots round the centre hole, and
        // three rivets.
        g.setColour (Artwork::greyLevel (0.30f));
        g.fillPath (Artwork::ring (c, hubRadius, holeRadius));
        g.setColour (juce::Colours::white.withAlpha (0.2f));
        g.drawEllipse (c.x - hubRadius, c.y - hubRadius, hubRadius * 2.0f, hubRadius * 2.0f, 1.2f);
        for (int k = 0; k < 3; ++k)
        {
            const float a = twoPi * (float) k / 3.0f + twoPi / 6.0f;
            g.setColour (juce::Colour (0xff0b0b0b));
            g.drawLine ({ polar (c, holeRadius - 2.0f, a), polar (c, holeRadius + 9.0f, a) }, 7.0f);
            const auto rivet = polar (c, 40.0f, a + twoPi / 6.0f);
            g.setColour (Artwork::greyLevel (0.62f));
            g.fillEllipse (rivet.x - 4.0f, rivet.y - 4.0f, 8.0f, 8.0f);
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.drawEllipse (rivet.x - 4.0f, rivet.y - 4.0f, 8.0f, 8.0f, 1.0f);
        }

        // The red index mark on one spoke, so the turning reads at a glance.
        const float spoke = twoPi / 6.0f;
        g.setColour (accentRed);
        g.drawLine ({ polar (c, 92.0f, spoke), polar (c, 150.0f, spoke) }, 5.0f);
    }
}

namespace Artwork
{
    juce::Image drawTapeReel()
    {
        juce::Image big (juce::Image::ARGB, reelSize * oversample, reelSize * oversample, true, juce::SoftwareImageType());
        {
            juce::Graphics g (big);
            g.addTransform (juce::AffineTransform::scale ((float) oversample));
            const juce::Point<float> c (reelSize * 0.5f, reelSize * 0.5f);
            drawPack (g, c);
            drawFlange (g, c);
        }
        return downsample (big, oversample);
    }

    juce::Image drawTapeReelShadow()
    {
        juce::Image image (juce::Image::ARGB, shadowSize, shadowSize, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        // Lit from above: the shadow falls a little below the reel and fades out past its rim.
        const juce::Point<float> c (shadowSize * 0.5f, shadowSize * 0.5f + 3.0f);
        const float reach = shadowSize * 0.5f - 3.0f;
        juce::ColourGradient shadow (juce::Colours::black.withAlpha (0.55f), c.x, c.y,
                                     juce::Colours::transparentBlack, c.x + reach, c.y, true);
        shadow.addColour (flangeRadius / reach - 0.06, juce::Colours::black.withAlpha (0.5f));
        shadow.addColour (flangeRadius / reach, juce::Colours::black.withAlpha (0.3f));
        g.setGradientFill (shadow);
        g.fillEllipse (c.x - reach, c.y - reach, reach * 2.0f, reach * 2.0f);
        return image;
    }
}
