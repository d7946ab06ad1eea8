#pragma once

#include "SecondOrderIIRFilter.h"

#include <array>

/** Loudness of a stream of float blocks as ITU-R BS.1770 defines it: K-weighting, mean square
    per channel, channel weights, 400 ms gating blocks every 100 ms, an absolute gate at
    -70 LUFS and a relative gate 10 LU below the gated mean. Keeps three readings in LUFS:
    momentary (400 ms), short-term (3 s) and integrated (gated, since the last reset).

    Squared K-weighted samples are summed into bins (20 per second where the rate allows), so
    the readings change only when a bin completes and do not depend on how the stream is cut
    into blocks. Integrated loudness comes from a histogram of gating blocks in 0.1 LU steps,
    so its cost per block does not grow with the length of the measurement.

    Not thread-safe: one owner prepares, processes and reads it. Nothing allocates. */
class LoudnessMeter
{
public:
    static constexpr int maxChannels = 4;
    static constexpr int maxBins = 300;
    static constexpr float silence = -300.0f; // reading of a window with no energy

    LoudnessMeter();

    /** The new settings take effect at the next process, which restarts the measurement. */
    void prepare (double sampleRate, int numberOfChannels, int blockSize);

    /** Measures numSamples of the first min(numChannels, 4) channels; the samples are not modified. */
    void process (const float* const* channels, int numChannels, int numSamples);

    /** Forgets everything measured; rate, windows and weights stay. */
    void reset();

    float getIntegratedLoudness() const noexcept { return integratedLoudness; }
    float getShortTermLoudness() const noexcept { return shortTermLoudness; }
    float getMomentaryLoudness() const noexcept { return momentaryLoudness; }
    double getRelativeGate() const noexcept { return relativeGate; }

    /** Samples per bin of the current setup; 0 before the first process and when the sample
        rate is too low to form a bin (the meter then measures nothing). */
    int getSamplesPerBin() const noexcept { return samplesPerBin; }

private:
    static constexpr int histogramLowest = -1000; // -100.0 LUFS in tenths of LU
    static constexpr int histogramHighest = 400;  // +40.0 LUFS
    static constexpr int histogramSize = histogramHighest - histogramLowest + 1;

    void setup();
    void accumulate (const float* const* channels, int measured, int offset, int count);
    template <int numChannels>
    void accumulateKWeighted (const float* const* channels, int firstChannel, int offset, int count);
    void completeBin (int measured);
    void evaluateGatingBlock (int measured);
    void countInHistogram (double loudness);
    void updateIntegratedLoudness();

    SecondOrderIIRFilter preFilter;
    SecondOrderIIRFilter highPass;

    int binsInWindow = 0;
    int samplesPerBin = 0;
    int samplesInShortTermWindow = 0;
    int binsInMomentaryWindow = 0;
    int samplesInMomentaryWindow = 0;
    int binsPerHop = 0;
    int binsSinceHop = 1;

    std::array<std::array<double, maxBins>, maxChannels> bins {};
    int currentBin = 0;
    int samplesInCurrentBin = 0;
    std::array<double, maxChannels> shortTermMeanSquare {};
    std::array<double, maxChannels> momentaryMeanSquare {};
    std::array<double, maxChannels> channelWeights { 1.0, 1.0, 1.0, 1.41 };

    int gatedBlockCount = 0;
    double gatedPowerSum = 0.0;
    double relativeGate = -70.0;
    std::array<int, histogramSize> histogram {};
    int histogramLowestIndex = histogramHighest + 1;
    int histogramHighestIndex = histogramLowest - 1;

    float integratedLoudness = silence;
    float shortTermLoudness = silence;
    float momentaryLoudness = silence;

    bool needsSetup = true;
    double sampleRate = 44100.0;
    int channelCount = 2;
    int blockSize = 512;
    int requestedBinRate = 20;
};
