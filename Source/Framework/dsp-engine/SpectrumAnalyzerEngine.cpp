/*
 * Turns the sample ring into smoothed log-frequency band levels on the message thread. A
 * preparation rebuilds the FFT, the window, the band mapping and the level arrays; prepare and
 * setSettings do it at once, while requestPrepare only asks, and the next locked call carries it
 * out. Each update takes at most one frame from the ring, windows and transforms it, reads each
 * band's peak bin in dB, smooths with instant rise and exponential fall, and publishes a tilted
 * copy that getPathPoints and createPath map into a rectangle. requestPrepare touches only the
 * ring and atomics; the other public calls except getRing take the mutex.
 */
#include "SpectrumAnalyzerEngine.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

SpectrumAnalyzerEngine::SpectrumAnalyzerEngine (const SpectrumAnalyzerSettings& settings)
    : preparationSettings (settings), settingsInUse (settings)
{
}

SpectrumAnalyzerEngine::~SpectrumAnalyzerEngine() = default;

void SpectrumAnalyzerEngine::requestPrepare (double rate)
{
    requestedRate.store (rate, std::memory_order_relaxed);
    ring.restart();
    // Published with release after the rate, so the acq_rel exchange that reads true in
    // applyPendingPreparation also reads this rate.
    preparePending.store (true, std::memory_order_release);
}

void SpectrumAnalyzerEngine::applyPendingPreparation()
{
    // The requester restarted the ring at 0, so stepping resumes from there.
    if (preparePending.exchange (false, std::memory_order_acq_rel))
        prepareLocked (requestedRate.load (std::memory_order_relaxed), preparationSettings, 0);
}

void SpectrumAnalyzerEngine::prepare (double rate, const SpectrumAnalyzerSettings& settings)
{
    std::lock_guard<std::mutex> lock (mutex);
    // A pending request goes first; left pending, the next locked call would replace these
    // settings with the owner's preparation settings.
    applyPendingPreparation();
    // The ring belongs to the audio thread: instead of moving its write position, start
    // reading where it stands.
    prepareLocked (rate, settings, ring.getWritePosition());
}

void SpectrumAnalyzerEngine::prepareLocked (double rate, const SpectrumAnalyzerSettings& settings, int newReadPosition)
{
    sampleRate = rate;
    settingsInUse = settings;
    // Order 12, for example, gives 4096 samples per frame and an fftBuffer of 8192 floats, twice n
    // as JUCE's frequency-only transform needs.
    fftSize = 1 << settingsInUse.fftOrder;
    const auto n = (size_t) fftSize;

    fft = std::make_unique<juce::dsp::FFT> (settingsInUse.fftOrder);
    fftBuffer.resize (2 * n);
    windowedFrame.resize (n);
    window.resize (n);
    computeWindow();
    computeBandMapping();

    const auto bands = bandCentres.size();
    // resize sets only new elements to minDb; smoothedLevels is floored through resetPending at
    // the next update, while raw and display levels keep old values until then.
    rawLevels.resize (bands, settingsInUse.minDb);
    smoothedLevels.resize (bands, settingsInUse.minDb);
    displayLevels.resize (bands, settingsInUse.minDb);
    frame.resize (n, 0.0f);

    updateFallCoefficient();
    readPosition = newReadPosition;
    resetPending.store (true);
}

void SpectrumAnalyzerEngine::computeWindow()
{
    // Periodic Hann window scaled to a mean square of 1.
    float sumOfSquares = 0.0f;
    for (int i = 0; i < fftSize; ++i)
    {
        const float oneMinusCos = 1.0f - std::cos ((float) i * 6.2831855f / (float) fftSize);
        window[(size_t) i] = oneMinusCos * 0.5f;
        sumOfSquares += oneMinusCos * oneMinusCos * 0.25f;
    }
    // The Hann window's mean square is about 3/8, so the gain comes out near sqrt(8/3) = 1.63.
    const float gain = 1.0f / std::sqrt (sumOfSquares / (float) fftSize);
    for (auto& w : window)
        w *= gain;
}

void SpectrumAnalyzerEngine::computeBandMapping()
{
    const int numBands = std::max (0, settingsInUse.numBands);
    const auto bands = (size_t) numBands;
    bandRanges.resize (bands);
    bandCentres.resize (bands);
    bandPositions.resize (bands);

    // Centres are spaced evenly in log2 from minFrequency to maxFrequency capped at half the rate;
    // 20 Hz to 20 kHz with three bands gives about 20, 632 and 20000 Hz.
    const float lo = std::log2 (settingsInUse.minFrequency);
    const float hi = std::log2 (std::min (settingsInUse.maxFrequency, (float) (sampleRate * 0.5)));
    for (size_t i = 0; i < bands; ++i)
    {
        const float position = (float) i / (float) (numBands - 1);
        bandPositions[i] = position;
        bandCentres[i] = std::exp2 (position * (hi - lo) + lo);
    }

    const float binsPerHz = 1.0f / ((float) sampleRate / (float) fftSize);
    for (size_t i = 0; i < bands; ++i)
    {
        // Edges are midpoints between neighbouring centres; the first band starts and the last
        // band ends at its own centre.
        const float lower = i == 0 ? bandCentres[i] : (bandCentres[i - 1] + bandCentres[i]) * 0.5f;
        const float upper = i + 1 == bands ? bandCentres[i] : (bandCentres[i] + bandCentres[i + 1]) * 0.5f;
        auto& range = bandRanges[i];
        // Bin 0 is never used. At 48 kHz with 4096 points, edges of 100 and 110 Hz give bins 8 and
        // 9 (endBin 10).
        range.firstBin = std::max (1, (int) (binsPerHz * lower));
        range.endBin = std::min (fftSize / 2, (int) (binsPerHz * upper) + 1);
        // A band narrower than one bin still gets one, so neighbouring low bands can read the same
        // bin.
        if (range.endBin <= range.firstBin)
            range.endBin = range.firstBin + 1;
    }
}

void SpectrumAnalyzerEngine::updateFallCoefficient()
{
    // Equals the fall updateWithFall computes for elapsedSeconds = 1 / refreshRate, so both update
    // overloads fall at the same rate per second.
    fallCoefficient = std::pow (settingsInUse.smoothing,
                                settingsInUse.smoothingScale * 23.4375f / settingsInUse.refreshRate);
}

void SpectrumAnalyzerEngine::setSettings (const SpectrumAnalyzerSettings& settings)
{
    std::lock_guard<std::mutex> lock (mutex);
    applyPendingPreparation();

    // Only these fields change the FFT size or the band arrays; the others are read during
    // updates, with the fall refreshed just below.
    const bool structural = settings.fftOrder != settingsInUse.fftOrder
                         || settings.numBands != settingsInUse.numBands
                         || settings.minFrequency != settingsInUse.minFrequency
                         || settings.maxFrequency != settingsInUse.maxFrequency;
    settingsInUse = settings;
    updateFallCoefficient();

    // Reading restarts at the current write position, so the new layout analyses only samples
    // written after the change.
    if (structural && sampleRate > 0.0)
        prepareLocked (sampleRate, settingsInUse, ring.getWritePosition());
}

void SpectrumAnalyzerEngine::update()
{
    updateWithFall (-1.0f);
}

void SpectrumAnalyzerEngine::update (double elapsedSeconds)
{
    updateWithFall ((float) std::max (0.0, elapsedSeconds));
}

void SpectrumAnalyzerEngine::updateWithFall (float elapsedSeconds)
{
    {
        std::lock_guard<std::mutex> lock (mutex);
        applyPendingPreparation();
        // The coefficient of one refresh interval, or the same fall over the time given.
        const float fall = elapsedSeconds < 0.0f
                               ? fallCoefficient
                               : std::pow (settingsInUse.smoothing, settingsInUse.smoothingScale * 23.4375f * elapsedSeconds);
        // This return and the one below skip hasNewData, so the editor is not told of new data.
        if (fft == nullptr)
            return; // never prepared: nothing to analyse yet

        if (resetPending.exchange (false))
            std::fill (smoothedLevels.begin(), smoothedLevels.end(), settingsInUse.minDb);

        // Without a full frame the levels still fall toward the last raw levels, but nothing is
        // published.
        if (! selectFrame())
        {
            smoothLevels (fall);
            return;
        }

        analyseFrame();
        smoothLevels (fall);
        publishLevels();
    }
    hasNewData = true;
}

bool SpectrumAnalyzerEngine::selectFrame()
{
    const int w = ring.getWritePosition();

    if (settingsInUse.latestOnly)
    {
        // latestOnly ignores readPosition and analyses the newest fftSize samples, possibly the
        // same ones as the previous update.
        ring.copy (w - fftSize, fftSize, frame.data());
        return true;
    }

    if (SpectrumAnalyzerRing::distance (readPosition, w) < fftSize)
        return false;

    ring.copy (readPosition, fftSize, frame.data());
    // With fftSize 4096 and overlap 4 the hop is 1024, so consecutive frames share 3072 samples;
    // overlap 0 gives a hop of 4096.
    const int divisions = settingsInUse.overlap >= 1 ? std::min (fftSize, settingsInUse.overlap) : 1;
    const int hop = std::max (1, fftSize / divisions);
    readPosition = SpectrumAnalyzerRing::wrap (readPosition + hop);
    return true;
}

void SpectrumAnalyzerEngine::analyseFrame()
{
    const auto n = (size_t) fftSize;
    for (size_t i = 0; i < n; ++i)
        windowedFrame[i] = frame[i] * window[i];
    std::copy (windowedFrame.begin(), windowedFrame.end(), fftBuffer.begin());
    std::fill (fftBuffer.begin() + (std::ptrdiff_t) n, fftBuffer.end(), 0.0f);

    fft->performFrequencyOnlyForwardTransform (fftBuffer.data(), false);

    const float amplitudeScale = 2.0f / (float) fftSize;
    for (size_t band = 0; band < bandRanges.size(); ++band)
    {
        const auto& range = bandRanges[band];
        float magnitude = 0.0f;
        // Each band shows its loudest bin; the k <= fftSize / 2 test bounds ranges whose endBin
        // was pushed past the half.
        for (int k = range.firstBin; k < range.endBin && k <= fftSize / 2; ++k)
            magnitude = std::max (magnitude, amplitudeScale * fftBuffer[(size_t) k]);

        // Magnitudes at or below 1e-10 read as minDb instead of taking log10 of a near-zero value.
        const float level = magnitude > 1e-10f ? 20.0f * std::log10 (magnitude) : settingsInUse.minDb;
        rawLevels[band] = std::clamp (level, settingsInUse.minDb, settingsInUse.maxDb);
    }
}

void SpectrumAnalyzerEngine::smoothLevels (float fall)
{
    // Instant rise, exponential fall.
    const float a = fall;
    for (size_t band = 0; band < smoothedLevels.size(); ++band)
    {
        const float raw = rawLevels[band];
        float& smoothed = smoothedLevels[band];
        // With fall 0.85, smoothed -20 dB and raw -60 dB the new level is 0.15 * -60 + 0.85 * -20
        // = -26 dB; a raw level above the smoothed one replaces it at once.
        smoothed = smoothed < raw ? raw : (1.0f - a) * raw + a * smoothed;
    }
}

void SpectrumAnalyzerEngine::publishLevels()
{
    displayLevels = smoothedLevels; // same size: no allocation

    const float tilt = settingsInUse.tilt;
    if (std::abs (tilt) <= 0.01f)
        return;

    // The tilt fades out over the 8 dB above the floor, so silence stays on the floor.
    for (size_t band = 0; band < displayLevels.size(); ++band)
    {
        float& v = displayLevels[band];
        // A level 4 dB above the floor gets weight 0.5; with tilt 6 and full weight the last band
        // rises 3 dB, the first drops 3 dB and the middle stays.
        const float weight = std::clamp ((v - settingsInUse.minDb) * 0.125f, 0.0f, 1.0f);
        v = std::clamp (v + (bandPositions[band] - 0.5f) * tilt * weight, settingsInUse.minDb, settingsInUse.maxDb);
    }
}

std::vector<juce::Point<float>> SpectrumAnalyzerEngine::getPathPoints (juce::Rectangle<float> bounds)
{
    std::lock_guard<std::mutex> lock (mutex);
    applyPendingPreparation();

    std::vector<juce::Point<float>> points;
    points.reserve (displayLevels.size());
    const float dbToUnit = 1.0f / (settingsInUse.maxDb - settingsInUse.minDb);
    for (size_t band = 0; band < displayLevels.size(); ++band)
        points.emplace_back (bandPositions[band] * bounds.getWidth() + bounds.getX(),
                             (settingsInUse.maxDb - displayLevels[band]) * dbToUnit * bounds.getHeight() + bounds.getY());
    return points;
}

juce::Path SpectrumAnalyzerEngine::createPath (juce::Rectangle<float> bounds, bool closed)
{
    const auto points = getPathPoints (bounds);
    juce::Path path;
    path.setUsingNonZeroWinding (true);
    if (points.empty())
        return path;

    if (closed)
    {
        // A closed path drops to both bottom corners so a fill covers the area under the curve.
        path.startNewSubPath (bounds.getBottomLeft());
        for (const auto& p : points)
            path.lineTo (p);
        path.lineTo (bounds.getBottomRight());
        path.closeSubPath();
    }
    else
    {
        path.startNewSubPath (points.front());
        for (size_t i = 1; i < points.size(); ++i)
            path.lineTo (points[i]);
    }
    return path;
}

SpectrumAnalyzerSettings SpectrumAnalyzerEngine::getSettings()
{
    std::lock_guard<std::mutex> lock (mutex);
    // Getters apply a pending preparation first so they report the requested rate and layout.
    applyPendingPreparation();
    return settingsInUse;
}

std::vector<float> SpectrumAnalyzerEngine::getDisplayLevels()
{
    std::lock_guard<std::mutex> lock (mutex);
    // Unlike the other getters this does not apply a pending preparation; it returns the levels as
    // last published.
    return displayLevels;
}

std::vector<SpectrumAnalyzerEngine::BandRange> SpectrumAnalyzerEngine::getBandRanges()
{
    std::lock_guard<std::mutex> lock (mutex);
    applyPendingPreparation();
    return bandRanges;
}

std::vector<float> SpectrumAnalyzerEngine::getBandCentres()
{
    std::lock_guard<std::mutex> lock (mutex);
    applyPendingPreparation();
    return bandCentres;
}

float SpectrumAnalyzerEngine::getFallCoefficient()
{
    std::lock_guard<std::mutex> lock (mutex);
    applyPendingPreparation();
    return fallCoefficient;
}

int SpectrumAnalyzerEngine::getReadPosition()
{
    std::lock_guard<std::mutex> lock (mutex);
    applyPendingPreparation();
    return readPosition;
}

double SpectrumAnalyzerEngine::getSampleRate()
{
    std::lock_guard<std::mutex> lock (mutex);
    applyPendingPreparation();
    return sampleRate;
}
