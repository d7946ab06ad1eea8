/*
 * Checks the helpers that several looks share, each directly against its expected output.
 * Value-text cases give the rules for dropping a negative zero's sign and for taking decimals from
 * a slider's interval. Blend-mode numbers and arrow-style names are mapped to ImageEffects modes
 * and style indices, with their fallbacks. Arrow glyphs are painted into small images and probed
 * by region to check their direction and fill. The background capture is checked without an OpenGL
 * context, where it returns a snapshot of the parent at the given scale.
 */
#include "look-and-feels/ArrowGlyph.h"
#include "look-and-feels/BackgroundCapture.h"
#include "look-and-feels/ValueText.h"

#include "look-and-feels/LookTestSupport.h"

#include <gtest/gtest.h>

// The sign goes only when the digits after it are all zeros, with an optional point, and at least
// one zero is present. Trailing units are kept. So "-0.0dB" becomes "0.0dB", while "-", "-a" and
// "-0.01" stay as they are.
TEST (SharedDrawing, StripNegativeZeroRemovesTheSignOnlyBeforeNothingButZeros)
{
    struct Case { const char* text; const char* expected; };
    const Case cases[] = {
        { "-0", "0" },           { "-0.000", "0.000" }, { "-0 %", "0 %" },   { "-0.0dB", "0.0dB" },
        { "-.0", ".0" },         { "-0.5", "-0.5" },    { "-1", "-1" },      { "-", "-" },
        { "-a", "-a" },          { "-0.01", "-0.01" },  { "0", "0" },        { "12.0", "12.0" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (stripNegativeZero (c.text), juce::String (c.expected)) << c.text;
}

// The interval sets how many decimals are kept, and trailing zeros are then trimmed. Intervals of
// 0.1, 0.5 and 0.25 all give one decimal (12.345 becomes 12.3, and -3.75 becomes -3.8). Intervals
// of 1 and 5 give whole numbers. -0.001 at 0.01 rounds to a negative zero and shows as "0". With
// interval 0 the value is written in full, with no exponent.
TEST (SharedDrawing, FormatValueTextTakesDecimalsFromTheInterval)
{
    struct Case { double value, interval; const char* expected; };
    const Case cases[] = {
        { 0.5, 0.0, "0.5" },          { 2.0, 0.01, "2" },        { -0.001, 0.01, "0" },
        { 12.345, 0.1, "12.3" },      { 12.345, 0.5, "12.3" },   { 12.7, 1.0, "13" },
        { 1e-7, 0.0, "0.0000001" },   { 2.7, 5.0, "3" },         { -3.75, 0.25, "-3.8" },
        { 1234567.0, 0.0, "1234567" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (formatValueText (c.value, c.interval), juce::String (c.expected)) << c.value << " / " << c.interval;
}

TEST (SharedDrawing, BlendModeNumbersOutsideOneToTwentyFourAreNormal)
{
    // Only 1 to 24 map to a specific mode; 1, 9 and 24 are spot checks of that mapping.
    EXPECT_EQ (toGinBlendMode (24), ImageEffects::BlendMode::phoenix);
    EXPECT_EQ (toGinBlendMode (1), ImageEffects::BlendMode::lighten);
    EXPECT_EQ (toGinBlendMode (9), ImageEffects::BlendMode::screen);
    // Zero, negatives and numbers past 24 all fall back to normal instead of failing.
    for (const int n : { 0, 25, -1, 1000 })
        EXPECT_EQ (toGinBlendMode (n), ImageEffects::BlendMode::normal) << n;
}

// Names are matched case-insensitively. Whitespace is not trimmed, so " hidden" misses and, like
// "" and "spiral", falls back to style 1.
TEST (SharedDrawing, ArrowStyleNamesAreLowerCasedButNotTrimmed)
{
    struct Case { const char* name; int style; };
    const Case cases[] = {
        { "triangle", 0 }, { "Filled", 0 },  { "chevron", 1 },       { "ANGLE", 1 },
        { "DoubleChevron", 2 }, { "double", 2 }, { "arrow", 3 },     { "Stem", 3 },
        { "none", 4 },     { "Hidden", 4 },  { " chevron", 1 },      { " hidden", 1 },
        { "", 1 },         { "spiral", 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (parseArrowStyle (c.name), c.style) << "'" << c.name << "'";
}

TEST (SharedDrawing, ArrowGlyphsPointRightAndStyleFourDrawsNothing)
{
    const auto red = juce::Colours::red;
    const auto blue = juce::Colours::blue;

    // Styles 0 to 3 must paint something; style 4 must paint nothing.
    for (int style = 0; style <= 4; ++style)
    {
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        {
            juce::Graphics g (image);
            g.setColour (red);
            drawArrowGlyph (g, { 0.0f, 0.0f, 40.0f, 40.0f }, blue, style, 2.0f);
            // Drawn in red after the glyph. The red pixel at (0, 0) shows that style 4 leaves the
            // context's colour as it was.
            g.fillRect (0, 0, 1, 1);  // shows which colour the context holds afterwards
        }

        // Tolerance 60 lets anti-aliased edge pixels count as blue.
        const int bluePixels = LookTestSupport::countNear (image, image.getBounds(), blue, 60);
        if (style == 4)
        {
            EXPECT_EQ (bluePixels, 0);
            EXPECT_TRUE (LookTestSupport::near (image.getPixelAt (0, 0), red)) << "style 4 changed the colour";
            continue;
        }

        EXPECT_GT (bluePixels, 10) << "style " << style;
        // Right-pointing: the tip lies right of the centre, the left quarter stays empty.
        EXPECT_EQ (LookTestSupport::countNear (image, { 1, 0, 9, 40 }, blue, 60), 0) << "style " << style;
        EXPECT_GT (LookTestSupport::countNear (image, { 22, 0, 6, 40 }, blue, 60), 0) << "style " << style;
    }

    // The filled triangle covers its centre; the chevron's centre is open.
    juce::Image filled (juce::Image::ARGB, 40, 40, true), chevron (juce::Image::ARGB, 40, 40, true);
    { juce::Graphics g (filled);  drawArrowGlyph (g, { 0.0f, 0.0f, 40.0f, 40.0f }, blue, 0, 1.0f); }
    { juce::Graphics g (chevron); drawArrowGlyph (g, { 0.0f, 0.0f, 40.0f, 40.0f }, blue, 1, 1.0f); }
    EXPECT_TRUE (LookTestSupport::near (filled.getPixelAt (18, 20), blue, 10));
    // Just left of the centre at (18, 20), the filled triangle is blue while the chevron leaves
    // the pixel fully transparent.
    EXPECT_EQ (chevron.getPixelAt (18, 20).getAlpha(), 0);
}

TEST (SharedDrawing, BackgroundCaptureWithoutOpenGLIsTheParentsSnapshotAtTheScale)
{
    struct TwoTone : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::black);
            g.setColour (juce::Colours::yellow);
            g.fillRect (50, 0, 50, 100);
        }
    } parent;
    parent.setBounds (0, 0, 100, 100);

    juce::Image target (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (target);

    // At scale 2 the 20 x 10 area becomes a 40 x 20 image. Image x = 5 maps to parent x 42.5,
    // which is black. Image x = 35 maps to 57.5, past the yellow edge at 50.
    const auto image = captureComponentBackground (g, &parent, { 40, 10, 20, 10 }, 2.0f);
    ASSERT_EQ (image.getWidth(), 40);
    ASSERT_EQ (image.getHeight(), 20);
    EXPECT_TRUE (LookTestSupport::near (image.getPixelAt (5, 10), juce::Colours::black));
    EXPECT_TRUE (LookTestSupport::near (image.getPixelAt (35, 10), juce::Colours::yellow));

    // An empty area still goes through the snapshot, never through a read-back.
    const auto empty = captureComponentBackground (g, &parent, { 40, 10, 0, 10 }, 1.0f);
    const auto expected = parent.createComponentSnapshot ({ 40, 10, 0, 10 }, false, 1.0f);
    EXPECT_EQ (empty.getWidth(), expected.getWidth());
    EXPECT_EQ (empty.getHeight(), expected.getHeight());

    // With no parent there is nothing to capture, and an invalid image comes back.
    EXPECT_FALSE (captureComponentBackground (g, nullptr, { 0, 0, 10, 10 }, 1.0f).isValid());
}
