// The built-in knob: a black, knurled cap with a machined metal ring and a red pointer,
// lit from the upper left, turning through 270 degrees over 100 frames. A scale of ticks
// around it lights up in red up to the pointer. The ridges, scratches and pointer turn
// with the knob; light, shadow and the metal's sheen stay put, as on a real control.

#include "Artwork.h"

namespace
{
    using Artwork::polar;

    // Frames are 2 pixels taller than wide. The knob's centre uses the width for both coordinates,
    // so the extra rows sit at the bottom of each frame.
    constexpr int frameWidth = 229, frameHeight = 231, frameCount = 100;
    // A 270-degree travel. With polar's clockwise, zero-up angles, the start of −135° points lower
    // left and the end of +135° points lower right.
    constexpr float sweep = juce::MathConstants<float>::pi * 1.5f;
    constexpr float startAngle = -sweep * 0.5f;
    // −π/4 in polar's convention points up and to the left. Every light-dependent term measures
    // from this fixed direction, not from the knob's rotation.
    constexpr float lightAngle = -juce::MathConstants<float>::pi * 0.25f; // upper left

    const juce::Colour accentRed (0xffd74949);

    // Gives 1 facing the light, 0 at 90 degrees away, and −1 facing directly away.
    float lightFacing (float angle) { return std::cos (angle - lightAngle); }

    void drawScale (juce::Graphics& g, juce::Point<float> c, float pointerAngle)
    {
        // 31 ticks over 270 degrees puts them 9 degrees apart. Every fifth tick, indices 0, 5 …
        // 30, is a major tick, so there are seven longer ones.
        constexpr int ticks = 31;
        for (int i = 0; i < ticks; ++i)
        {
            const float t = (float) i / (float) (ticks - 1);
            const float angle = startAngle + sweep * t;
            const bool major = i % 5 == 0;
            // The small tolerance lets a tick at exactly the pointer's angle count as lit despite
            // float rounding. Frame 0 lights only tick 0, and the last frame lights all 31.
            const bool lit = angle <= pointerAngle + 0.001f;
            const float inner = major ? 98.0f : 101.0f, outer = 108.0f;
            const juce::Line<float> tick (juce::Point<float> (polar (c, inner, angle)), polar (c, outer, angle));

            if (lit)
            {
                // A wide, faint red stroke first acts as a glow. The line drawn after the branch
                // then lays the narrow tick on top of it.
                g.setColour (accentRed.withAlpha (0.22f));
                g.drawLine (tick, major ? 6.0f : 4.5f);
                g.setColour (accentRed.brighter (0.15f));
            }
            else
            {
                g.setColour (major ? Artwork::greyLevel (0.30f) : Artwork::greyLevel (0.20f));
            }
            g.drawLine (tick, major ? 2.4f : 1.6f);
        }
    }

    void drawShadow (juce::Graphics& g, juce::Point<float> c)
    {
        // A radial gradient centred 3 pixels right of and 7 pixels below the knob, away from the
        // light, with radius 97 to match the 194-pixel ellipse filled below.
        juce::ColourGradient shadow (juce::Colours::black.withAlpha (0.75f), c.x + 3.0f, c.y + 7.0f,
                                     juce::Colours::transparentBlack, c.x + 3.0f + 97.0f, c.y + 7.0f, true);
        // Holding 0.55 alpha out to 80 % of the radius makes the shadow fall off mostly in its
        // last fifth, giving a firm edge.
        shadow.addColour (0.80, juce::Colours::black.withAlpha (0.55f));
        g.setGradientFill (shadow);
        g.fillEllipse (c.x + 3.0f - 97.0f, c.y + 7.0f - 97.0f, 194.0f, 194.0f);
    }

    // The knurled skirt: a dark band whose ridges catch the light where they face it.
    void drawSkirt (juce::Graphics& g, juce::Point<float> c, float rotation)
    {
        // The skirt is the band from radius 79 to 88, outside the metal ring and inside the index
        // dot's radius.
        constexpr float outer = 88.0f, inner = 79.0f;
        g.setColour (Artwork::greyLevel (0.055f));
        g.fillEllipse (c.x - outer, c.y - outer, outer * 2.0f, outer * 2.0f);

        constexpr int ridges = 90;
        for (int i = 0; i < ridges; ++i)
        {
            // Ridge positions include the rotation, so they turn with the knob, while their
            // brightness comes from the fixed light. A ridge facing the light reaches level 0.35;
            // any ridge facing more than 90 degrees away stays at 0.09.
            const float angle = rotation + juce::MathConstants<float>::twoPi * (float) i / (float) ridges;
            const float facing = lightFacing (angle);
            const float level = 0.09f + 0.26f * juce::jmax (0.0f, facing);
            g.setColour (Artwork::greyLevel (level, 0.9f));
            g.drawLine (juce::Line<float> (polar (c, inner + 1.0f, angle), polar (c, outer - 0.8f, angle)), 1.3f);
        }

        // A soft rim light on the upper left edge and a darker lower right.
        juce::ColourGradient rim (juce::Colours::white.withAlpha (0.10f), c.x - outer * 0.7f, c.y - outer * 0.7f,
                                  juce::Colours::black.withAlpha (0.35f), c.x + outer * 0.7f, c.y + outer * 0.7f, false);
        g.setGradientFill (rim);
        // Filling the even-odd ring keeps the rim gradient on the band only, so the rim light does
        // not spill onto the cap drawn later.
        g.fillPath (Artwork::ring (c, outer, inner));

        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.drawEllipse (c.x - outer, c.y - outer, outer * 2.0f, outer * 2.0f, 1.2f);
    }

    // The machined ring between skirt and cap: brushed metal with two opposite sheens.
    void drawMetalRing (juce::Graphics& g, juce::Point<float> c)
    {
        // The ring's outer radius of 79.5 overlaps the skirt's inner edge at 79, so no gap shows
        // between them.
        constexpr float outer = 79.5f, inner = 72.0f;
        constexpr int wedges = 240;
        for (int i = 0; i < wedges; ++i)
        {
            const float a0 = juce::MathConstants<float>::twoPi * (float) i / (float) wedges;
            // Each wedge extends 0.004 radians into the next, so anti-aliased edges overlap rather
            // than leaving faint seams.
            const float a1 = juce::MathConstants<float>::twoPi * (float) (i + 1) / (float) wedges + 0.004f;
            const float mid = (a0 + a1) * 0.5f;
            // Doubling the angle makes the cosine peak both toward the light and directly opposite
            // it, giving two sheens; cubing narrows them. The rotation is not used, so the sheen
            // stays put.
            const float sheen = std::pow (juce::jmax (0.0f, std::cos (2.0f * (mid - lightAngle))), 3.0f);
            // Toward the light the level is 0.30 + 0.42 + 0.08 = 0.80; opposite it is 0.30 + 0.42
            // − 0.08 = 0.64; at 90 degrees both terms are 0, giving 0.30.
            const float level = 0.30f + 0.42f * sheen + 0.08f * lightFacing (mid);
            juce::Path wedge;
            // addPieSegment measures angles clockwise from 12 o'clock, like polar. Its last
            // argument is the hole's share of the radius, 72 / 79.5 ≈ 0.906.
            wedge.addPieSegment (c.x - outer, c.y - outer, outer * 2.0f, outer * 2.0f, a0, a1, inner / outer);
            g.setColour (Artwork::greyLevel (level));
            g.fillPath (wedge);
        }
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.drawEllipse (c.x - inner, c.y - inner, inner * 2.0f, inner * 2.0f, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.20f));
        g.drawEllipse (c.x - outer + 0.6f, c.y - outer + 0.6f, outer * 2.0f - 1.2f, outer * 2.0f - 1.2f, 0.8f);
    }

    void drawCapFace (juce::Graphics& g, juce::Point<float> c, float rotation)
    {
        // The cap's radius sits just inside the metal ring's inner edge at 72.
        constexpr float r = 71.5f;
        juce::ColourGradient face (Artwork::greyLevel (0.12f), c.x - r * 0.6f, c.y - r * 0.7f,
                                   Artwork::greyLevel (0.025f), c.x + r * 0.6f, c.y + r * 0.8f, false);
        g.setGradientFill (face);
        g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);

        // Machined rings, fixed, faint.
        for (float rr = 8.0f; rr < r - 2.0f; rr += 3.0f)
        {
            // Rings run from radius 8 to 68 in steps of 3, 21 in all. The three beyond 59.5 (62,
            // 65 and 68) are slightly brighter.
            g.setColour (juce::Colours::white.withAlpha (rr > r - 12.0f ? 0.035f : 0.022f));
            g.drawEllipse (c.x - rr, c.y - rr, rr * 2.0f, rr * 2.0f, 0.7f);
        }

        // Wear: fine scratches and a few scuffs, fixed to the cap so they turn with it.
        juce::Random random (0x5eed);
        // The fixed seed makes every frame draw the same wear, moved only by the rotation. Each
        // scratch uses five random draws, so changing the count or the order of draws reshuffles
        // every later scratch and scuff.
        for (int i = 0; i < 46; ++i)
        {
            const float at = random.nextFloat() * juce::MathConstants<float>::twoPi;
            const float radius = 14.0f + random.nextFloat() * (r - 20.0f);
            const float length = 3.0f + random.nextFloat() * 11.0f;
            const float direction = random.nextFloat() * juce::MathConstants<float>::pi;
            const auto centre = polar (c, radius, at + rotation);
            // The rotation is added to the scratch's direction as well as to its position, so its
            // orientation turns with the knob too.
            const juce::Point<float> d (std::cos (direction + rotation) * length * 0.5f, std::sin (direction + rotation) * length * 0.5f);
            g.setColour (juce::Colours::white.withAlpha (0.03f + random.nextFloat() * 0.05f));
            g.drawLine (juce::Line<float> (centre - d, centre + d), 0.6f);
        }
        for (int i = 0; i < 7; ++i)
        {
            const auto centre = polar (c, 20.0f + random.nextFloat() * 40.0f, random.nextFloat() * 6.283f + rotation);
            const float size = 4.0f + random.nextFloat() * 7.0f;
            juce::ColourGradient scuff (juce::Colours::white.withAlpha (0.025f), centre.x, centre.y,
                                        juce::Colours::transparentWhite, centre.x + size, centre.y, true);
            g.setGradientFill (scuff);
            g.fillEllipse (centre.x - size, centre.y - size, size * 2.0f, size * 2.0f);
        }

        // The light's reflection on the dome, upper left.
        const auto spot = polar (c, r * 0.48f, lightAngle);
        juce::ColourGradient highlight (juce::Colours::white.withAlpha (0.13f), spot.x, spot.y,
                                        juce::Colours::transparentWhite, spot.x + r * 0.75f, spot.y, true);
        // The reflection uses lightAngle and not the rotation, so it stays fixed while the cap
        // turns beneath it.
        g.setGradientFill (highlight);
        g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);

        // A shallow dimple at the centre.
        juce::ColourGradient dimple (juce::Colours::black.withAlpha (0.45f), c.x + 1.5f, c.y + 1.5f,
                                     juce::Colours::transparentBlack, c.x + 13.0f, c.y + 1.5f, true);
        g.setGradientFill (dimple);
        g.fillEllipse (c.x - 12.0f, c.y - 12.0f, 24.0f, 24.0f);
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.drawEllipse (c.x - 9.0f, c.y - 9.0f, 18.0f, 18.0f, 0.8f);
    }

    void drawPointer (juce::Graphics& g, juce::Point<float> c, float angle)
    {
        const juce::Line<float> line (polar (c, 24.0f, angle), polar (c, 66.0f, angle));
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        // Negative shortening lengthens the line by 1 pixel at each end, so the dark underlay
        // frames the red stroke on every side.
        g.drawLine (line.withShortenedStart (-1.0f).withShortenedEnd (-1.0f), 7.0f);
        g.setColour (accentRed.withAlpha (0.25f));
        g.drawLine (line, 8.0f);
        g.setColour (accentRed);
        g.drawLine (line, 4.2f);
        g.setColour (accentRed.brighter (0.6f).withAlpha (0.85f));
        g.drawLine (line.withShortenedStart (2.0f).withShortenedEnd (2.0f), 1.2f);

        // The index dot on the skirt.
        const auto dot = polar (c, 84.0f, angle);
        g.setColour (accentRed.withAlpha (0.35f));
        g.fillEllipse (dot.x - 3.6f, dot.y - 3.6f, 7.2f, 7.2f);
        g.setColour (accentRed.brighter (0.2f));
        g.fillEllipse (dot.x - 2.2f, dot.y - 2.2f, 4.4f, 4.4f);
    }
}

namespace Artwork
{
    juce::Image drawKnobStrip()
    {
        juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * frameCount, true, juce::SoftwareImageType());
        juce::Graphics g (strip);
        const juce::Point<float> centre (frameWidth * 0.5f, frameWidth * 0.5f);

        for (int frame = 0; frame < frameCount; ++frame)
        {
            juce::Graphics::ScopedSaveState state (g);
            // The clip keeps glows and the shadow from spilling into neighbouring frames. The
            // origin lets each frame draw in its own coordinates, and the saved state restores
            // both before the next frame.
            g.reduceClipRegion (0, frame * frameHeight, frameWidth, frameHeight);
            g.setOrigin (0, frame * frameHeight);

            // Frame 0 is at −135° and frame 99 at +135°. Frame 49 is at −135° + 270° × 49/99 ≈
            // −1.4°, so no frame points exactly straight up.
            const float angle = startAngle + sweep * (float) frame / (float) (frameCount - 1);
            // Layers are drawn from back to front: the ticks outside radius 98, the shadow, the
            // skirt, the ring, the cap, and finally the pointer and index dot on top.
            drawScale (g, centre, angle);
            drawShadow (g, centre);
            drawSkirt (g, centre, angle);
            drawMetalRing (g, centre);
            drawCapFace (g, centre, angle);
            drawPointer (g, centre, angle);
        }
        return strip;
    }
}
