// A review picture of the default theme's panel: the background as the animated background
// component draws it (text art on its grid, accent block, logo, reel frame) and every slider,
// meter and display at the place Vyr.json gives it, drawn the way their looks draw them, with
// sample values. It approximates the editor for judging the artwork and the layout together;
// the editor's own snapshots show the real thing.

#include "Artwork.h"

#include "theme/ThemeParser.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    // The colours that colourOf gives for the theme's named colours, also used directly by the
    // drawing below.
    const juce::Colour accentRed (0xffd74949), accentCyan (0xff3fbad8), textBody (0xff5d6668);
    constexpr int topBarHeight = 62;

    // A value starting with # is read as hexadecimal into a 32-bit ARGB colour, so eight digits
    // give an opaque colour (#FFD74949 equals accentRed). The listed names map to fixed colours,
    // and anything else, including a missing value, gives the fallback.
    juce::Colour colourOf (const juce::var& value, juce::Colour fallback)
    {
        const auto text = value.toString();
        if (text.startsWith ("#"))
            return juce::Colour ((juce::uint32) text.substring (1).getHexValue64());
        if (text == "accentPrimary") return accentRed;
        if (text == "accentSecondary") return accentCyan;
        if (text == "textBody") return textBody;
        if (text == "sliderTrack") return juce::Colour (0xff1b1818);
        if (text == "sliderValue") return juce::Colour (0xffb9c1c3);
        if (text == "meterYellow") return juce::Colour (0xffffeb3b);
        return fallback;
    }

    // A preview value per component id: the proportion of the bar to fill and the text to show.
    // Ids not listed here get 0.5 and "50 %" in drawSlider.
    struct Sample { const char* id; float proportion; const char* text; };
    const Sample samples[] = {
        { "tapetone_calibration", 0.5f, "0.0 dB" }, { "tapetone_sensitivity", 0.25f, "1.00 %" },
        { "tapetone_character", 0.0f, "Half Inch Master Tape" }, { "tapetone_saturation", 0.3f, "30 %" },
        { "tapetone_compression", 0.3f, "30 %" }, { "tapetone_intensity", 0.5f, "0.50 %" },
        { "wow", 0.18f, "18.0 %" }, { "flutter", 0.32f, "32.0 %" }, { "age", 0.0f, "0.0 %" },
        { "chew", 0.12f, "12.0 %" }, { "noise", 0.25f, "25 %" }, { "width", 1.0f, "100.0 %" },
        { "makeup", 0.5f, "0.00 dB" },
    };

    void drawBackground (juce::Graphics& g, const juce::String& art, juce::Typeface::Ptr mono)
    {
        g.fillAll (juce::Colour (0xff070707));
        // The gradient covers only the area between the top bar and the bottom of the 836 x 450
        // panel.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0e0e0e), 0.0f, (float) topBarHeight,
                                                 juce::Colour (0xff110808), 0.0f, 450.0f, false));
        g.fillRect (0, topBarHeight, 836, 450 - topBarHeight);

        // The animated background, as its component paints: logo, accent block, text lines.
        if (auto xml = juce::parseXML (Artwork::makeProductMarkSvg()))
            if (auto logo = juce::Drawable::createFromSVG (*xml))
            {
                // The product mark's orange and cyan are swapped for the accents; this works only
                // while the SVG keeps exactly those two colours.
                logo->replaceColour (juce::Colour (0xffff8c45), accentRed);
                logo->replaceColour (juce::Colour (0xff45ddff), accentCyan);
                logo->drawAt (g, 126.0f, 0.0f, 1.0f);
            }
        g.setColour (accentCyan);
        g.fillRect (27, 83, 130, 71);

        // Each line is split at three-character tags {x}: a or A switches to cyan, b or B to the
        // near-black background colour, and any other letter back to the body colour. The colour
        // starts as body again on each line, so "ab{a}cd{x}e" draws ab in body, cd in cyan and e
        // in body. A brace that does not open such a tag ends the scan, and the rest of the line,
        // braces included, is drawn as it stands.
        const auto font = juce::Font (mono).withHeight (13.0f);
        const float lineHeight = font.getHeight();
        float y = 73.0f;
        for (auto line : juce::StringArray::fromLines (art))
        {
            juce::AttributedString attributed;
            attributed.setJustification (juce::Justification::topLeft);
            juce::Colour colour = textBody;
            int i = 0;
            while (i < line.length())
            {
                const int open = line.indexOfChar (i, '{');
                if (open < 0 || open + 2 >= line.length() || line[open + 2] != '}')
                {
                    attributed.append (line.substring (i), font, colour);
                    break;
                }
                attributed.append (line.substring (i, open), font, colour);
                const auto tag = juce::CharacterFunctions::toLowerCase (line[open + 1]);
                colour = tag == 'a' ? accentCyan : tag == 'b' ? juce::Colour (0xff110808) : textBody;
                i = open + 3;
            }
            // Lines are 13 px apart from y = 73, and drawing stops at the first line that would
            // pass the bottom at 450.
            if (y + lineHeight > 450.0f)
                break;
            attributed.draw (g, { 20.0f, y, 816.0f, lineHeight });
            y += lineHeight;
        }
        g.drawImageAt (Artwork::drawReelFrame (3), 157, 84);
    }

    // The maker's corner, the preset box and the button row sit at fixed positions. Outlines use
    // half-pixel coordinates so their 1 px strokes fall on whole pixels, and a 2 px line closes
    // the bar at its bottom.
    void drawTopBar (juce::Graphics& g)
    {
        if (auto xml = juce::parseXML (Artwork::makeMakerCornerSvg()))
            if (auto corner = juce::Drawable::createFromSVG (*xml))
                corner->drawWithin (g, { 0.0f, 0.0f, 128.0f, 62.0f }, juce::RectanglePlacement::stretchToFit, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.2f));
        g.drawRoundedRectangle (242.5f, 11.5f, 280.0f, 39.0f, 4.0f, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.8f));
        g.setFont (juce::Font (Artwork::embeddedTypeface ("Inter_18ptRegular_ttf")).withHeight (13.0f));
        g.drawText ("Default", 242, 11, 281, 40, juce::Justification::centred);
        const char* buttons[] = { "UNDO", "REDO", "AUTO", "2x", "A/B", "SET" };
        const int xs[] = { 525, 565, 605, 687, 750, 790 }, ws[] = { 36, 36, 78, 59, 36, 36 };
        g.setFont (juce::Font (Artwork::embeddedTypeface ("Inter_18ptRegular_ttf")).withHeight (10.0f));
        for (int i = 0; i < 6; ++i)
        {
            g.setColour (juce::Colours::white.withAlpha (0.12f));
            g.drawRoundedRectangle ((float) xs[i] + 0.5f, 13.5f, (float) ws[i] - 1.0f, 35.0f, 4.0f, 1.0f);
            g.setColour (juce::Colours::white.withAlpha (0.5f));
            g.drawText (buttons[i], xs[i], 13, ws[i], 36, juce::Justification::centred);
        }
        g.setColour (juce::Colour (0xff151212));
        g.fillRect (0, topBarHeight - 2, 836, 2);
    }

    void drawSlider (juce::Graphics& g, const juce::String& id, const juce::var& def, const juce::var& shared, juce::Font font)
    {
        // A property missing from the component's own entry is taken from the entry passed in as
        // shared.
        const auto get = [&] (const char* key) { return def.hasProperty (key) ? def[key] : shared[key]; };
        // The component's y is moved down by the top bar's 62 px.
        const juce::Rectangle<float> r ((float) def["x"], (float) def["y"] + topBarHeight, (float) def["width"], (float) def["height"]);
        Sample sample { "", 0.5f, "50 %" };
        for (const auto& s : samples)
            if (id == s.id)
                sample = s;

        const auto look = get ("lookAndFeel").toString();
        const auto text = colourOf (get ("textColor"), juce::Colours::white);
        // A dropdown shows its sample text in an outlined box, with a small down-pointing triangle
        // near the right edge and no bar.
        if (look == "VyrDropdown")
        {
            g.setColour (textBody);
            g.drawRect (r, 1.0f);
            g.setColour (text);
            g.setFont (font);
            g.drawText (sample.text, r.withTrimmedLeft (6.0f).withTrimmedRight (6.0f), juce::Justification::centredLeft, false);
            const float cy = r.getCentreY();
            juce::Path arrow;
            arrow.addTriangle (r.getRight() - 11.0f, cy - 2.0f, r.getRight() - 6.0f, cy - 2.0f, r.getRight() - 8.5f, cy + 2.0f);
            g.fillPath (arrow);
            return;
        }

        // The bar width comes from the component's own barWidth, else 121 for the narrow look,
        // else 141.
        const float barWidth = def.hasProperty ("barWidth") ? (float) def["barWidth"] : look == "VyrHorizontalSliderNarrow" ? 121.0f : 141.0f;
        g.setColour (colourOf (get ("trackColor"), juce::Colour (0xff2a2a2a)));
        g.fillRect (r.withWidth (barWidth));
        g.setColour (colourOf (get ("fillColor"), accentCyan));
        // The fill keeps at least 7 px even at zero: with a 141 px bar and proportion 0.3 it is
        // 134 * 0.3 + 7 = 47.2 px.
        const float filled = (barWidth - 7.0f) * sample.proportion + 7.0f;
        // The width slider grows its fill out from the bar's centre. Calibration and makeup show a
        // 7 px marker instead, 67 px from the left for 0.5 on a 141 px bar. All others fill from
        // the left.
        if (look == "VyrWidthSlider")
            g.fillRect (r.getX() + barWidth * 0.5f - filled * 0.5f, r.getY(), filled, r.getHeight());
        else if (id == "tapetone_calibration" || id == "makeup")
            g.fillRect (r.getX() + (barWidth - 7.0f) * sample.proportion, r.getY(), 7.0f, r.getHeight());
        else
            g.fillRect (r.withWidth (filled));
        g.setColour (text);
        g.setFont (font);
        // The value text is right-aligned in the space to the right of the bar, 4 px from the bar
        // and 4 px inside the component's right edge.
        g.drawText (sample.text, juce::Rectangle<float> (r.getX() + barWidth + 4.0f, r.getY(), r.getWidth() - barWidth - 8.0f, r.getHeight()),
                    juce::Justification::centredRight, false);
    }

    void drawMeter (juce::Graphics& g, const juce::String& id, const juce::var& def)
    {
        const juce::Rectangle<float> r ((float) def["x"], (float) def["y"] + topBarHeight, (float) def["width"], (float) def["height"]);
        g.setColour (juce::Colour (0xff151212));
        g.fillRect (r);
        // Fixed sample levels per meter; gain reduction is drawn in red and the rest in cyan.
        const float level = id == "meter1_left" ? 0.72f : id == "meter1_right" ? 0.66f : id == "tapetone_gr" ? 0.12f : 0.4f;
        g.setColour (id == "tapetone_gr" ? accentRed : accentCyan);
        // Horizontal meters fill from the left, inverted ones from the top and the others from the
        // bottom: a 100 px meter at 0.72 has its top 28 px left empty.
        if (def["orientation"].toString() == "horizontal")
            g.fillRect (r.withWidth (r.getWidth() * level));
        else if ((bool) def["inverted"])
            g.fillRect (r.withHeight (r.getHeight() * level));
        else
            g.fillRect (r.withTrimmedTop (r.getHeight() * (1.0f - level)));
    }

    void drawDisplays (juce::Graphics& g, const juce::var& theme)
    {
        // Reads the x, y, width and height of a section's "default" entry in the theme. These
        // boxes are used without the top bar offset that sliders and meters get.
        const auto box = [&] (const char* section) -> juce::Rectangle<float>
        {
            const auto d = theme[section]["default"];
            return { (float) d["x"], (float) d["y"], (float) d["width"], (float) d["height"] };
        };

        // Spectrum: a filled, falling response, as the analyser draws it.
        const auto s = box ("spectrumAnalyzers");
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        for (int k = 1; k < 4; ++k)
            g.drawHorizontalLine ((int) (s.getY() + s.getHeight() * (float) k / 4.0f), s.getX(), s.getRight());
        juce::Path spectrum;
        spectrum.startNewSubPath (s.getBottomLeft());
        for (int i = 0; i <= 60; ++i)
        {
            const float t = (float) i / 60.0f;
            // Level is a fraction of the height measured down from the top, clamped to 0.05 to 1.
            // It rises by 0.35 across the width, so the curve falls towards the right. The path
            // closes along the bottom edge so it can be filled.
            const float level = 0.25f + 0.35f * t + 0.08f * std::sin (t * 23.0f) + 0.05f * std::sin (t * 61.0f);
            spectrum.lineTo (s.getX() + t * s.getWidth(), s.getY() + s.getHeight() * juce::jlimit (0.05f, 1.0f, level));
        }
        spectrum.lineTo (s.getBottomRight());
        spectrum.closeSubPath();
        g.setGradientFill (juce::ColourGradient (accentCyan.withAlpha (0.55f), 0.0f, s.getY(), accentCyan.withAlpha (0.05f), 0.0f, s.getBottom(), false));
        g.fillPath (spectrum);

        // Modulation history: two traces.
        const auto h = box ("scrollingBarGraphs");
        for (int trace = 0; trace < 2; ++trace)
        {
            juce::Path p;
            for (int i = 0; i <= 100; ++i)
            {
                const float t = (float) i / 100.0f;
                // Values stay within 0.5 plus or minus 0.3 of the height; the second trace is the
                // first shifted in phase by 1.3.
                const float v = 0.5f + 0.3f * std::sin (t * 17.0f + (float) trace * 1.3f) * std::sin (t * 3.0f + 0.5f);
                const juce::Point<float> pt (h.getX() + t * h.getWidth(), h.getY() + v * h.getHeight());
                if (i == 0) p.startNewSubPath (pt); else p.lineTo (pt);
            }
            g.setColour ((trace == 0 ? accentRed : accentCyan).withAlpha (0.85f));
            g.strokePath (p, juce::PathStrokeType (1.0f));
        }

        // Modulation scope: a wandering, fading trail.
        const auto x = box ("xyScopes");
        juce::Point<float> previous;
        for (int i = 0; i < 200; ++i)
        {
            const float t = (float) i / 200.0f;
            const juce::Point<float> pt (x.getCentreX() + x.getWidth() * 0.32f * std::sin (t * 11.0f) * std::cos (t * 2.3f),
                                         x.getCentreY() + x.getHeight() * 0.30f * std::sin (t * 7.0f + 0.8f));
            if (i > 0)
            {
                // Segment alpha grows with t, so the oldest part of the trail is faintest and the
                // newest brightest; the white dot marks the last point.
                g.setColour (accentCyan.withAlpha (t));
                g.drawLine ({ previous, pt }, 1.0f);
            }
            previous = pt;
        }
        g.setColour (juce::Colours::white);
        g.fillEllipse (previous.x - 1.5f, previous.y - 1.5f, 3.0f, 3.0f);

        // Bandwidth range slider: a bar with two handles and their values.
        const auto d = theme["rangeSliders"]["default"];
        const auto r = box ("rangeSliders");
        // The handles sit at 8 % and 86 % of the bar, which starts barLeftOffset px into the box.
        // The two values are fixed texts, one at the box's left edge and one right of the bar.
        const float barX = r.getX() + (float) d["barLeftOffset"], barW = (float) d["barWidth"], cy = r.getCentreY();
        const float lo = barX + barW * 0.08f, hi = barX + barW * 0.86f;
        g.setColour (accentRed.withAlpha (0.3f));
        g.fillRect (barX, cy - 0.5f, barW, 1.0f);
        g.setColour (accentRed);
        g.fillRect (lo, cy - 2.0f, hi - lo, 4.0f);
        g.fillEllipse (lo - 4.0f, cy - 4.0f, 8.0f, 8.0f);
        g.fillEllipse (hi - 4.0f, cy - 4.0f, 8.0f, 8.0f);
        g.setFont (juce::Font (Artwork::embeddedTypeface ("ProtoNerdFont_Regular_ttf")).withHeight (13.0f));
        g.drawText ("120 Hz", (int) r.getX(), (int) r.getY(), 46, (int) r.getHeight(), juce::Justification::centredLeft);
        g.drawText ("16.2k", (int) (barX + barW + 4.0f), (int) r.getY(), 50, (int) r.getHeight(), juce::Justification::centredLeft);
    }
}

namespace Artwork
{
    // Parses the theme as JSON after stripping comments and draws in 836 x 450 units scaled by the
    // transform, so a scale of 2 gives 1672 x 900 pixels. Background, top bar and displays are
    // painted before the components so the components sit on top.
    juce::Image drawThemePreview (const juce::String& themeText, float scale)
    {
        const auto theme = juce::JSON::parse (Theme::Parsers::stripComments (themeText));
        auto mono = embeddedTypeface ("ProtoNerdFont_Regular_ttf");

        juce::Image image (juce::Image::RGB, juce::roundToInt (836 * scale), juce::roundToInt (450 * scale), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        drawBackground (g, makeTextArt(), mono);
        drawTopBar (g);
        drawDisplays (g, theme);

        const auto components = theme["components"];
        const auto font = juce::Font (mono).withHeight (13.0f);
        // Only entries with x and y are drawn, and only sliders and meters; other types are
        // ignored. A theme that fails to parse has no components object, so no components are
        // drawn.
        if (auto* object = components.getDynamicObject())
            for (const auto& property : object->getProperties())
            {
                const auto id = property.name.toString();
                const auto& def = property.value;
                if (! def.hasProperty ("x") || ! def.hasProperty ("y"))
                    continue;
                if (def["type"].toString() == "slider")
                    drawSlider (g, id, def, components["slider"], font);
                else if (def["type"].toString() == "meter")
                    drawMeter (g, id, def);
            }
        return image;
    }
}
