// The built-in button: a dark, square-shouldered transport key set into the panel, with an
// indicator lamp above its label area. Six frames: off, off-hover, off-pressed, on, on-hover,
// on-pressed. The key's middle stays plain, because the look draws the button's text there.

#include "Artwork.h"

namespace
{
    constexpr int frameWidth = 200, frameHeight = 150, frames = 6, stripHeight = 905;
    const juce::Colour panel (0xff0f0c0c);
    const juce::Colour accentRed (0xffd74949);

    struct KeyState
    {
        bool on, hover, down;
    };

    void drawKey (juce::Graphics& g, KeyState state)
    {
        g.fillAll (panel);

        const juce::Rectangle<float> well (14.0f, 16.0f, 172.0f, 118.0f);
        // The recess the key sits in.
        g.setColour (juce::Colour (0xff050404));
        g.fillRoundedRectangle (well, 12.0f);
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.drawRoundedRectangle (well.translated (0.0f, 0.8f), 12.0f, 1.0f);

        const float press = state.down ? 2.0f : 0.0f;
        auto key = well.reduced (5.0f).translated (0.0f, press);

        // Drop shadow under the key (shorter when pressed).
        g.setColour (juce::Colours::black.withAlpha (state.down ? 0.35f : 0.6f));
        g.fillRoundedRectangle (key.translated (0.0f, state.down ? 1.0f : 3.0f), 9.0f);

        // Face: a satin black gradient, lifted a little under the pointer, darker when pressed.
        const float lift = state.hover ? 0.035f : 0.0f;
        const float top = (state.down ? 0.105f : 0.165f) + lift;
        const float bottom = (state.down ? 0.125f : 0.085f) + lift;
        juce::ColourGradient face (Artwork::greyLevel (top), key.getX(), key.getY(),
                                   Artwork::greyLevel (bottom), key.getX(), key.getBottom(), false);
        g.setGradientFill (face);
        g.fillRoundedRectangle (key, 9.0f);

        // Fine horizontal brushing.
        juce::Random random (0x7a11);
        for (float y = key.getY() + 3.0f; y < key.getBottom() - 3.0f; y += 2.0f)
        {
            g.setColour (juce::Colours::white.withAlpha (0.008f + random.nextFloat() * 0.012f));
            g.drawHorizontalLine ((int) y, key.getX() + 6.0f, key.getRight() - 6.0f);
        }

        // Edges: light along the top, shadow along the bottom; inverted when pressed.
        g.setColour (juce::Colours::white.withAlpha (state.down ? 0.05f : 0.16f));
        g.drawLine (key.getX() + 9.0f, key.getY() + 0.8f, key.getRight() - 9.0f, key.getY() + 0.8f, 1.2f);
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.drawRoundedRectangle (key, 9.0f, 1.0f);
        if (state.down)
        {
            juce::ColourGradient inner (juce::Colours::black.withAlpha (0.45f), key.getX(), key.getY(),
                                        juce::Colours::transparentBlack, key.getX(), key.getY() + 12.0f, false);
            g.setGradientFill (inner);
            g.fillRoundedRectangle (key.withHeight (14.0f), 9.0f);
        }

        // The lamp: a slim bar near the top edge, dark red when off, glowing when on.
        const juce::Rectangle<float> lamp (key.getCentreX() - 22.0f, key.getY() + 12.0f, 44.0f, 5.0f);
        if (state.on)
        {
            const float glow = state.hover ? 0.42f : 0.32f;
            juce::ColourGradient halo (accentRed.withAlpha (glow), lamp.getCentreX(), lamp.getCentreY(),
                                       accentRed.withAlpha (0.0f), lamp.getCentreX() + 46.0f, lamp.getCentreY(), true);
            g.setGradientFill (halo);
            g.fillEllipse (lamp.expanded (40.0f, 18.0f));
            g.setColour (state.down ? accentRed.darker (0.15f) : accentRed.brighter (state.hover ? 0.25f : 0.1f));
            g.fillRoundedRectangle (lamp, 2.5f);
            g.setColour (juce::Colours::white.withAlpha (0.35f));
            g.fillRoundedRectangle (lamp.reduced (6.0f, 1.6f).translated (0.0f, -0.6f), 1.0f);
        }
        else
        {
            g.setColour (juce::Colour (0xff2a1010).brighter (state.hover ? 0.25f : 0.0f));
            g.fillRoundedRectangle (lamp, 2.5f);
            g.setColour (juce::Colours::black.withAlpha (0.6f));
            g.drawRoundedRectangle (lamp, 2.5f, 0.8f);
        }
    }
}

namespace Artwork
{
    juce::Image drawButtonStrip()
    {
        juce::Image strip (juce::Image::RGB, frameWidth, stripHeight, true, juce::SoftwareImageType());
        juce::Graphics g (strip);
        g.fillAll (panel);
        const KeyState states[frames] = {
            { false, false, false }, { false, true, false }, { false, false, true },
            { true, false, false },  { true, true, false },  { true, false, true },
        };
        for (int i = 0; i < frames; ++i)
        {
            juce::Graphics::ScopedSaveState save (g);
            g.reduceClipRegion (0, i * frameHeight, frameWidth, frameHeight);
            g.setOrigin (0, i * frameHeight);
            drawKey (g, states[i]);
        }
        return strip;
    }
}
