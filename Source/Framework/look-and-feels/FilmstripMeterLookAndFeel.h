#pragma once

#include "ThemedLookAndFeel.h"
#include "VisualMeterLookAndFeelMethods.h"

#include <memory>

/** "FilmstripMeter": a meter drawn as one frame of a vertical filmstrip chosen from its level,
    with an optional second strip for the peak-hold mark. A strip may mark a 0 dB frame: the
    frames below it cover the meter's minimum to 0 dB, those above it the range above 0 dB.
    One instance serves every meter of the name, so the strips the level meter manager set
    last are what all of them draw. */
class FilmstripMeterLookAndFeel : public Theme::ThemedLookAndFeel,
                                  public VisualMeterLookAndFeelMethods
{
public:
    FilmstripMeterLookAndFeel();

    juce::Image levelFilmstrip;
    int levelFrameCount = 0;
    int levelFrameWidth = 0;
    int levelFrameHeight = 0;
    float filmstripScale = 1.0f;
    int zeroDbFrame = -1; // none
    juce::Image peakHoldFilmstrip;
    int peakHoldFrameCount = 0;
    int peakHoldFrameWidth = 0;
    int peakHoldFrameHeight = 0;

    /** The frame for a proportion 0..1 of the meter's range; a frame count below 0 means the level strip's. */
    int getFrameIndex (float proportion, const VisualMeter&, int frameCount) const;

    juce::Rectangle<float> getMeterArea (juce::Rectangle<float> bounds, const VisualMeter&) override;
    juce::Rectangle<float> getClipIndicatorBounds (juce::Rectangle<float> bounds, const VisualMeter&) override;
    juce::Rectangle<float> getPeakLabelBounds (juce::Rectangle<float> bounds, const VisualMeter&) override;
    void drawMeterBackground (juce::Graphics&, juce::Rectangle<float> bounds, const VisualMeter&) override;
    void drawMeterLevel (juce::Graphics&, juce::Rectangle<float> area, float level, float rmsLevel, const VisualMeter&) override;
    void drawPeakHold (juce::Graphics&, juce::Rectangle<float> bounds, float proportion, const VisualMeter&) override;
    void drawClipIndicator (juce::Graphics&, juce::Rectangle<float> bounds, bool clipped, const VisualMeter&) override;
    void drawPeakLabel (juce::Graphics&, juce::Rectangle<float> bounds, float levelDb, const VisualMeter&) override;
    juce::String getPeakLabelText (float levelDb, const VisualMeter&) override;
    void drawScale (juce::Graphics&, juce::Rectangle<float>, const VisualMeter&) override {}

    /** The grey placeholder with a green level and "No Filmstrip", drawn without a level strip. */
    void drawMissingFilmstrip (juce::Graphics&, juce::Rectangle<float> bounds, float level, const VisualMeter&);

    /** Where a frame of the level strip's size lands in an area (scaled and centred, or fitted). */
    juce::Rectangle<float> frameRectangleIn (juce::Rectangle<float> area) const;
};

std::unique_ptr<juce::LookAndFeel> makeFilmstripMeterLookAndFeel();
