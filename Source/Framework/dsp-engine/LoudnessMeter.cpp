#include "LoudnessMeter.h"

#include <algorithm>
#include <cmath>

namespace
{
    // K-weighting at 48 kHz (a0 = 1): a high shelf of about +4 dB, then a high pass near 38 Hz.
    SecondOrderIIRFilter makePreFilter()
    {
        return { 1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585 };
    }

    SecondOrderIIRFilter makeHighPass()
    {
        return { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 };
    }

    float loudnessOf (double weightedMeanSquare)
    {
        if (! (weightedMeanSquare > 0.0))
            return LoudnessMeter::silence;
        return std::max (LoudnessMeter::silence, (float) (-0.691 + 10.0 * std::log10 (weightedMeanSquare)));
    }

    // Mean square of a block whose loudness is index / 10 LUFS, for each histogram index.
    struct HistogramPowers
    {
        std::array<double, 1401> values;
        HistogramPowers()
        {
            for (int i = 0; i < (int) values.size(); ++i)
                values[(size_t) i] = std::pow (10.0, (i - 1000) / 100.0 + 0.0691);
        }
    };

    const HistogramPowers histogramPowers;
}

LoudnessMeter::LoudnessMeter()
    : preFilter (makePreFilter()), highPass (makeHighPass())
{
    preFilter.prepare (sampleRate, channelCount);
    highPass.prepare (sampleRate, channelCount);
}

void LoudnessMeter::prepare (double newSampleRate, int numberOfChannels, int newBlockSize)
{
    preFilter.prepare (newSampleRate, numberOfChannels);
    highPass.prepare (newSampleRate, numberOfChannels);
    sampleRate = newSampleRate;
    channelCount = numberOfChannels;
    blockSize = newBlockSize;
    requestedBinRate = 20;
    needsSetup = true;
}

void LoudnessMeter::setup()
{
    // The bin rate must divide the (whole) sample rate so that 100 ms hops and the 400 ms and
    // 3 s windows are whole numbers of bins; when no multiple of 10 up to half the rate does,
    // 10 bins per second are used and the windows come out slightly short.
    samplesPerBin = 0;
    if (sampleRate >= 10.0 && sampleRate <= 1.0e9)
    {
        int rate = std::max (10, (requestedBinRate + 9) / 10 * 10);
        const long long wholeRate = (long long) sampleRate;
        if (wholeRate % rate != 0)
        {
            for (;;)
            {
                rate += 10;
                if (rate > sampleRate / 2.0)
                {
                    rate = 10;
                    break;
                }
                if (wholeRate % rate == 0)
                    break;
            }
        }

        binsInWindow = std::min (3 * rate, maxBins);
        samplesPerBin = (int) (sampleRate / rate);
        samplesInShortTermWindow = binsInWindow * samplesPerBin;
        binsPerHop = rate / 10;
        binsInMomentaryWindow = 4 * rate / 10;
        samplesInMomentaryWindow = binsInMomentaryWindow * samplesPerBin;
    }
    // Below 10 Hz a bin would hold no sample: samplesPerBin stays 0 and nothing is measured.

    for (int ch = 0; ch < maxChannels; ++ch)
        channelWeights[(size_t) ch] = ch == 3 ? 1.41 : 1.0;

    reset();
}

void LoudnessMeter::reset()
{
    preFilter.reset();
    highPass.reset();
    for (auto& channelBins : bins)
        channelBins.fill (0.0);
    shortTermMeanSquare.fill (0.0);
    momentaryMeanSquare.fill (0.0);
    currentBin = 0;
    samplesInCurrentBin = 0;
    binsSinceHop = 1;

    gatedBlockCount = 0;
    gatedPowerSum = 0.0;
    relativeGate = -70.0;
    histogram.fill (0);
    histogramLowestIndex = histogramHighest + 1;
    histogramHighestIndex = histogramLowest - 1;

    integratedLoudness = silence;
    shortTermLoudness = silence;
    momentaryLoudness = silence;
}

void LoudnessMeter::process (const float* const* channels, int numChannels, int numSamples)
{
    if (needsSetup)
    {
        setup();
        needsSetup = false;
    }
    preFilter.applyPendingPreparation();
    highPass.applyPendingPreparation();

    if (samplesPerBin <= 0 || numSamples <= 0 || channels == nullptr)
        return;

    const int measured = std::min (numChannels, maxChannels);
    int offset = 0;
    while (offset < numSamples)
    {
        const int count = std::min (numSamples - offset, samplesPerBin - samplesInCurrentBin);
        accumulate (channels, measured, offset, count);
        samplesInCurrentBin += count;
        offset += count;

        if (samplesInCurrentBin == samplesPerBin)
            completeBin (measured);
    }
}

void LoudnessMeter::accumulate (const float* const* channels, int measured, int offset, int count)
{
    // Filter, square (in float, as the samples are float) and sum in one pass per channel.
    // Channels beyond the filters' channel count are summed unweighted, as they would pass
    // the filters untouched.
    for (int ch = 0; ch < measured; ++ch)
    {
        const float* in = channels[ch] + offset;
        const bool preFiltered = ch < preFilter.getNumChannels();
        const bool highPassed = ch < highPass.getNumChannels();
        double sum = 0.0;

        if (preFiltered && highPassed)
        {
            for (int i = 0; i < count; ++i)
            {
                const float y = highPass.processSample (ch, preFilter.processSample (ch, in[i]));
                sum += (double) (y * y);
            }
        }
        else
        {
            for (int i = 0; i < count; ++i)
            {
                float y = in[i];
                if (preFiltered)
                    y = preFilter.processSample (ch, y);
                if (highPassed)
                    y = highPass.processSample (ch, y);
                sum += (double) (y * y);
            }
        }
        bins[(size_t) ch][(size_t) currentBin] += sum;
    }
}

void LoudnessMeter::completeBin (int measured)
{
    double shortTermSum = 0.0, momentarySum = 0.0;
    for (int ch = 0; ch < measured; ++ch)
    {
        const auto& channelBins = bins[(size_t) ch];

        double windowSum = 0.0;
        for (int b = 0; b < binsInWindow; ++b)
            windowSum += channelBins[(size_t) b];

        double momentaryWindowSum = 0.0;
        for (int b = 0, position = currentBin; b < binsInMomentaryWindow; ++b)
        {
            momentaryWindowSum += channelBins[(size_t) position];
            position = position == 0 ? binsInWindow - 1 : position - 1;
        }

        shortTermMeanSquare[(size_t) ch] = windowSum / samplesInShortTermWindow;
        momentaryMeanSquare[(size_t) ch] = momentaryWindowSum / samplesInMomentaryWindow;
        shortTermSum += channelWeights[(size_t) ch] * shortTermMeanSquare[(size_t) ch];
        momentarySum += channelWeights[(size_t) ch] * momentaryMeanSquare[(size_t) ch];
    }
    shortTermLoudness = loudnessOf (shortTermSum);
    momentaryLoudness = loudnessOf (momentarySum);

    if (binsSinceHop == binsPerHop)
    {
        evaluateGatingBlock (measured);
        binsSinceHop = 1;
    }
    else
    {
        ++binsSinceHop;
    }

    currentBin = (currentBin + 1) % binsInWindow;
    for (int ch = 0; ch < measured; ++ch)
        bins[(size_t) ch][(size_t) currentBin] = 0.0;
    samplesInCurrentBin = 0;
}

void LoudnessMeter::evaluateGatingBlock (int measured)
{
    double z = 0.0;
    for (int ch = 0; ch < measured; ++ch)
        z += channelWeights[(size_t) ch] * momentaryMeanSquare[(size_t) ch];

    if (! (z > 0.0))
        return; // silence is never counted

    const double loudness = -0.691 + 10.0 * std::log10 (z);
    if (loudness > -70.0)
    {
        ++gatedBlockCount;
        gatedPowerSum += z;
        relativeGate = -0.691 + 10.0 * std::log10 (gatedPowerSum / gatedBlockCount) - 10.0;
        countInHistogram (loudness);
    }
    else if (loudness > -100.0)
    {
        countInHistogram (loudness);
    }
    else
    {
        return;
    }
    updateIntegratedLoudness();
}

void LoudnessMeter::countInHistogram (double loudness)
{
    const double tenths = std::clamp (10.0 * loudness, (double) histogramLowest, (double) histogramHighest);
    const int index = (int) std::lround (tenths); // halves away from zero
    ++histogram[(size_t) (index - histogramLowest)];
    histogramLowestIndex = std::min (histogramLowestIndex, index);
    histogramHighestIndex = std::max (histogramHighestIndex, index);
}

void LoudnessMeter::updateIntegratedLoudness()
{
    if (histogramHighestIndex < histogramLowestIndex || ! (relativeGate < histogramHighestIndex / 10.0))
        return;

    const double gateTenths = std::clamp (std::trunc (10.0 * relativeGate), (double) histogramLowest, (double) histogramHighest);
    const int start = std::max ((int) gateTenths, histogramLowestIndex);

    long long blocks = 0;
    double power = 0.0;
    for (int i = start; i <= histogramHighestIndex; ++i)
    {
        const int count = histogram[(size_t) (i - histogramLowest)];
        blocks += count;
        power += count * histogramPowers.values[(size_t) (i - histogramLowest)];
    }

    integratedLoudness = blocks == 0 ? silence : (float) (-0.691 + 10.0 * std::log10 (power / (double) blocks));
}
