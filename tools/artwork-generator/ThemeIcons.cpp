// Icons that themes may name in their assets: transport symbols, navigation arrows, the usual
// controls (lock, power, link, info, settings) and three pictures of the tape itself (a reel, a
// cassette, a reel-to-reel machine). The symbols are plain white shapes on nothing, so they sit
// on any panel colour; record takes the product's red. The pictures use the greys and the red
// of the rest of the artwork.

#include "Artwork.h"

namespace
{
    using Artwork::polar;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    const char* const white = "#FFFFFF";
    const char* const red = "#D74949";

    juce::String svg (int width, int height, const juce::String& body)
    {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + juce::String (width) + "\" height=\"" + juce::String (height)
             + "\" viewBox=\"0 0 " + juce::String (width) + " " + juce::String (height) + "\">" + body + "</svg>\n";
    }

    juce::String filled (const juce::Path& path, const char* colour)
    {
        return juce::String ("<path fill=\"") + colour + "\"" + (path.isUsingNonZeroWinding() ? "" : " fill-rule=\"evenodd\"")
             + " d=\"" + Artwork::toSvgPathData (path) + "\"/>";
    }

    // A line drawing in the icons' common stroke: round ends and joins, no fill.
    juce::String stroked (const juce::String& pathData, float width, const char* colour = white)
    {
        return "<path fill=\"none\" stroke=\"" + juce::String (colour) + "\" stroke-width=\"" + juce::String (width)
             + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" d=\"" + pathData + "\"/>";
    }

    juce::Path circle (juce::Point<float> c, float r)
    {
        juce::Path p;
        p.addEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
        return p;
    }

    // A gear of eight teeth with a round hole, as the usual settings symbol.
    juce::Path gear (juce::Point<float> c, float outer, float root, float hole)
    {
        constexpr int teeth = 8;
        juce::Path p;
        for (int t = 0; t < teeth; ++t)
        {
            const float mid = twoPi * (float) t / (float) teeth;
            const float half = twoPi / (float) teeth;
            // Each tooth: a flank up, a flat top, a flank down, then the root between teeth.
            const float points[][2] = { { mid - half * 0.30f, root }, { mid - half * 0.18f, outer },
                                        { mid + half * 0.18f, outer }, { mid + half * 0.30f, root } };
            for (const auto& [angle, radius] : points)
            {
                const auto point = polar (c, radius, angle);
                if (t == 0 && radius == root && angle < mid)
                    p.startNewSubPath (point);
                else
                    p.lineTo (point);
            }
        }
        p.closeSubPath();
        p = p.createPathWithRoundedCorners (0.6f);
        p.addPath (circle (c, hole));
        p.setUsingNonZeroWinding (false);
        return p;
    }

    // An open reel seen from the front: the tape pack, a flange with three windows through
    // which the pack shows, and the hub with its three drive keys. The index mark on one spoke
    // is red. packRadius sets how full the reel is.
    juce::String reelPicture (juce::Point<float> c, float flange, float packRadius, float rotation)
    {
        const float hub = flange * 0.30f;
        juce::Path flangeShape = circle (c, flange);
        for (int w = 0; w < 3; ++w)
        {
            const float mid = rotation + twoPi * (float) w / 3.0f;
            juce::Path window;
            window.addPieSegment (c.x - flange * 0.86f, c.y - flange * 0.86f, flange * 1.72f, flange * 1.72f,
                                  mid - 0.75f, mid + 0.75f, hub * 1.25f / (flange * 0.86f));
            flangeShape.addPath (window);
        }
        flangeShape.setUsingNonZeroWinding (false);

        const auto hubShape = Artwork::ring (c, hub, hub * 0.42f);

        juce::Path keys;
        for (int k = 0; k < 3; ++k)
        {
            const float a = rotation + twoPi * (float) k / 3.0f + twoPi / 6.0f;
            keys.addLineSegment ({ polar (c, hub * 0.30f, a), polar (c, hub * 0.62f, a) }, hub * 0.16f);
        }

        const float spoke = rotation + twoPi / 6.0f;
        juce::Path mark;
        mark.addLineSegment ({ polar (c, flange * 0.50f, spoke), polar (c, flange * 0.80f, spoke) }, flange * 0.07f);

        return filled (circle (c, packRadius), "#4A3A33")
             + filled (circle (c, packRadius * 0.78f), "#3A2D28")
             + filled (flangeShape, "#B7BDBF")
             + filled (hubShape, "#6F7779")
             + filled (keys, "#B7BDBF")
             + filled (mark, red);
    }

    juce::String cassettePicture()
    {
        // A compact cassette, 64 x 40: shell, label with a red band, the window over the two
        // hubs, and the head opening at the bottom edge.
        juce::Path shell;
        shell.addRoundedRectangle (1.0f, 1.0f, 62.0f, 38.0f, 3.0f);
        juce::Path label;
        label.addRoundedRectangle (6.0f, 4.0f, 52.0f, 23.0f, 1.5f);
        juce::Path band;
        band.addRectangle (6.0f, 8.0f, 52.0f, 3.0f);
        juce::Path window;
        window.addRoundedRectangle (16.0f, 14.0f, 32.0f, 10.0f, 5.0f);
        juce::Path hubs;
        for (float x : { 22.0f, 42.0f })
        {
            hubs.addPath (Artwork::ring ({ x, 19.0f }, 3.6f, 1.8f));
        }
        hubs.setUsingNonZeroWinding (false);
        juce::Path bottom;
        bottom.startNewSubPath (12.0f, 39.0f);
        bottom.lineTo (15.0f, 30.0f);
        bottom.lineTo (49.0f, 30.0f);
        bottom.lineTo (52.0f, 39.0f);
        bottom.closeSubPath();
        juce::Path holes;
        for (float x : { 20.0f, 44.0f })
            holes.addPath (circle ({ x, 35.0f }, 1.5f));

        return filled (shell, "#2B2B2B")
             + "<rect x=\"1.5\" y=\"1.5\" width=\"61\" height=\"37\" rx=\"2.5\" fill=\"none\" stroke=\"#4A4A4A\" stroke-width=\"1\"/>"
             + filled (label, "#D8D8D2")
             + filled (band, red)
             + filled (window, "#141414")
             + "<rect x=\"26\" y=\"16\" width=\"12\" height=\"6\" fill=\"#4A3A33\"/>"
             + filled (hubs, "#E8E8E8")
             + filled (bottom, "#1E1E1E")
             + filled (holes, "#0A0A0A");
    }

    juce::String tapeMachinePicture()
    {
        // A reel-to-reel machine, 88 x 76: two reels above, the tape running down round two
        // guides past the head block, two level meters and the transport keys below.
        juce::String body;
        body << "<rect x=\"1\" y=\"1\" width=\"86\" height=\"74\" rx=\"4\" fill=\"#1B1B1B\" stroke=\"#3A3A3A\" stroke-width=\"1\"/>";
        body << stroked ("M7 30L20 47H68L81 30", 1.2f, "#6B5247");
        body << reelPicture ({ 22.0f, 22.0f }, 17.0f, 15.5f, 0.0f);
        body << reelPicture ({ 66.0f, 22.0f }, 17.0f, 9.0f, 0.5f);
        body << "<circle cx=\"20\" cy=\"47\" r=\"2.2\" fill=\"#8A9294\"/><circle cx=\"68\" cy=\"47\" r=\"2.2\" fill=\"#8A9294\"/>";
        body << "<rect x=\"37\" y=\"44\" width=\"14\" height=\"7\" rx=\"1.5\" fill=\"#8A9294\"/>";
        body << "<rect x=\"42.5\" y=\"45.5\" width=\"3\" height=\"4\" fill=\"#2B2B2B\"/>";
        for (int m = 0; m < 2; ++m)
        {
            const int x = 8 + m * 18;
            body << "<rect x=\"" << x << "\" y=\"56\" width=\"15\" height=\"12\" rx=\"1\" fill=\"#D8C99A\"/>";
            body << stroked ("M" + juce::String (x + 7.5f) + " 66.5L" + juce::String (x + (m == 0 ? 4.5f : 10.5f)) + " 59", 0.8f, "#1B1B1B");
        }
        for (int k = 0; k < 4; ++k)
            body << "<rect x=\"" << (47 + k * 9) << "\" y=\"59\" width=\"7\" height=\"6\" rx=\"1\" fill=\""
                 << (k == 3 ? red : "#5D6668") << "\"/>";
        return body;
    }
}

namespace Artwork
{
    std::vector<Icon> makeThemeIcons()
    {
        std::vector<Icon> icons;
        const auto add = [&] (const char* name, int width, int height, const juce::String& body)
        {
            icons.push_back ({ name, width, height, svg (width, height, body) });
        };

        // Transport symbols, 16 x 16.
        add ("Play", 16, 16, "<path fill=\"#FFFFFF\" stroke=\"#FFFFFF\" stroke-width=\"1\" stroke-linejoin=\"round\" d=\"M4.5 2.5L13 8L4.5 13.5Z\"/>");
        add ("Pause", 16, 16, "<rect x=\"3.5\" y=\"2.5\" width=\"3\" height=\"11\" rx=\"0.75\" fill=\"#FFFFFF\"/>"
                              "<rect x=\"9.5\" y=\"2.5\" width=\"3\" height=\"11\" rx=\"0.75\" fill=\"#FFFFFF\"/>");
        add ("Stop", 16, 16, "<rect x=\"3\" y=\"3\" width=\"10\" height=\"10\" rx=\"1.5\" fill=\"#FFFFFF\"/>");
        add ("Record", 16, 16, filled (circle ({ 8.0f, 8.0f }, 5.5f), red));

        // Previous and next, 16 x 16.
        add ("ArrowLeft", 16, 16, stroked ("M13 8H3.5M7.5 3.5L3 8L7.5 12.5", 1.8f));
        add ("ArrowRight", 16, 16, stroked ("M3 8H12.5M8.5 3.5L13 8L8.5 12.5", 1.8f));

        // A padlock with a keyhole cut through its body.
        {
            juce::Path body;
            body.addRoundedRectangle (3.0f, 7.0f, 10.0f, 7.5f, 1.5f);
            body.addPath (circle ({ 8.0f, 10.5f }, 1.3f));
            body.setUsingNonZeroWinding (false);
            add ("Lock", 16, 16, stroked ("M5.2 7V5A2.8 2.8 0 0 1 10.8 5V7", 1.6f) + filled (body, white));
        }

        // Power, link and info, 20 x 20.
        add ("Power", 20, 20, stroked ("M6.27 5.68A6.5 6.5 0 1 0 13.73 5.68M10 2.5V9.5", 2.0f));
        add ("Link", 20, 20, "<g transform=\"rotate(-45 10 10)\">"
                             "<rect x=\"1.5\" y=\"6.75\" width=\"9.5\" height=\"6.5\" rx=\"3.25\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"1.8\"/>"
                             "<rect x=\"9\" y=\"6.75\" width=\"9.5\" height=\"6.5\" rx=\"3.25\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"1.8\"/>"
                             "</g>");
        add ("Info", 20, 20, "<circle cx=\"10\" cy=\"10\" r=\"8\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"1.6\"/>"
                             "<circle cx=\"10\" cy=\"6.2\" r=\"1.2\" fill=\"#FFFFFF\"/>"
                             + stroked ("M10 9.2V14.5", 1.9f));

        add ("Settings", 24, 24, filled (gear ({ 12.0f, 12.0f }, 10.5f, 7.6f, 3.2f), white));

        // The tape itself.
        add ("Reel", 48, 48, reelPicture ({ 24.0f, 24.0f }, 22.5f, 20.0f, 0.0f));
        add ("Cassette", 64, 40, cassettePicture());
        add ("TapeMachine", 88, 76, tapeMachinePicture());
        return icons;
    }
}
