#pragma once

#include "FrameClockTimer.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <limits>

/** One level meter: a bar on a fixed dB scale with meter ballistics, a held peak line, a
    latched clip indicator and an optional value text. Its owner writes a level in dB; the
    meter's own 16 ms timer moves the drawn bar towards it by the time that passed (the shared
    clock ticks with the display, which may be slower or faster), and repaints when what it draws
    changed: a bar, peak line or value text that moved on screen, or the clip light. A meter
    at rest (bar, RMS bar and peak line on their target) stops its timer until a new level,
    range or ballistics arrives, so an idle editor costs neither paints nor wake-ups. All
    drawing goes through the look-and-feel's VisualMeterLookAndFeelMethods. Message thread
    only. */
class VisualMeter : public juce::Component,
                    private FrameClockTimer,
                    public juce::SettableTooltipClient
{
public:
    enum BallisticsMode
    {
        Linear = 0,      // the bar falls by a constant factor per second (dB per second)
        Exponential = 1  // the bar decays exponentially towards the target
    };

    enum ColourIds
    {
        backgroundColourId = 0x2000001,
        peakColourId = 0x2000002,
        warningColourId = 0x2000003,
        criticalColourId = 0x2000004,
        peakHoldColourId = 0x2000005,
        clipIndicatorColourId = 0x2000006,
        textColourId = 0x2000007,
        tickMarkColourId = 0x2000008,
        outlineColourId = 0x2000009,
        rmsColourId = 0x200000a,
        overColourId = 0x200000b,
        glowColourId = 0x200000c
    };

    struct Ballistics
    {
        float attackMs = 0.0f;
        float releaseMs = 1500.0f;
        float fallRateDbPerSecond = 0.0f;
        float peakHoldMs = 2000.0f; // -1 holds the peak until it is reset
        int mode = Exponential;
        float ticksPerSecond = 60.0f;
        float tickMs = 1000.0f / 60.0f;
        float rangeDb = 60.0f;

        float attackCoefficient = 1.0f;
        float releaseCoefficient = 0.0f;
        float fallFactor = 1.0f;

        /** The coefficients of one step of the given length (single precision). */
        struct Step
        {
            float attackCoefficient = 1.0f;
            float releaseCoefficient = 0.0f;
            float fallFactor = 1.0f;
        };
        Step stepFor (float elapsedMs) const;

        /** The coefficients for the nominal tick and the range above. */
        void computeCoefficients();
    };

    explicit VisualMeter (bool horizontal);
    ~VisualMeter() override;

    /** The input level; raises the held peak in dB. No repaint. */
    void setLevelDb (float db);
    /** A range with max not above min is refused: the meter keeps its previous range. */
    void setDbRange (float minDb, float maxDb);
    void setBallistics (float attackMs, float releaseMs, float fallRateDbPerSecond, float peakHoldMs, int mode);
    /** The peak line to the drawn level, the peak in dB to the input level. */
    void resetPeakHold();
    /** Everything drawn back to the bottom, the clip light off, the peak to -100 dB. */
    void resetDisplay();

    /** One ballistics step over the time since the previous one, read from
        millisecondClock (the timer's work, without the repaint). The first step after
        construction counts one nominal tick. */
    void advanceBallistics();
    /** The timer's work: one ballistics tick, then a repaint when the drawing changed. */
    void tick();
    /** Whether a paint now would draw something other than the last paint did. */
    bool drawingDiffersFromLastPaint() const;
    /** Bar, RMS bar and peak line are on their targets: ticks would change nothing. */
    bool isAtRest() const;
    /** Whether the meter's timer runs (it stops while the meter is at rest). */
    bool isTicking() const { return isTimerRunning(); }

    bool isHorizontal() const noexcept { return horizontal != 0; }
    bool isInverted() const noexcept { return inverted; }
    float getMinDb() const noexcept { return minDb; }
    float getMaxDb() const noexcept { return maxDb; }
    float getNormalThresholdDb() const noexcept { return normalThresholdDb; }
    float getWarningThresholdDb() const noexcept { return warningThresholdDb; }
    float getCriticalThresholdDb() const noexcept { return criticalThresholdDb; }
    float getLevelDb() const noexcept { return levelDb; }
    float getPeakDb() const noexcept { return peakDb; }
    float getDisplayedLevelDb() const;
    float getDisplayedLevel() const noexcept { return displayedLevel; }
    float getDisplayedRmsLevel() const noexcept { return displayedRmsLevel; }
    float getPeakHoldLevel() const noexcept { return peakHoldLevel; }
    bool isClipped() const noexcept { return clipped; }
    const Ballistics& getBallistics() const noexcept { return ballistics; }

    juce::String getTooltip() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    // Set directly by the owner.
    float warningThresholdDb = -6.0f;
    float criticalThresholdDb = -3.0f;
    bool showPeakHold = true;
    bool showClipIndicator = true;
    bool showValueText = false;
    bool inverted = false;

    /** Milliseconds of the monotonic clock the ballistics and the peak hold run by (the wall
        clock could be set back and freeze the held peak); replaceable for tests. */
    std::function<double()> millisecondClock = [] { return FrameClockTimer::nowMs(); };

private:
    /** What a paint draws, with positions in the renderer's steps (DrawnPositionGrid). */
    struct Drawing
    {
        int level = 0, rmsLevel = 0, peakHold = 0;
        bool levelShown = false, rmsShown = false, peakHoldShown = false, clipLit = false;
        juce::String valueText;
        // The scale and options the owner sets directly, which the looks draw too.
        float minDb = 0.0f, maxDb = 0.0f, warningDb = 0.0f, criticalDb = 0.0f;
        bool inverted = false, clipIndicator = false;

        bool operator== (const Drawing&) const;
        bool operator!= (const Drawing& other) const { return ! operator== (other); }
    };
    Drawing currentDrawing() const;

    void timerCallback() override;
    void wake();
    float proportionOf (float db) const;
    float fall (float value, float target, const Ballistics::Step&) const;

    float levelDb = -100.0f;
    float rmsLevelDb = -100.0f;
    float peakDb = -100.0f;
    juce::int32 horizontal;
    float minDb = -60.0f;
    float maxDb = 0.0f;
    float normalThresholdDb = -18.0f;
    Ballistics ballistics;
    juce::int64 peakHoldStartMs = 0;
    float displayedLevel = 0.0f;
    float displayedRmsLevel = 0.0f;
    float peakHoldLevel = 0.0f;
    bool clipped = false;
    float refreshRateHz = 60.0f;
    // Time of the last ballistics step; NaN before the first one.
    double lastStepMs = std::numeric_limits<double>::quiet_NaN();
    Drawing lastPainted;
    bool painted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VisualMeter)
};
