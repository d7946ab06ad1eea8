#pragma once

#include "LoudnessMeter.h"

#include <atomic>
#include <memory>

/** The gain stage of the loudness auto-gain: one gain for both channels, the sum of a manual
    gain and an automatic correction in dB, moved linearly over 50 ms whenever it changes. It
    also measures the loudness of the signal it receives, before its own gain, so applying a
    correction never feeds back into the measurement.

    The correction itself is chosen by the editor, which compares getReferenceLoudness (the
    input loudness, through the reference pointers) with this engine's reading of the same kind.

    Threads: process runs on the audio thread. The gains and the mode are written by whichever
    thread changes the parameter, the readings by the audio thread; each is one 32-bit atomic
    read and written relaxed. The two request flags are set anywhere and consumed by process.
    The reference pointers are wired once, before any processing. */
class LUFSAutoGainEngine
{
public:
    static constexpr int maxChunkSize = 8192;
    static constexpr float correctionLimitDb = 20.0f;

    LUFSAutoGainEngine();

    /** Sets the ramp length to 50 ms at sampleRate and restarts the measurement at the next
        chunk; the gains, a running ramp and the request flags carry on. */
    void prepare (int sampleRate);

    /** One chunk of two channels: in and out may be the same buffers; at most maxChunkSize
        samples are processed. */
    void process (float** in, float** out, int n);

    /** Stores the correction clamped to +/-20 dB. */
    void setAutoGainCorrection (float dB);

    /** The input loudness of the kind the mode selects, else the fallback reference, else
        targetLoudness when nothing is wired. */
    float getReferenceLoudness() const;

    int getRampLength() const noexcept { return rampLength; }

    // Readings of the signal before the gain, LUFS; -70 until the first chunk.
    std::atomic<float> integratedLufs { -70.0f };
    std::atomic<float> shortTermLufs { -70.0f };
    std::atomic<float> momentaryLufs { -70.0f };

    std::atomic<float> manualGainDb { 0.0f };
    std::atomic<float> autoGainDb { 0.0f };

    float targetLoudness = -23.0f;
    const std::atomic<float>* fallbackReference = nullptr;
    const std::atomic<float>* integratedReference = nullptr;
    const std::atomic<float>* shortTermReference = nullptr;
    const std::atomic<float>* momentaryReference = nullptr;

    /** 0 integrated, 1 short-term, 2 momentary: the index of the "lufsAutoGain_speed" choice. */
    std::atomic<int> measurementMode { 1 };

    /** Restarts the output measurement at the next chunk. */
    std::atomic<bool> resetRequested { false };
    /** Makes the next gain apply at once, without a ramp (after a saved state is restored). */
    std::atomic<bool> snapGainRequested { false };

private:
    void updateGainTarget();

    std::unique_ptr<LoudnessMeter> meter;
    float targetGain = 1.0f;
    float settledGain = 1.0f;
    float appliedGain = 1.0f; // gain of the last sample processed
    int rampSamplesRemaining = 0;
    int rampLength = 0;
    float rampStartGain = 1.0f;
    float rampTargetGain = 1.0f;
};
