/*
 * Draws a meter's level as one frame of a level filmstrip, with an optional peak-hold strip drawn
 * over it at the same frame rectangle. Frames are either spread evenly over the proportion, or
 * split at zeroDbFrame so that 0 dB falls on that frame. The clip indicator and peak label get
 * empty bounds, and their draw methods draw nothing for empty bounds. Without a level strip, a
 * grey box with a green bar and "No Filmstrip" is drawn instead.
 */
#include "FilmstripMeterLookAndFeel.h"

#include "MeterLookAndFeel.h"
#include "gui-components/VisualMeter.h"
#include "theme/ThemeAccessors.h"

FilmstripMeterLookAndFeel::FilmstripMeterLookAndFeel()
{
    // These are the look's default meter colours, which findColour reads in the draw methods
    // below.
    setColour (VisualMeter::backgroundColourId, juce::Colour (0xff1a1a1a));
    setColour (VisualMeter::peakHoldColourId, juce::Colour (0xffffffff));
    setColour (VisualMeter::clipIndicatorColourId, juce::Colour (0xffff0000));
    setColour (VisualMeter::textColourId, juce::Colour (0xffcccccc));
    setColour (VisualMeter::outlineColourId, juce::Colour (0xff333333));
}

std::unique_ptr<juce::LookAndFeel> makeFilmstripMeterLookAndFeel()
{
    return std::make_unique<FilmstripMeterLookAndFeel>();
}

int FilmstripMeterLookAndFeel::getFrameIndex (float p, const VisualMeter& meter, int n) const
{
    // A negative count means "use the level strip's frame count".
    if (n < 0)
        n = levelFrameCount;
    if (n <= 0)
        return 0;

    int frame;
    // A zeroDbFrame outside the strip falls back to spreading the frames linearly.
    if (zeroDbFrame < 0 || zeroDbFrame >= n)
    {
        frame = juce::roundToInt ((float) (n - 1) * p);
    }
    else
    {
        const int z = zeroDbFrame;
        const float minDb = meter.getMinDb(), maxDb = meter.getMaxDb();
        // Example: for a range of -60 to +6 dB, t = -60 / -66 ≈ 0.909.
        const float t = minDb / (minDb - maxDb); // where 0 dB lies in the range
        if (p > t)
        {
            const float q = 1.0f - t > 0.0f ? (p - t) / (1.0f - t) : 1.0f;
            // Example: with 100 frames, z 80, t 0.909 and p 0.95, q ≈ 0.45, so the frame is 80 +
            // round (19 x 0.45) = 89.
            frame = z + juce::roundToInt ((float) (n - z - 1) * q);
        }
        else
        {
            // Below 0 dB the proportion maps from 0 to z; for example, p 0.5 gives round (80 x 0.5
            // / 0.909) = 44.
            frame = t > 0.0f ? juce::roundToInt ((float) z * p / t) : 0;
        }
    }
    // The result is clamped to the strip, which also covers proportions outside 0 to 1.
    return juce::jlimit (0, n - 1, frame);
}

juce::Rectangle<float> FilmstripMeterLookAndFeel::getMeterArea (juce::Rectangle<float> bounds, const VisualMeter&)
{
    return bounds;
}

juce::Rectangle<float> FilmstripMeterLookAndFeel::getClipIndicatorBounds (juce::Rectangle<float>, const VisualMeter&)
{
    return {};
}

juce::Rectangle<float> FilmstripMeterLookAndFeel::getPeakLabelBounds (juce::Rectangle<float>, const VisualMeter&)
{
    return {};
}

void FilmstripMeterLookAndFeel::drawMeterBackground (juce::Graphics& g, juce::Rectangle<float> bounds, const VisualMeter&)
{
    const auto background = findColour (VisualMeter::backgroundColourId);
    if (! background.isTransparent())
    {
        g.setColour (background);
        g.fillRect (bounds);
    }
    g.setOpacity (1.0f);
}

juce::Rectangle<float> FilmstripMeterLookAndFeel::frameRectangleIn (juce::Rectangle<float> area) const
{
    const float w0 = (float) levelFrameWidth, h0 = (float) levelFrameHeight;
    // Any scale other than 1 gives a fixed-size frame centred in the area, ignoring the area's
    // size and the frame's aspect.
    if (filmstripScale != 1.0f)
        return juce::Rectangle<float> (w0 * filmstripScale, h0 * filmstripScale).withCentre (area.getCentre());
    if (w0 <= 0.0f || h0 <= 0.0f)
        return {};

    const float r = w0 / h0;
    // The frame is fitted by aspect. Example: a 20 x 100 frame (r 0.2) in a 50 x 200 area (0.25 >
    // 0.2) becomes 40 x 200, centred horizontally.
    if (area.getWidth() / area.getHeight() > r)
    {
        const float h = area.getHeight(), w = h * r;
        return { area.getCentreX() - w / 2.0f, area.getY(), w, h };
    }
    const float w = area.getWidth(), h = w / r;
    return { area.getX(), area.getCentreY() - h / 2.0f, w, h };
}

namespace
{
    void drawFrame (juce::Graphics& g, const juce::Image& strip, juce::Rectangle<float> target, int frame, int frameWidth, int frameHeight)
    {
        // The target is truncated to ints, and frame f is read from row f x frameHeight of the
        // strip.
        g.drawImage (strip, (int) target.getX(), (int) target.getY(), (int) target.getWidth(), (int) target.getHeight(),
                     0, frame * frameHeight, frameWidth, frameHeight);
    }
}

void FilmstripMeterLookAndFeel::drawMeterLevel (juce::Graphics& g, juce::Rectangle<float> area, float level, float, const VisualMeter& meter)
{
    // An invalid strip or no frames draws the fallback bar instead.
    if (! levelFilmstrip.isValid() || levelFrameCount <= 0)
    {
        drawMissingFilmstrip (g, area, level, meter);
        return;
    }
    const int frame = getFrameIndex (level, meter, -1);
    drawFrame (g, levelFilmstrip, frameRectangleIn (area), frame, levelFrameWidth, levelFrameHeight);
}

void FilmstripMeterLookAndFeel::drawPeakHold (juce::Graphics& g, juce::Rectangle<float> bounds, float proportion, const VisualMeter& meter)
{
    if (peakHoldFilmstrip.isValid() && peakHoldFrameCount > 0)
    {
        // Sized with the level strip's frame so the peak frame covers the level frame exactly.
        const int frame = getFrameIndex (proportion, meter, peakHoldFrameCount);
        // The target comes from the meter's whole local bounds and the level strip's frame size,
        // not from the bounds passed in.
        const auto target = frameRectangleIn (meter.getLocalBounds().toFloat());
        drawFrame (g, peakHoldFilmstrip, target, frame, peakHoldFrameWidth, peakHoldFrameHeight);
        return;
    }
    // Without a peak strip, the passed bounds are filled with the peak-hold colour.
    g.setColour (findColour (VisualMeter::peakHoldColourId));
    g.fillRect (bounds);
}

void FilmstripMeterLookAndFeel::drawClipIndicator (juce::Graphics& g, juce::Rectangle<float> bounds, bool clipped, const VisualMeter&)
{
    if (bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f && clipped)
    {
        g.setColour (findColour (VisualMeter::clipIndicatorColourId));
        g.fillEllipse (bounds);
    }
}

juce::String FilmstripMeterLookAndFeel::getPeakLabelText (float levelDb, const VisualMeter&)
{
    // The text matches MeterLookAndFeel's peak label.
    return MeterLookAndFeel::peakLabelText (levelDb);
}

void FilmstripMeterLookAndFeel::drawPeakLabel (juce::Graphics& g, juce::Rectangle<float> bounds, float levelDb, const VisualMeter& meter)
{
    if (bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f)
        return;
    g.setColour (findColour (VisualMeter::textColourId));
    g.setFont (getUIFont (10.0f, false));
    g.drawText (getPeakLabelText (levelDb, meter), bounds.toNearestInt(), juce::Justification::centred, false);
}

void FilmstripMeterLookAndFeel::drawMissingFilmstrip (juce::Graphics& g, juce::Rectangle<float> b, float level, const VisualMeter& meter)
{
    g.setColour (juce::Colour (0xff555555));
    g.fillRect (b);
    if (level > 0.0f)
    {
        g.setColour (juce::Colour (0xff008000));
        if (meter.isHorizontal())
            g.fillRect (juce::Rectangle<float> (b.getX(), b.getY(), juce::jmax (0.0f, level * b.getWidth()), b.getHeight()));
        else
        {
            // A vertical bar grows up from the bottom; for example, level 0.25 in a height of 100
            // starts 75 pixels down.
            const float top = b.getY() + b.getHeight() - b.getHeight() * level;
            g.fillRect (juce::Rectangle<float> (b.getX(), top, b.getWidth(), juce::jmax (0.0f, b.getBottom() - top)));
        }
    }
    // The label is drawn over both the box and the bar, in translucent white.
    g.setColour (juce::Colour (0x80ffffff));
    g.setFont (getUIFont (8.0f, false));
    g.drawText ("No Filmstrip", b.toNearestInt(), juce::Justification::centred, false);
}
