/*
 * Measures loudness from K-weighted mean squares. Samples pass two second-order filter stages, are
 * squared and summed into bins of samplesPerBin samples kept in a ring of up to 3 s per channel.
 * Each completed bin updates the short-term reading (the whole ring) and the momentary reading
 * (the last 400 ms of bins). Every 100 ms hop evaluates a gating block, whose loudness enters a
 * histogram in tenths of a LU, and the integrated value above the relative gate is recomputed from
 * that histogram. prepare only marks setup as pending; the next process call runs it.
 */
#include "LoudnessMeter.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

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
        // Zero, negative or NaN power gives silence; otherwise the result is -0.691 + 10 log10, so
        // a mean square of 1 gives -0.691 LUFS.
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

    // Built once at static initialisation, so updateIntegratedLoudness only looks values up.
    const HistogramPowers histogramPowers;

#if defined(__SSE2__)
    /** One K-weighting stage for a pair of channels, lane 0 the first channel, lane 1 the
        second: the same operations as SecondOrderIIRFilter::tick, in the same order, on both
        channels at once. */
    struct StagePair
    {
        __m128d b0, b1, b2, a1, a2, z1, z2;

        StagePair (const SecondOrderIIRFilter::Coefficients& c,
                   const SecondOrderIIRFilter::ChannelState& first,
                   const SecondOrderIIRFilter::ChannelState& second)
            : b0 (_mm_set1_pd (c.b0)), b1 (_mm_set1_pd (c.b1)), b2 (_mm_set1_pd (c.b2)),
              a1 (_mm_set1_pd (c.a1)), a2 (_mm_set1_pd (c.a2)),
              z1 (_mm_set_pd (second.z1, first.z1)), z2 (_mm_set_pd (second.z2, first.z2))
        {
        }

        static __m128d flushTiny (__m128d v)
        {
            // Clears the sign bit to get |v|, then keeps v only where |v| exceeds 1e-8, so
            // decaying output and state settle to exact zero.
            const __m128d magnitude = _mm_andnot_pd (_mm_set1_pd (-0.0), v);
            return _mm_and_pd (v, _mm_cmpgt_pd (magnitude, _mm_set1_pd (1.0e-8)));
        }

        /** Two float samples in, as doubles; two float-rounded outputs out, as doubles. */
        __m128d tick (__m128d x)
        {
            // Direct form II: w is the new state from the input and the two previous states, and y
            // combines w with those states.
            __m128d w = _mm_sub_pd (_mm_sub_pd (x, _mm_mul_pd (a2, z2)), _mm_mul_pd (a1, z1));
            __m128d y = _mm_add_pd (_mm_add_pd (_mm_mul_pd (b0, w), _mm_mul_pd (b1, z1)), _mm_mul_pd (b2, z2));
            y = flushTiny (y);
            z2 = z1;
            z1 = flushTiny (w);
            // Rounded to float and widened again, matching the float y of the generic path.
            return _mm_cvtps_pd (_mm_cvtpd_ps (y));
        }

        void store (SecondOrderIIRFilter::ChannelState& first, SecondOrderIIRFilter::ChannelState& second) const
        {
            first.z1 = _mm_cvtsd_f64 (z1);
            first.z2 = _mm_cvtsd_f64 (z2);
            // unpackhi moves lane 1 into lane 0, where cvtsd reads it.
            second.z1 = _mm_cvtsd_f64 (_mm_unpackhi_pd (z1, z1));
            second.z2 = _mm_cvtsd_f64 (_mm_unpackhi_pd (z2, z2));
        }
    };
#endif
}

LoudnessMeter::LoudnessMeter()
    : preFilter (makePreFilter()), highPass (makeHighPass())
{
    // Prepares both filters for the default rate and channel count, so accumulate has filter state
    // even before prepare is called.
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
    // setup runs inside the next process call, which also rebuilds the bin layout and resets the
    // measurement.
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
        // Rounds the requested rate up to a multiple of 10, with 10 as the minimum: 20 stays 20
        // and 25 becomes 30.
        int rate = std::max (10, (requestedBinRate + 9) / 10 * 10);
        const long long wholeRate = (long long) sampleRate;
        // At 44100 Hz, 20 divides the rate, giving 2205 samples per bin and 60 bins in 3 s. At
        // 22050 Hz, 20 fails and 30 divides it. At 11025 Hz no multiple of 10 divides the odd
        // rate, the search passes 5512.5, and 10 bins of 1102 samples are used.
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

        // Capped at maxBins, the length of each channel's bin array.
        binsInWindow = std::min (3 * rate, maxBins);
        samplesPerBin = (int) (sampleRate / rate);
        samplesInShortTermWindow = binsInWindow * samplesPerBin;
        // At 20 bins per second a hop is 2 bins and the momentary window is 8 bins.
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
    // Starting at 1 makes the first gating block come after binsPerHop bins: with 2 bins per hop,
    // the first completed bin raises the counter to 2 and the second evaluates.
    binsSinceHop = 1;

    gatedBlockCount = 0;
    gatedPowerSum = 0.0;
    relativeGate = -70.0;
    histogram.fill (0);
    // An empty range, with the lowest index above the highest, so the first count sets both bounds
    // and updateIntegratedLoudness returns early until then.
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

    // samplesPerBin stays 0 at rates below 10 Hz, so the readings keep their last values.
    if (samplesPerBin <= 0 || numSamples <= 0 || channels == nullptr)
        return;

    // Channels beyond maxChannels are ignored.
    const int measured = std::min (numChannels, maxChannels);
    int offset = 0;
    while (offset < numSamples)
    {
        // Splits the block at bin boundaries. With 2205 samples per bin and 1000 already in the
        // bin, a 512-sample block goes in one step; with 2000 in the bin, 205 samples complete the
        // bin and the remaining 307 start the next.
        const int count = std::min (numSamples - offset, samplesPerBin - samplesInCurrentBin);
        accumulate (channels, measured, offset, count);
        samplesInCurrentBin += count;
        offset += count;

        if (samplesInCurrentBin == samplesPerBin)
            completeBin (measured);
    }
}

#if defined(__SSE2__)
template <>
void LoudnessMeter::accumulateKWeighted<2> (const float* const* channels, int firstChannel, int offset, int count)
{
    const int second = firstChannel + 1;
    StagePair shelf (preFilter.getCoefficients(), preFilter.channelState (firstChannel), preFilter.channelState (second));
    StagePair pass (highPass.getCoefficients(), highPass.channelState (firstChannel), highPass.channelState (second));
    const float* inFirst = channels[firstChannel] + offset;
    const float* inSecond = channels[second] + offset;
    __m128d sum = _mm_setzero_pd();

    for (int i = 0; i < count; ++i)
    {
        // Loads one float from each channel into lanes 0 and 1 and widens both to double.
        const __m128d x = _mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (inFirst + i), _mm_load_ss (inSecond + i)));
        const __m128 y = _mm_cvtpd_ps (pass.tick (shelf.tick (x)));
        // The square is taken in float, as in the generic path, and summed in double.
        sum = _mm_add_pd (sum, _mm_cvtps_pd (_mm_mul_ps (y, y)));
    }

    // The filter state is written back so the next call continues the recursion.
    shelf.store (preFilter.channelState (firstChannel), preFilter.channelState (second));
    pass.store (highPass.channelState (firstChannel), highPass.channelState (second));
    bins[(size_t) firstChannel][(size_t) currentBin] += _mm_cvtsd_f64 (sum);
    bins[(size_t) second][(size_t) currentBin] += _mm_cvtsd_f64 (_mm_unpackhi_pd (sum, sum));
}
#endif

template <int numChannels>
void LoudnessMeter::accumulateKWeighted (const float* const* channels, int firstChannel, int offset, int count)
{
    using Filter = SecondOrderIIRFilter;
    const Filter::Coefficients shelf = preFilter.getCoefficients();
    const Filter::Coefficients pass = highPass.getCoefficients();

    // State is copied into locals for the loop and written back afterwards, so the member state is
    // touched once per call.
    const float* in[numChannels];
    Filter::ChannelState shelfState[numChannels], passState[numChannels];
    double sum[numChannels];
    for (int k = 0; k < numChannels; ++k)
    {
        in[k] = channels[firstChannel + k] + offset;
        shelfState[k] = preFilter.channelState (firstChannel + k);
        passState[k] = highPass.channelState (firstChannel + k);
        sum[k] = 0.0;
    }

    for (int i = 0; i < count; ++i)
        for (int k = 0; k < numChannels; ++k)
        {
            const float y = Filter::tick (pass, passState[k], Filter::tick (shelf, shelfState[k], in[k][i]));
            sum[k] += (double) (y * y);
        }

    for (int k = 0; k < numChannels; ++k)
    {
        preFilter.channelState (firstChannel + k) = shelfState[k];
        highPass.channelState (firstChannel + k) = passState[k];
        bins[(size_t) (firstChannel + k)][(size_t) currentBin] += sum[k];
    }
}

void LoudnessMeter::accumulate (const float* const* channels, int measured, int offset, int count)
{
    // Filter, square (in float, as the samples are float) and sum in one pass. Channels that
    // both filters cover go through in pairs, whose independent recursions overlap in the
    // processor; others pass the stages they are not covered by untouched, one by one.
    const int filtered = std::min ({ measured, preFilter.getNumChannels(), highPass.getNumChannels() });
    int ch = 0;
    // Two filtered channels make one pair; three make one pair and then one single channel.
    for (; ch + 1 < filtered; ch += 2)
        accumulateKWeighted<2> (channels, ch, offset, count);
    if (ch < filtered)
        accumulateKWeighted<1> (channels, ch++, offset, count);

    for (; ch < measured; ++ch)
    {
        const float* in = channels[ch] + offset;
        double sum = 0.0;
        for (int i = 0; i < count; ++i)
        {
            float y = in[i];
            if (ch < preFilter.getNumChannels())
                y = preFilter.processSample (ch, y);
            if (ch < highPass.getNumChannels())
                y = highPass.processSample (ch, y);
            sum += (double) (y * y);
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
        // Sums the whole ring, including the bin just completed, so it covers the last
        // binsInWindow bins.
        for (int b = 0; b < binsInWindow; ++b)
            windowSum += channelBins[(size_t) b];

        double momentaryWindowSum = 0.0;
        // Walks backwards from the bin just completed, wrapping from 0 to the last index:
        // currentBin 1 with a 60-bin ring reads bins 1, 0, 59 and on down to 54.
        for (int b = 0, position = currentBin; b < binsInMomentaryWindow; ++b)
        {
            momentaryWindowSum += channelBins[(size_t) position];
            position = position == 0 ? binsInWindow - 1 : position - 1;
        }

        // Divided by the full window length even while the ring is still filling, so readings
        // start low and rise over the first 3 s.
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

    // Advances the ring and clears the oldest bin for the next samples; bins of channels beyond
    // measured are not cleared.
    currentBin = (currentBin + 1) % binsInWindow;
    for (int ch = 0; ch < measured; ++ch)
        bins[(size_t) ch][(size_t) currentBin] = 0.0;
    samplesInCurrentBin = 0;
}

void LoudnessMeter::evaluateGatingBlock (int measured)
{
    // The channel-weighted sum of the momentary mean squares is the power of the 400 ms block.
    double z = 0.0;
    for (int ch = 0; ch < measured; ++ch)
        z += channelWeights[(size_t) ch] * momentaryMeanSquare[(size_t) ch];

    if (! (z > 0.0))
        return; // silence is never counted

    const double loudness = -0.691 + 10.0 * std::log10 (z);
    // Above -70 the block counts toward the relative gate's average and the histogram; between
    // -100 and -70 it enters only the histogram; at or below -100 nothing changes.
    if (loudness > -70.0)
    {
        ++gatedBlockCount;
        gatedPowerSum += z;
        // The gate is the loudness of the mean power of all blocks above -70, minus 10: blocks
        // averaging -20 LUFS give a gate of -30.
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
    // Clamped to the histogram's bounds: -23.04 LUFS becomes -230.4 tenths and index -230.
    const double tenths = std::clamp (10.0 * loudness, (double) histogramLowest, (double) histogramHighest);
    const int index = (int) std::lround (tenths); // halves away from zero
    // Offset by histogramLowest, so the lowest tenth maps to position 0.
    ++histogram[(size_t) (index - histogramLowest)];
    histogramLowestIndex = std::min (histogramLowestIndex, index);
    histogramHighestIndex = std::max (histogramHighestIndex, index);
}

void LoudnessMeter::updateIntegratedLoudness()
{
    // Returns early when nothing has been counted yet, or when the gate is not below the highest
    // occupied tenth.
    if (histogramHighestIndex < histogramLowestIndex || ! (relativeGate < histogramHighestIndex / 10.0))
        return;

    // Truncation goes toward zero: a gate of -30.57 gives -305, so the -30.5 tenth is included and
    // -30.6 is left out.
    const double gateTenths = std::clamp (std::trunc (10.0 * relativeGate), (double) histogramLowest, (double) histogramHighest);
    const int start = std::max ((int) gateTenths, histogramLowestIndex);

    long long blocks = 0;
    double power = 0.0;
    for (int i = start; i <= histogramHighestIndex; ++i)
    {
        const int count = histogram[(size_t) (i - histogramLowest)];
        blocks += count;
        // Each tenth adds its count times the mean square of that loudness, so the average is
        // taken in power, not in dB.
        power += count * histogramPowers.values[(size_t) (i - histogramLowest)];
    }

    // With no blocks at or above the gate's tenth, the value becomes silence.
    integratedLoudness = blocks == 0 ? silence : (float) (-0.691 + 10.0 * std::log10 (power / (double) blocks));
}
