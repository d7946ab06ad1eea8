// The filmstrip meter: which frame a level picks (with and without a 0 dB frame), where the
// frame lands, and that the drawn pixels come from that frame (synthetic strips whose frames
// encode their index in their colour).

#include "gui-components/VisualMeter.h"
#include "look-and-feels/FilmstripMeterLookAndFeel.h"

#include "LookTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    /** A vertical strip of frames, frame i filled with red i and the given green. */
    juce::Image makeStrip (int frames, int width, int frameHeight, juce::uint8 green = 0)
    {
        juce::Image strip (juce::Image::ARGB, width, frames * frameHeight, true);
        juce::Graphics g (strip);
        for (int i = 0; i < frames; ++i)
        {
            g.setColour (juce::Colour ((juce::uint8) i, green, 0, (juce::uint8) 255));
            g.fillRect (0, i * frameHeight, width, frameHeight);
        }
        return strip;
    }

    void useStrip (FilmstripMeterLookAndFeel& look, const juce::Image& strip, int frames)
    {
        look.levelFilmstrip = strip;
        look.levelFrameCount = frames;
        look.levelFrameWidth = strip.getWidth();
        look.levelFrameHeight = strip.getHeight() / frames;
    }

    void showLevel (VisualMeter& meter, float db)
    {
        meter.setBallistics (0.0f, 1500.0f, 0.0f, 2000.0f, VisualMeter::Exponential);
        meter.setLevelDb (db);
        meter.advanceBallistics();
    }
}

TEST (FilmstripMeter, FrameIndexWithAndWithoutAZeroDbFrame)
{
    FilmstripMeterLookAndFeel look;
    VisualMeter meter (false);
    meter.setDbRange (-60.0f, 12.0f); // 0 dB at 60/72 of the range

    struct Case { int zeroFrame; float proportion; int frame; };
    const Case cases[] = {
        { -1, 0.5f, 32 },          // roundToInt (31.5)
        { 48, 0.5f, 29 },          // 48 x 0.6 below the zero frame
        { 48, 60.0f / 72.0f, 48 }, // 0 dB is the zero frame
        { 48, 0.9f, 54 },          // 48 + 15 x 0.4 above it
        { 48, 1.0f, 63 },
        { 48, 0.0f, 0 },
        { 64, 0.5f, 32 },          // a zero frame outside the strip is ignored
        { 48, 1.5f, 63 },          // clamped into the strip
    };
    for (const auto& c : cases)
    {
        look.zeroDbFrame = c.zeroFrame;
        EXPECT_EQ (look.getFrameIndex (c.proportion, meter, 64), c.frame) << c.zeroFrame << " @ " << c.proportion;
    }

    // On -60..0 every proportion up to 1 lies at or below 0 dB: the top is the zero frame.
    meter.setDbRange (-60.0f, 0.0f);
    look.zeroDbFrame = 48;
    EXPECT_EQ (look.getFrameIndex (1.0f, meter, 64), 48);

    // A count below 0 means the level strip's; none at all gives frame 0.
    look.levelFrameCount = 10;
    look.zeroDbFrame = -1;
    EXPECT_EQ (look.getFrameIndex (1.0f, meter, -1), 9);
    look.levelFrameCount = 0;
    EXPECT_EQ (look.getFrameIndex (1.0f, meter, -1), 0);
}

TEST (FilmstripMeter, FramePlacement)
{
    FilmstripMeterLookAndFeel look;
    useStrip (look, makeStrip (100, 40, 40), 100);
    // Fitted keeping its square shape: 20 x 20, centred vertically.
    EXPECT_EQ (look.frameRectangleIn ({ 0, 0, 20, 100 }), juce::Rectangle<float> (0, 40, 20, 20));
    EXPECT_EQ (look.frameRectangleIn ({ 0, 0, 100, 20 }), juce::Rectangle<float> (40, 0, 20, 20));
    // A scale other than 1 draws at that size, centred, whatever the area.
    look.filmstripScale = 0.5f;
    EXPECT_EQ (look.frameRectangleIn ({ 0, 0, 100, 60 }), juce::Rectangle<float> (40, 20, 20, 20));
}

TEST (FilmstripMeter, DrawsTheFrameOfTheLevelAndThePeakStrip)
{
    FilmstripMeterLookAndFeel look;
    useStrip (look, makeStrip (64, 10, 10), 64);
    look.zeroDbFrame = 48;
    look.setColour (VisualMeter::backgroundColourId, juce::Colours::transparentBlack);

    VisualMeter meter (false);
    meter.setDbRange (-60.0f, 12.0f);
    meter.showPeakHold = false;
    meter.setLookAndFeel (&look);
    meter.setSize (10, 10);

    struct Case { float db; int frame; };
    for (const auto c : { Case { -24.0f, 29 }, Case { 0.0f, 48 }, Case { 4.8f, 54 }, Case { 12.0f, 63 } })
    {
        showLevel (meter, c.db);
        const auto image = LookTestSupport::paintAtZoom (meter, 1.0f, juce::Colours::black);
        EXPECT_EQ (image.getPixelAt (5, 5).getRed(), c.frame) << c.db;
    }

    // The peak strip's frame covers the level frame exactly (green marks the peak strip).
    look.peakHoldFilmstrip = makeStrip (64, 10, 10, 200);
    look.peakHoldFrameCount = 64;
    look.peakHoldFrameWidth = 10;
    look.peakHoldFrameHeight = 10;
    meter.showPeakHold = true;
    showLevel (meter, 0.0f);
    const auto image = LookTestSupport::paintAtZoom (meter, 1.0f, juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (0, 0).getGreen(), 200);
    EXPECT_EQ (image.getPixelAt (9, 9).getGreen(), 200);
    EXPECT_EQ (image.getPixelAt (5, 5).getRed(), 63); // the peak held from +12 dB
    meter.setLookAndFeel (nullptr);
}

TEST (FilmstripMeter, WithoutAStripAGreenBarOnGrey)
{
    FilmstripMeterLookAndFeel look;
    VisualMeter meter (false);
    meter.showPeakHold = false;
    meter.setLookAndFeel (&look);
    meter.setSize (20, 200);
    showLevel (meter, -30.0f); // half of -60..0

    const auto image = LookTestSupport::paintAtZoom (meter, 1.0f, juce::Colours::black);
    const juce::Colour green (0xff008000), grey (0xff555555);
    // Rows clear of the "No Filmstrip" text in the middle.
    EXPECT_EQ (LookTestSupport::countNear (image, { 0, 110, 1, 90 }, green), 90);
    EXPECT_EQ (LookTestSupport::countNear (image, { 0, 0, 1, 90 }, grey), 90);
    // No clip light and no value text, whatever the meter asks for.
    meter.showValueText = true;
    EXPECT_TRUE (look.getClipIndicatorBounds (meter.getLocalBounds().toFloat(), meter).isEmpty());
    EXPECT_TRUE (look.getPeakLabelBounds (meter.getLocalBounds().toFloat(), meter).isEmpty());
    meter.setLookAndFeel (nullptr);
}
