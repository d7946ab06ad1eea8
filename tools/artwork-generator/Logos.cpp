// The SVG logos. The product mark is three slanted bands; the background recolours its orange
// and cyan bands to the theme's accents, so those two colours must stay exactly as written.
// Letters are real outlines of the embedded Inter faces, so the SVGs need no font.

#include "Artwork.h"

namespace
{
    const char* const svgHeader = "<svg xmlns=\"http://www.w3.org/2000/svg\"";

    juce::String svgOpen (int width, int height)
    {
        return juce::String (svgHeader) + " width=\"" + juce::String (width) + "\" height=\"" + juce::String (height)
             + "\" viewBox=\"0 0 " + juce::String (width) + " " + juce::String (height) + "\">";
    }

    // The outline of a text in one of the embedded faces, with extra spacing between letters,
    // its cap height scaled to capHeight and its left baseline at (x, baseline).
    juce::Path lettering (const char* fontResource, const juce::String& text, float capHeight, float tracking,
                          float x, float baseline)
    {
        auto typeface = Artwork::embeddedTypeface (fontResource);
        const juce::Font font (typeface);
        juce::Path outline;
        float pen = 0.0f;
        for (auto ch : text)
        {
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            typeface->getGlyphPositions (juce::String::charToString (ch), glyphs, offsets);
            juce::Path glyph;
            if (! glyphs.isEmpty())
                typeface->getOutlineForGlyph (glyphs[0], glyph);
            outline.addPath (glyph, juce::AffineTransform::translation (pen, 0.0f));
            pen += (offsets.size() > 1 ? offsets[1] : 0.0f) + tracking;
        }
        // Outlines come in units of the font height (1.0); an upper-case letter's height is
        // the top of its bounds above the baseline.
        juce::Path capProbe;
        juce::Array<int> h;
        juce::Array<float> o;
        typeface->getGlyphPositions ("H", h, o);
        typeface->getOutlineForGlyph (h[0], capProbe);
        const float scale = capHeight / -capProbe.getBounds().getY();
        outline.applyTransform (juce::AffineTransform::scale (scale).translated (x, baseline));
        return outline;
    }

    juce::String pathElement (const juce::Path& path, const char* fill)
    {
        return "<path fill=\"" + juce::String (fill) + "\" d=\"" + Artwork::toSvgPathData (path) + "\"/>";
    }
}

namespace Artwork
{
    juce::String makeProductMarkSvg()
    {
        return svgOpen (104, 62)
             + "<path fill=\"#FFFFFF\" d=\"M0 0H2L64 62H0Z\"/>"
               "<path fill=\"#FF8C45\" d=\"M2 0H22L84 62H64Z\"/>"
               "<path fill=\"#45DDFF\" d=\"M22 0H42L104 62H84Z\"/>"
               "</svg>\n";
    }

    juce::String makeMakerCornerSvg()
    {
        // The maker's corner block: a red square with a slanted slot cut out of it (the
        // "subtracted" band of the product mark), then the maker's name in spaced capitals.
        juce::Path mark;
        mark.addRoundedRectangle (16.0f, 19.0f, 24.0f, 24.0f, 3.0f);
        juce::Path slot;
        slot.startNewSubPath (22.0f, 19.0f);
        slot.lineTo (28.0f, 19.0f);
        slot.lineTo (34.0f, 43.0f);
        slot.lineTo (28.0f, 43.0f);
        slot.closeSubPath();
        mark.addPath (slot);
        mark.setUsingNonZeroWinding (false);

        const auto name = lettering ("Inter_18ptBold_ttf", "ORVANE", 8.0f, 0.16f, 50.0f, 35.0f);

        return svgOpen (128, 62)
             + "<rect width=\"128\" height=\"62\" fill=\"#070707\"/>"
             + "<path fill=\"#D74949\" fill-rule=\"evenodd\" d=\"" + toSvgPathData (mark) + "\"/>"
             + pathElement (name, "#8A9294")
             + "<rect x=\"127\" y=\"14\" width=\"1\" height=\"34\" fill=\"#1E1E1E\"/>"
             + "</svg>\n";
    }

    juce::String makeWordmarkSvg()
    {
        // The About tab's logo: the product mark in the theme's colours, the name and a strap line.
        const auto name = lettering ("Inter_18ptBold_ttf", "VYR", 46.0f, 0.08f, 124.0f, 58.0f);
        const auto strap = lettering ("Inter_18ptRegular_ttf", "ANALOGUE TAPE MACHINE", 8.5f, 0.15f, 126.0f, 77.0f);

        return svgOpen (358, 83)
             + "<path fill=\"#FFFFFF\" d=\"M0 12H2L64 74H0Z\"/>"
               "<path fill=\"#D74949\" d=\"M2 12H22L84 74H64Z\"/>"
               "<path fill=\"#3FBAD8\" d=\"M22 12H42L104 74H84Z\"/>"
             + pathElement (name, "#FFFFFF")
             + pathElement (strap, "#5D6668")
             + "</svg>\n";
    }
}
