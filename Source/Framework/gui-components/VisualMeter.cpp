#include "VisualMeter.h"

#include "DrawnPositionGrid.h"
#include "look-and-feels/VisualMeterLookAndFeelMethods.h"

#include <cmath>

VisualMeter::Ballistics::Step VisualMeter::Ballistics::stepFor (float elapsedMs) const
{
    Step step;
    step.attackCoefficient = attackMs > 0.0f ? 1.0f - std::exp (-2.2f * elapsedMs / attackMs) : 1.0f;

    if (mode == Linear)
    {
        step.releaseCoefficient = 0.0f;
        if (fallRateDbPerSecond > 0.0f)
            step.fallFactor = std::pow (10.0f, -0.05f * fallRateDbPerSecond * elapsedMs / 1000.0f);
        else if (releaseMs > 0.0f)
            step.fallFactor = std::pow (10.0f, -0.05f * rangeDb * elapsedMs / releaseMs);
        else
            step.fallFactor = 0.0f;
    }
    else
    {
        step.releaseCoefficient = releaseMs > 0.0f ? std::exp (-2.2f * elapsedMs / releaseMs) : 0.0f;
        step.fallFactor = 1.0f;
    }
    return step;
}

void VisualMeter::Ballistics::computeCoefficients()
{
    const auto step = stepFor (tickMs);
    attackCoefficient = step.attackCoefficient;
    releaseCoefficient = step.releaseCoefficient;
    fallFactor = step.fallFactor;
}

VisualMeter::VisualMeter (bool isHorizontalMeter)
    : horizontal (isHorizontalMeter ? 1 : 0)
{
    ballistics.ticksPerSecond = juce::jmax (refreshRateHz, 1.0f);
    ballistics.tickMs = 1000.0f / ballistics.ticksPerSecond;
    ballistics.rangeDb = maxDb - minDb;
    ballistics.computeCoefficients();
    wake();
}

void VisualMeter::wake()
{
    if (isTimerRunning())
        return;
    // A meter that rested moves again from now; one just built counts a nominal first tick.
    if (! std::isnan (lastStepMs))
        lastStepMs = millisecondClock();
    startTimer (juce::jmax (1, 1000 / (int) refreshRateHz));
}

VisualMeter::~VisualMeter()
{
    stopTimer();
}

void VisualMeter::setLevelDb (float db)
{
    levelDb = rmsLevelDb = db;
    if (db > peakDb)
        peakDb = db;
    wake();
}

void VisualMeter::setDbRange (float newMinDb, float newMaxDb)
{
    // A theme may give an empty or reversed range; the proportions would divide by zero.
    if (! (newMaxDb > newMinDb) || ! std::isfinite (newMinDb) || ! std::isfinite (newMaxDb))
        return;
    minDb = newMinDb;
    maxDb = newMaxDb;
    ballistics.rangeDb = maxDb - minDb;
    ballistics.computeCoefficients();
    wake();
}

void VisualMeter::setBallistics (float attackMs, float releaseMs, float fallRateDbPerSecond, float peakHoldMs, int mode)
{
    ballistics.attackMs = attackMs;
    ballistics.releaseMs = releaseMs;
    ballistics.fallRateDbPerSecond = fallRateDbPerSecond;
    ballistics.peakHoldMs = peakHoldMs;
    ballistics.mode = mode;
    ballistics.computeCoefficients();
    wake();
}

void VisualMeter::resetPeakHold()
{
    peakHoldLevel = displayedLevel;
    peakHoldStartMs = 0;
    peakDb = levelDb;
    wake();
}

void VisualMeter::resetDisplay()
{
    peakHoldStartMs = 0;
    displayedLevel = displayedRmsLevel = peakHoldLevel = 0.0f;
    clipped = false;
    peakDb = -100.0f;
    repaint();
    wake();
}

float VisualMeter::getDisplayedLevelDb() const
{
    const float p = inverted ? 1.0f - displayedLevel : displayedLevel;
    const float d = minDb + p * (maxDb - minDb);
    return d > minDb ? d : minDb;
}

juce::String VisualMeter::getTooltip()
{
    const float db = getDisplayedLevelDb();
    if (! (db > minDb))
        return "-inf dB";
    return juce::String (db, 1) + " dB";
}

float VisualMeter::proportionOf (float db) const
{
    const float t = juce::jlimit (0.0f, 1.0f, (db - minDb) / (maxDb - minDb));
    return inverted ? 1.0f - t : t;
}

float VisualMeter::fall (float value, float target, const Ballistics::Step& step) const
{
    if (ballistics.mode == Linear)
        return juce::jmax (value * step.fallFactor, target);
    return juce::jmax (target + (value - target) * step.releaseCoefficient, target);
}

void VisualMeter::advanceBallistics()
{
    // Strictly above 0 dB, whatever the top of the scale is.
    if (levelDb > 0.0f)
        clipped = true;

    const float t = proportionOf (levelDb);
    const float r = proportionOf (rmsLevelDb);

    // The shared clock ticks with the display (30 to 144 times a second and more), so a step
    // covers the time that passed, not a fixed tick: the times and rates hold at any rate.
    const double now = millisecondClock();
    const double elapsedMs = std::isnan (lastStepMs) ? (double) ballistics.tickMs : juce::jmax (0.0, now - lastStepMs);
    lastStepMs = now;
    const auto step = ballistics.stepFor ((float) elapsedMs);

    const auto follow = [&] (float d, float target)
    {
        if (target > d)
            return ballistics.attackMs <= 0.0f ? target : d + (target - d) * step.attackCoefficient;
        return fall (d, target, step);
    };
    // A bar within a millionth of the scale of its target lands on it (far below a pixel at
    // any zoom), instead of creeping towards it for a minute: the meter then comes to rest.
    const auto land = [] (float d, float target) { return std::abs (d - target) < 1.0e-6f ? target : d; };
    displayedLevel = land (follow (displayedLevel, t), t);
    displayedRmsLevel = land (follow (displayedRmsLevel, r), r);

    const auto nowMs = (juce::int64) now;
    if (t >= peakHoldLevel)
    {
        peakHoldLevel = t;
        peakHoldStartMs = nowMs;
    }
    else if (ballistics.peakHoldMs < 0.0f)
    {
        // held until reset
    }
    else if (std::abs (ballistics.peakHoldMs) <= std::numeric_limits<float>::epsilon())
    {
        peakHoldLevel = t;
    }
    else if (nowMs - peakHoldStartMs > (juce::int64) ballistics.peakHoldMs)
    {
        // The peak line falls towards the target, not towards the drawn level.
        peakHoldLevel = fall (peakHoldLevel, t, step);
        if (std::abs (peakHoldLevel - t) < 1.0e-6f)
            peakHoldLevel = t;
    }
}

bool VisualMeter::Drawing::operator== (const Drawing& other) const
{
    return level == other.level && rmsLevel == other.rmsLevel && peakHold == other.peakHold
        && levelShown == other.levelShown && rmsShown == other.rmsShown
        && peakHoldShown == other.peakHoldShown && clipLit == other.clipLit && valueText == other.valueText
        && minDb == other.minDb && maxDb == other.maxDb && warningDb == other.warningDb
        && criticalDb == other.criticalDb && inverted == other.inverted && clipIndicator == other.clipIndicator;
}

VisualMeter::Drawing VisualMeter::currentDrawing() const
{
    // Steps along the whole length: finer than along the meter area inside it, so a move the
    // look would draw is never missed.
    const DrawnPositionGrid grid (*this);
    const float length = (float) (isHorizontal() ? getWidth() : getHeight());
    Drawing drawing;
    drawing.level = grid.step (displayedLevel * length);
    drawing.rmsLevel = grid.step (displayedRmsLevel * length);
    drawing.peakHold = showPeakHold ? grid.step (peakHoldLevel * length) : 0;
    // Looks draw something (a glow tip, a peak line) for any proportion above zero.
    drawing.levelShown = displayedLevel > 0.0f;
    drawing.rmsShown = displayedRmsLevel > 0.0f;
    drawing.peakHoldShown = showPeakHold && peakHoldLevel > 0.0f;
    drawing.clipLit = showClipIndicator && clipped;
    drawing.minDb = minDb;
    drawing.maxDb = maxDb;
    drawing.warningDb = warningThresholdDb;
    drawing.criticalDb = criticalThresholdDb;
    drawing.inverted = inverted;
    drawing.clipIndicator = showClipIndicator;
    if (showValueText)
        if (auto* methods = dynamic_cast<VisualMeterLookAndFeelMethods*> (&getLookAndFeel()))
            drawing.valueText = methods->getPeakLabelText (getDisplayedLevelDb(), *this);
    return drawing;
}

bool VisualMeter::drawingDiffersFromLastPaint() const
{
    return ! painted || currentDrawing() != lastPainted;
}

bool VisualMeter::isAtRest() const
{
    const float t = proportionOf (levelDb);
    const bool peakSettled = peakHoldLevel == t || ballistics.peakHoldMs < 0.0f;
    return displayedLevel == t && displayedRmsLevel == proportionOf (rmsLevelDb) && peakSettled
        && ! (levelDb > 0.0f && ! clipped);
}

void VisualMeter::tick()
{
    advanceBallistics();
    // Repainting only what moved on screen: a meter at rest (no audio) costs no paint at all.
    if (drawingDiffersFromLastPaint())
        repaint();
    else if (isAtRest())
        stopTimer(); // woken again by a new level, range, ballistics or reset
}

void VisualMeter::timerCallback()
{
    tick();
}

void VisualMeter::paint (juce::Graphics& g)
{
    lastPainted = currentDrawing();
    painted = true;

    auto* methods = dynamic_cast<VisualMeterLookAndFeelMethods*> (&getLookAndFeel());
    if (methods == nullptr)
    {
        const float w = (float) getWidth();
        const float h = (float) getHeight();
        g.fillAll (juce::Colour (0xff555555));
        g.setColour (juce::Colour (0xff008000));
        if (isHorizontal())
            g.fillRect (0.0f, 0.0f, juce::jmin (w * displayedLevel, w), h);
        else
        {
            const float level = juce::jmin (h * displayedLevel, h);
            g.fillRect (0.0f, h - level, w, level);
        }
        return;
    }

    const auto bounds = getLocalBounds().toFloat();
    methods->drawMeterBackground (g, bounds, *this);
    const auto area = methods->getMeterArea (bounds, *this);
    methods->drawMeterLevel (g, area, displayedLevel, displayedRmsLevel, *this);

    if (showPeakHold && peakHoldLevel > 0.0f)
    {
        const auto r = methods->getPeakHoldBounds (area, peakHoldLevel, *this);
        if (r.getWidth() > 0.0f && r.getHeight() > 0.0f)
            methods->drawPeakHold (g, r, peakHoldLevel, *this);
    }

    if (showClipIndicator)
    {
        const auto r = methods->getClipIndicatorBounds (bounds, *this);
        if (! r.isEmpty())
            methods->drawClipIndicator (g, r, clipped, *this);
    }

    methods->drawScale (g, area, *this);

    if (showValueText)
    {
        const auto r = methods->getPeakLabelBounds (bounds, *this);
        if (! r.isEmpty())
            methods->drawPeakLabel (g, r, getDisplayedLevelDb(), *this);
    }
}

void VisualMeter::mouseDown (const juce::MouseEvent& event)
{
    const auto position = event.getPosition();
    const auto bounds = getLocalBounds().toFloat();

    if (auto* methods = dynamic_cast<VisualMeterLookAndFeelMethods*> (&getLookAndFeel()))
    {
        if (showClipIndicator && methods->hitTestClipIndicator (position, bounds, *this))
        {
            clipped = false;
            repaint();
            return;
        }
    }
    // A click on the value text or anywhere else re-arms the peak line.
    resetPeakHold();
}
