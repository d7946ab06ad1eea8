/*
 * Maps theme arrow-style names to style numbers and draws the matching right-pointing glyph. The
 * triangle is filled; the other shapes are stroked open paths with rounded joints and ends. Every
 * coordinate is a fraction of the area's shorter side, so each glyph scales evenly and stays
 * centred.
 */
#include "ArrowGlyph.h"

int parseArrowStyle (const juce::String& name)
{
    const auto key = name.toLowerCase();

    if (key == "triangle" || key == "filled")      return 0;
    if (key == "chevron" || key == "angle")        return 1;
    if (key == "doublechevron" || key == "double") return 2;
    if (key == "arrow" || key == "stem")           return 3;
    if (key == "none" || key == "hidden")          return 4;
    // Any name not listed falls back to the chevron, style 1.
    return 1;
}

void drawArrowGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, int style, float strokeWidth)
{
    if (style == 4)
        return;

    g.setColour (colour);

    const auto cx = area.getCentreX();
    const auto cy = area.getCentreY();
    // The shorter side e is the unit for every coordinate; e.g. a 20 by 16 area draws the chevron
    // 3.2 wide and 6.4 tall.
    const auto e = juce::jmin (area.getWidth(), area.getHeight());

    juce::Path path;

    if (style == 0)
    {
        path.addTriangle (cx - 0.2f * e, cy - 0.25f * e, cx - 0.2f * e, cy + 0.25f * e, cx + 0.25f * e, cy);
        // Filling is skipped when the clip leaves nothing to draw into.
        if (! g.isClipEmpty())
            g.fillPath (path, juce::AffineTransform());
        return;
    }

    if (style == 2)
    {
        const auto d = 0.175f * e;
        // Two chevrons, each centred 0.6 d to one side of the middle.
        for (const auto c : { cx - 0.6f * d, cx + 0.6f * d })
        {
            path.startNewSubPath (c - 0.5f * d, cy - d);
            path.lineTo (c + 0.5f * d, cy);
            path.lineTo (c - 0.5f * d, cy + d);
        }
    }
    else if (style == 3)
    {
        path.startNewSubPath (cx - 0.2f * e, cy);
        path.lineTo (cx + 0.1f * e, cy);
        path.startNewSubPath (cx, cy - 0.12f * e);
        path.lineTo (cx + 0.1f * e, cy);
        path.lineTo (cx, cy + 0.12f * e);
    }
    else
    {
        // Style 1, and any number not handled above, draws the single chevron.
        path.startNewSubPath (cx - 0.1f * e, cy - 0.2f * e);
        path.lineTo (cx + 0.1f * e, cy);
        path.lineTo (cx - 0.1f * e, cy + 0.2f * e);
    }

    // Only open paths reach here, so they are stroked rather than filled.
    if (! g.isClipEmpty())
        g.strokePath (path, juce::PathStrokeType (strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                      juce::AffineTransform());
}
