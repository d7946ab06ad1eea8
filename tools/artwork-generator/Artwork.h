#pragma once

// The product's artwork, drawn with JUCE's Graphics so it can be regenerated and reviewed.
// Every function is deterministic: the same program gives the same pixels and bytes.

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace Artwork
{
    // One file of Resources/: its path below Resources/ and either an image (written as PNG,
    // compared by pixels) or bytes (written and compared as they are).
    struct OutputFile
    {
        juce::String path;
        juce::Image image;
        juce::MemoryBlock bytes;
    };

    // Knob filmstrip: 100 frames of 229 x 231 stacked vertically, ARGB.
    juce::Image drawKnobStrip();

    // Button filmstrip: 6 frames of 200 x 150 (off, off-hover, off-down, on, on-hover, on-down)
    // stacked vertically in 200 x 905, RGB.
    juce::Image drawButtonStrip();

    // One of the twelve 132 x 70 ARGB frames of the background's turning tape reels.
    constexpr int reelFrameCount = 12;
    juce::Image drawReelFrame (int frameIndex);

    // SVG texts.
    juce::String makeProductMarkSvg();   // 104 x 62, three bands recoloured by the background
    juce::String makeMakerCornerSvg();   // 128 x 62, the top bar's corner image
    juce::String makeWordmarkSvg();      // 358 x 83, the About tab's logo

    // Icons themes may name: written as Images/Icons/Icon<name>.svg, width x height pixels.
    struct Icon
    {
        juce::String name;
        int width, height;
        juce::String svg;
    };
    std::vector<Icon> makeThemeIcons();

    // A 400 x 400 open reel (ARGB, its centre hole transparent) and the 404 x 404 shadow that
    // lies still beneath it while it turns.
    juce::Image drawTapeReel();
    juce::Image drawTapeReelShadow();

    // The background's text art: 28 CRLF lines of box-drawing characters with colour tags.
    juce::String makeTextArt();

    // A picture of the default theme's panel at the given zoom (review only, never written
    // into Resources/).
    juce::Image drawThemePreview (const juce::String& themeText, float scale);

    // Every output file, in a fixed order.
    std::vector<OutputFile> makeAll();

    // Shared drawing helpers.
    juce::Colour greyLevel (float level, float alpha = 1.0f);
    juce::Point<float> polar (juce::Point<float> centre, float radius, float angleRadians);
    juce::Path ring (juce::Point<float> centre, float outerRadius, float innerRadius); // even-odd annulus
    juce::Typeface::Ptr embeddedTypeface (const char* resourceName);
    juce::String toSvgPathData (const juce::Path& path);
    juce::Image downsample (const juce::Image& big, int factor); // ARGB only
}
