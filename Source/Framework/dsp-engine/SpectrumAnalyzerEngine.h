#pragma once

#include "SpectrumAnalyzerRing.h"
#include "SpectrumAnalyzerSettings.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace juce { namespace dsp { class FFT; } }

/** Turns the analyser's sample ring into smoothed log-frequency band levels for the editor.

    Threads: the audio thread only writes the ring (getRing) and may ask for a preparation
    (requestPrepare), both lock-free and without allocating. Everything else runs on the
    message thread under the engine's mutex; a requested preparation is carried out there,
    at the start of the next message-thread call, so the FFT and the analysis arrays are
    never replaced while they are in use. */
class SpectrumAnalyzerEngine
{
public:
    /** FFT bins of one band: firstBin .. endBin - 1. */
    struct BandRange
    {
        int firstBin = 1;
        int endBin = 2;
    };

    /** preparationSettings: what every requested preparation applies (the owner's record). */
    explicit SpectrumAnalyzerEngine (const SpectrumAnalyzerSettings& preparationSettings = {});
    ~SpectrumAnalyzerEngine();

    // ---- any thread that owns the unit's processing (audio or host preparation thread)
    /** Records the rate, restarts the ring's write position and leaves the preparation,
        with the owner's settings, to the message thread. Lock-free, allocates nothing. */
    void requestPrepare (double sampleRate);
    SpectrumAnalyzerRing& getRing() { return ring; }

    // ---- message thread
    /** Prepares at once: FFT, window, band mapping, levels. Analysis restarts from the
        samples written after this call. */
    void prepare (double sampleRate, const SpectrumAnalyzerSettings& settings);
    /** Adopts new settings; only a changed FFT order, band count or frequency range
        prepares again, anything else takes effect at the next update. */
    void setSettings (const SpectrumAnalyzerSettings& settings);
    /** Analyses at most one frame and publishes the band levels; the levels fall by one
        refresh interval (1 / refreshRate seconds). */
    void update();
    /** The same, with the levels falling by the time that passed since the previous update:
        for callers whose updates do not come exactly refreshRate times a second. */
    void update (double elapsedSeconds);
    /** One point per band inside bounds: maxDb on the top edge, minDb on the bottom edge. */
    std::vector<juce::Point<float>> getPathPoints (juce::Rectangle<float> bounds);
    /** The band points as a path; closed runs along the bottom edge back to the start. */
    juce::Path createPath (juce::Rectangle<float> bounds, bool closed);

    /** The settings in use (the editor draws its grid from the range fields). */
    SpectrumAnalyzerSettings getSettings();
    std::vector<float> getDisplayLevels();
    std::vector<BandRange> getBandRanges();
    std::vector<float> getBandCentres();
    float getFallCoefficient();
    int getReadPosition();
    double getSampleRate();

    /** Set by every publication; the editor repaints while it is true and may clear it. */
    std::atomic<bool> hasNewData { false };

private:
    void applyPendingPreparation();
    void prepareLocked (double sampleRate, const SpectrumAnalyzerSettings& settings, int readPosition);
    void computeWindow();
    void computeBandMapping();
    void updateFallCoefficient();
    bool selectFrame();
    void analyseFrame();
    void updateWithFall (float fall);
    void smoothLevels (float fall);
    void publishLevels();

    const SpectrumAnalyzerSettings preparationSettings;
    SpectrumAnalyzerSettings settingsInUse;
    double sampleRate = 44100.0;
    int fftSize = 4096;
    std::unique_ptr<juce::dsp::FFT> fft;
    std::vector<float> fftBuffer, windowedFrame, window;
    SpectrumAnalyzerRing ring;
    int readPosition = 0;
    std::vector<float> frame;
    std::vector<BandRange> bandRanges;
    std::vector<float> rawLevels, smoothedLevels, displayLevels, bandCentres, bandPositions;
    std::atomic<bool> resetPending { false };
    float fallCoefficient = 0.85f;

    // The hand-over of a preparation asked for off the message thread.
    std::atomic<double> requestedRate { 44100.0 };
    std::atomic<bool> preparePending { false };

    std::mutex mutex;
};
