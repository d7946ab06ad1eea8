#include "dsp-engine/StateVariableFilter.h"
#include "dsp-engine/TapeToneChannel.h"
#include "SineProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <iterator>

using Response = StateVariableFilter::Response;
using cd = std::complex<double>;

namespace
{
    // Analogue prototypes, evaluated at the bilinear transform's image of a digital frequency:
    // s = j tan(pi f / fs) / tan(pi fc / fs), the prewarped frequency axis of a trapezoidal design.
    cd prewarpedS (double f, double fc, double fs) { return { 0.0, std::tan (M_PI * f / fs) / std::tan (M_PI * fc / fs) }; }

    cd lowPassPrototype (cd s, double q) { return 1.0 / (s * s + s / q + 1.0); }
    cd highPassPrototype (cd s, double q) { return s * s / (s * s + s / q + 1.0); }

    // The bell as designed: damping k/A (boost) or kA (cut), band weight k (A^2 - 1).
    cd bellPrototype (cd s, double q, double gainDb)
    {
        const double a = std::pow (10.0, gainDb / 40.0), k = 1.0 / q, kd = gainDb >= 0 ? k / a : k * a;
        return (s * s + (kd + k * (a * a - 1.0)) * s + 1.0) / (s * s + kd * s + 1.0);
    }

    // The textbook high shelf with a gain of A^2 above the corner.
    cd highShelfPrototype (cd s, double q, double gainDb)
    {
        const double a = std::pow (10.0, gainDb / 40.0), sa = std::sqrt (a);
        return a * (a * s * s + sa / q * s + 1.0) / (s * s + sa / q * s + a);
    }
}

TEST (StateVariableFilter, SineResponseMatchesTheAnalogPrototype)
{
    struct Case { Response response; double fc, q, gainDb; cd (*prototype) (cd, double, double); };
    const Case cases[] = {
        { Response::lowPass, 1000, 0.7071, 0, [] (cd s, double q, double) { return lowPassPrototype (s, q); } },
        { Response::lowPass, 12000, 2.5628, 0, [] (cd s, double q, double) { return lowPassPrototype (s, q); } },
        { Response::highPass, 120, 0.7071, 0, [] (cd s, double q, double) { return highPassPrototype (s, q); } },
        { Response::highPass, 3000, 4.0, 0, [] (cd s, double q, double) { return highPassPrototype (s, q); } },
        { Response::bell, 1000, 1.4, 6, bellPrototype },
        { Response::bell, 4277, 3.6, -6, bellPrototype },
        { Response::highShelf, 2000, 0.4, -4, highShelfPrototype },
        { Response::highShelf, 2000, 0.4, 12, highShelfPrototype },
    };
    const int fs = 48000;
    for (const auto& c : cases)
        for (double f : { 50.0, 300.0, 1000.0, 4277.0, 12000.0, 20000.0 })
        {
            StateVariableFilter filter;
            filter.setSampleRate (fs);
            filter.design (c.fc, c.q, c.response, c.gainDb);
            const cd measured = measureSineResponse ([&] (double x) { return filter.processSample (x); }, f, fs);
            const double expectedDb = toDb (std::abs (c.prototype (prewarpedS (f, c.fc, fs), c.q, c.gainDb)));
            EXPECT_NEAR (toDb (std::abs (measured)), expectedDb, 1e-6) << "response " << (int) c.response << " fc " << c.fc << " at " << f << " Hz";
        }
}

TEST (StateVariableFilter, BellPeaksBeyondItsNominalGain)
{
    // The band weight keeps the undamped k: +6 dB peaks at about +7.6 dB, -6 dB dips to about -10.6 dB.
    for (double gainDb : { 6.0, -6.0 })
    {
        StateVariableFilter bell;
        bell.setSampleRate (48000);
        bell.design (1000, 1.0, Response::bell, gainDb);
        const double a = std::pow (10.0, gainDb / 40.0);
        const double expected = gainDb > 0 ? 1 + a * (a * a - 1) : 1 + a - 1 / a;
        const double measured = std::abs (measureSineResponse ([&] (double x) { return bell.processSample (x); }, 1000, 48000));
        EXPECT_NEAR (toDb (measured), toDb (expected), 1e-6);
        EXPECT_NEAR (toDb (measured), gainDb > 0 ? 7.62 : -10.59, 0.01);
    }
}

TEST (StateVariableFilter, DesignClampsFrequencyAndQ)
{
    // Out-of-range requests behave exactly like the nearest legal design.
    struct Case { double f, q, legalF, legalQ; };
    for (const auto& c : { Case { 0.01, 0.001, 1.0, 0.1 }, Case { 40000, 100, 0.495 * 48000, 40 }, Case { -5, -1, 1.0, 0.1 } })
    {
        StateVariableFilter wild, legal;
        wild.setSampleRate (48000);
        legal.setSampleRate (48000);
        wild.design (c.f, c.q, Response::lowPass, 0);
        legal.design (c.legalF, c.legalQ, Response::lowPass, 0);
        for (int n = 0; n < 64; ++n)
        {
            const double x = n == 0 ? 1.0 : 0.0;
            const double y = wild.processSample (x);
            ASSERT_TRUE (std::isfinite (y));
            ASSERT_EQ (y, legal.processSample (x)) << c.f;
        }
    }
}

TEST (TapeToneCompressor, StaticCurveAtKnownPoints)
{
    // "Half Inch" at compression 0.3: threshold -2.7 dB, knee 36 dB, ratio 2.
    TapeToneChannel channel;
    channel.prepare (48000);
    channel.setCharacter (halfInch);
    channel.setCompression (0.3);
    const auto& c = channel.getCompressor();
    EXPECT_NEAR (c.getThreshold(), -2.7, 1e-12);
    EXPECT_EQ (c.getKneeWidth(), 36);
    EXPECT_EQ (c.getRatio(), 2);
    EXPECT_NEAR (c.getMakeupGain(), 1.15, 1e-12);
    EXPECT_NEAR (toDb (c.computeGain (1.0)), -2.976, 5e-4);
    EXPECT_NEAR (toDb (c.computeGain (0.5)), -1.496, 5e-4);
    EXPECT_NEAR (toDb (c.computeGain (2.0)), -4.958, 5e-4);
    EXPECT_EQ (c.computeGain (0.0), 1.0);
    EXPECT_EQ (c.computeGain (0.99e-4), 1.0);
    // Far above the knee the slope is 1/ratio: 20 dB more in gives 10 dB more out.
    EXPECT_NEAR (toDb (c.computeGain (1000.0)) - toDb (c.computeGain (100.0)), -10.0, 1e-9);
    EXPECT_EQ (c.computeGain (0.01), 1.0); // -40 dB is below the knee's lower edge (-20.7 dB)
}

TEST (TapeToneCompressor, ThresholdFollowsCompressionWithinLimits)
{
    const double expected[numTapeFormats] = { -9, -15, -21, -24 }; // at compression 1; "Micro"'s -27 is clamped
    for (int f = 0; f < numTapeFormats; ++f)
    {
        TapeToneChannel channel;
        channel.prepare (48000);
        channel.setCharacter (f);
        channel.setCompression (1.0);
        EXPECT_NEAR (channel.getCompressor().getThreshold(), expected[f], 1e-12) << f;
        EXPECT_EQ (channel.getCompressor().getMakeupGain(), 1.5);
        channel.setCompression (0.0);
        EXPECT_EQ (channel.getCompressor().getThreshold(), 0.0) << f;
        EXPECT_EQ (channel.getCompressor().getMakeupGain(), 1.0);
    }
}

TEST (TapeToneChannel, SaturatorSettingsFollowTheFormatScale)
{
    const double scale[numTapeFormats] = { 0.15, 0.25, 0.4, 0.6 };
    for (int f = 0; f < numTapeFormats; ++f)
        for (double saturation : { 0.0, 0.3, 1.0 })
        {
            TapeToneChannel channel;
            channel.prepare (48000);
            channel.setCharacter (f);
            channel.setSaturation (saturation);
            const double s = std::min (1.0, (1.8 * saturation + 0.2) * scale[f]);
            EXPECT_NEAR (channel.getSaturationAmount(), s, 1e-12);
            EXPECT_NEAR (channel.getDrive(), 1 + 5 * s, 1e-12);
            EXPECT_NEAR (channel.getOutputCompensation(), 1 / (0.7 + 0.3 * s), 1e-12);
        }
}

TEST (TapeToneChannel, DetectorReleasesAsItsClosedForm)
{
    // After a steady level r0 the input stops: the 10 ms mean square decays as q^n with
    // q = sqrt(ca), and the envelope, an averager of sqrt(mean square) with coefficient cr,
    // follows env[n] = env0 cr^n + (1 - cr) r0 q (cr^n - q^n) / (cr - q).
    const int fs = 48000;
    const double releaseMs[numTapeFormats] = { 75, 120, 200, 350 };
    for (int f = 0; f < numTapeFormats; ++f)
    {
        TapeToneChannel channel;
        channel.prepare (fs);
        channel.setCharacter (f);
        const double r0 = 0.8;
        for (int n = 0; n < fs; ++n)
            channel.processSample (r0);
        const double env0 = channel.getEnvelope();
        EXPECT_NEAR (env0, r0, 1e-12);

        const double cr = std::exp (-1.0 / (releaseMs[f] * 0.001 * fs)), q = std::sqrt (std::exp (-1.0 / (0.01 * fs)));
        EXPECT_NEAR (channel.getDetectorReleaseCoefficient(), cr, 1e-15);
        for (int n = 1; n <= fs / 2; ++n)
        {
            channel.processSample (0.0);
            if (n % 2400 == 0)
            {
                const double expected = env0 * std::pow (cr, n) + (1 - cr) * r0 * q * (std::pow (cr, n) - std::pow (q, n)) / (cr - q);
                ASSERT_NEAR (channel.getEnvelope(), expected, 1e-9 * r0) << "format " << f << " sample " << n;
                ASSERT_NEAR (channel.getLevel(), expected / (expected + 1), 1e-9);
            }
        }
    }
}

TEST (TapeToneChannel, CalibrationGlidesInDecibelsWithAFiveMillisecondTimeConstant)
{
    // The calibration glides in dB and both gains follow it: they cancel at every sample of
    // the glide, and after it settle exactly on 10^(-c/20) and its reciprocal.
    for (int fs : { 44100, 705600 })
        for (const auto& [from, to] : { std::pair { 0.0, 12.0 }, { -24.0, 24.0 }, { 24.0, -24.0 } })
        {
            TapeToneChannel channel;
            channel.prepare (fs);
            channel.setCalibration (from);
            for (int n = 0; n < fs; ++n)
                channel.processSample (0.0);
            ASSERT_EQ (channel.getInputGain(), std::pow (10.0, -from / 20)) << fs << " " << from;

            channel.setCalibration (to);
            const int steps = fs / 200; // about 5 ms
            for (int n = 0; n < steps; ++n)
            {
                channel.processSample (0.0);
                ASSERT_NEAR (channel.getInputGain() * channel.getOutputGain(), 1.0, 1e-12);
            }
            const double remaining = std::exp (-200.0 * steps / fs);
            EXPECT_NEAR (remaining, std::exp (-1.0), 0.01);
            const double glided = to + (from - to) * remaining;
            EXPECT_NEAR (channel.getGlidedCalibration(), glided, 1e-9) << fs;
            EXPECT_NEAR (channel.getInputGain(), std::pow (10.0, -glided / 20), 1e-9) << fs;

            for (int n = 0; n < fs / 4; ++n)
                channel.processSample (0.0);
            EXPECT_EQ (channel.getInputGain(), std::pow (10.0, -to / 20)) << fs << " " << to;
            EXPECT_EQ (channel.getOutputGain(), 1 / std::pow (10.0, -to / 20)) << fs << " " << to;
        }
}

TEST (TapeToneChannel, QuietResponseOfEachFormatMatchesItsFilters)
{
    // At a level near 0 the bells are flat and the chain is linear: DC blocker, the format's
    // high shelf lifting the highs, its high-pass and its low-pass at their bases.
    const int fs = 96000;
    const double amplitude = 1e-5;
    auto predicted = [fs] (int format, double f)
    {
        const auto& p = tapeCharacterPresets()[(size_t) format];
        const cd z = std::polar (1.0, -2 * M_PI * f / fs); // z^-1
        const double r = 1 - 62.83185307179586 / fs;
        cd h = (1.0 - z) / (1.0 - r * z);
        h *= highShelfPrototype (prewarpedS (f, 2000, fs), 0.4, -p.highShelfGain);
        h *= highPassPrototype (prewarpedS (f, p.highPassBase, fs), 0.7071);
        if (p.lowPassOrder == 1)
        {
            const double a = 1 - std::exp (-2 * M_PI * p.lowPassBase / fs);
            h *= a / (1.0 - (1 - a) * z);
        }
        else
        {
            const double qs[2][4] = { { 0.7071 }, { 0.5098, 0.6013, 0.9, 2.5628 } };
            for (int j = 0; j < p.lowPassOrder / 2; ++j)
                h *= lowPassPrototype (prewarpedS (f, p.lowPassBase, fs), qs[p.lowPassOrder == 8][j]);
        }
        return std::abs (h);
    };

    for (int format = 0; format < numTapeFormats; ++format)
    {
        auto responseAt = [&] (double f)
        {
            TapeToneChannel channel;
            channel.prepare (fs);
            channel.setCharacter (format);
            return std::abs (measureSineResponse ([&] (double x) { return channel.processSample (x); }, f, fs, amplitude));
        };
        const double reference = responseAt (1000);
        for (double f : { 40.0, 150.0, 3000.0, 8000.0, 16000.0 })
            EXPECT_NEAR (toDb (responseAt (f) / reference), toDb (predicted (format, f) / predicted (format, 1000)), 0.01)
                << "format " << format << " at " << f << " Hz";
    }
}

TEST (TapeToneChannel, SaturationGrowsWithTheFormatScaleAndIsAsymmetric)
{
    // Same drive settings, compressor off, flat bells: harmonic distortion of a 500 Hz sine
    // rises from "Half Inch" to "Micro", and the asymmetric curve adds even harmonics.
    const int fs = 48000;
    double previousThd = 0;
    for (int format = 0; format < numTapeFormats; ++format)
    {
        TapeToneChannel channel;
        channel.prepare (fs);
        channel.setCharacter (format);
        channel.setSaturation (1.0);
        channel.setCompression (0.0);
        channel.setIntensity (0.0);
        std::vector<double> out ((size_t) fs);
        for (int n = 0; n < 2 * fs; ++n)
        {
            const double y = channel.processSample (0.25 * std::sin (2 * M_PI * 500 * (n % fs) / fs));
            if (n >= fs)
                out[(size_t) (n - fs)] = y;
        }
        const auto h = harmonicAmplitudes (out, 500, 3);
        const double thd = std::hypot (h[2], h[3]) / h[1];
        EXPECT_GT (thd, previousThd * 1.2) << "format " << format;
        EXPECT_GT (h[2] / h[1], 1e-4) << "format " << format;
        previousThd = thd;
    }
}

TEST (TapeToneChannel, FormatChangeKeepsSignalState)
{
    // Switching format mid-signal changes coefficients only: the envelopes carry on.
    TapeToneChannel channel;
    channel.prepare (48000);
    for (int n = 0; n < 4800; ++n)
        channel.processSample (0.5 * std::sin (n * 0.05));
    const double envelope = channel.getEnvelope(), compressorEnvelope = channel.getCompressor().getEnvelope();
    channel.setCharacter (micro);
    EXPECT_EQ (channel.getEnvelope(), envelope);
    EXPECT_EQ (channel.getCompressor().getEnvelope(), compressorEnvelope);
    EXPECT_EQ (channel.getSelectedFormat(), micro);
    channel.setCharacter (17);
    EXPECT_EQ (channel.getSelectedFormat(), micro);
    channel.setCharacter (-3);
    EXPECT_EQ (channel.getSelectedFormat(), halfInch);
}

TEST (TapeToneChannel, PairProcessingMatchesEachChannelAlone)
{
    // processPair runs two channels side by side in shared vectors, a chunk of samples at a
    // time; any lane of one channel leaking into the other, a section count taken from the
    // wrong channel, or a sample lost at a chunk's edge, shows here.
    // Pairs: one-pole with one-pole, one-pole with one low-pass section (same vector count),
    // four sections with four, and mixed vector counts both ways.
    const std::pair<int32_t, int32_t> formatPairs[] = { { halfInch, halfInch }, { halfInch, 2 }, { micro, micro }, { micro, 1 }, { 1, micro } };
    for (const auto& [formatA, formatB] : formatPairs)
    {
        TapeToneChannel pairA, pairB, aloneA, aloneB;
        for (auto* c : { &pairA, &pairB, &aloneA, &aloneB })
        {
            c->prepare (96000);
            c->setCompression (0.9);
            c->setIntensity (0.8);
            c->setSensitivity (3.0);
        }
        for (auto* c : { &pairA, &aloneA })
            c->setCharacter (formatA);
        for (auto* c : { &pairB, &aloneB })
            c->setCharacter (formatB);

        // Block sizes around the engine's internal chunks of samples (and none at all).
        constexpr int blockSizes[] = { 32, 1, 7, 16, 17, 0, 45, 64, 3 };
        constexpr int maxBlock = 64;
        double maxError = 0;
        for (int start = 0, round = 0; start < 9600; start += blockSizes[round++ % std::size (blockSizes)])
        {
            const int block = blockSizes[round % std::size (blockSizes)];
            double inA[maxBlock], inB[maxBlock], outA[maxBlock], outB[maxBlock];
            for (int i = 0; i < block; ++i)
            {
                const double n = start + i;
                inA[i] = 1.5 * std::sin (n * 0.013) * std::sin (n * 0.0007);
                inB[i] = 0.7 * std::sin (n * 0.21);
            }
            TapeToneChannel::processPair (pairA, pairB, inA, inB, outA, outB, block);
            for (int i = 0; i < block; ++i)
                maxError = std::max ({ maxError, std::abs (outA[i] - aloneA.processSample (inA[i])),
                                       std::abs (outB[i] - aloneB.processSample (inB[i])) });
        }
        EXPECT_LT (maxError, 1e-9) << "formats " << formatA << ", " << formatB;
    }
}
