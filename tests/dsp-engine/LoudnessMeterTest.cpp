#include "dsp-engine/LoudnessMeter.h"
#include "LoudnessTestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace LoudnessTest;

namespace
{
    /** Feeds the whole signal in blocks of blockSize. */
    void feed (LoudnessMeter& meter, const Signal& s, size_t blockSize)
    {
        for (size_t offset = 0; offset < s.length(); offset += blockSize)
        {
            const auto n = std::min (blockSize, s.length() - offset);
            meter.process (s.from (offset).data(), s.numChannels(), (int) n);
        }
    }

    LoudnessMeter preparedMeter (double rate, int channels = 2)
    {
        LoudnessMeter meter;
        meter.prepare (rate, channels, 512);
        return meter;
    }

    /** A level in dB per segment of a 997 Hz stereo sine, 0 dB reading 0 LUFS; -999 for silence. */
    Signal sineProgramme (double rate, std::initializer_list<std::pair<double, double>> levelsAndSeconds)
    {
        Signal s;
        for (auto [level, seconds] : levelsAndSeconds)
            s.append (sine (rate, seconds, 997.0, level <= -999.0 ? 0.0 : amplitudeForLufs (level)));
        return s;
    }

    /** Noise whose level changes every 2.5 s over a wide range, with pauses: a programme with
        a spread of block loudnesses, as music has. */
    Signal variedProgramme (double rate, double seconds)
    {
        const double levels[] { -18.0, -23.5, -31.2, -14.7, -999.0, -27.3, -45.0, -20.9, -36.4, -16.1, -75.0, -25.8 };
        Signal s;
        int segment = 0;
        for (double t = 0; t < seconds; t += 2.5, ++segment)
        {
            const double level = levels[(size_t) segment % std::size (levels)];
            // Uniform noise of amplitude a has a mean square of a^2 / 3 per channel; K-weighting
            // lifts white noise a little, which only shifts the whole programme.
            const double amplitude = level <= -999.0 ? 0.0 : std::sqrt (3.0) * std::pow (10.0, (level + 0.691 - 3.0103) / 20.0);
            s.append (noise (rate, 2.5, amplitude, 2, (uint32_t) segment + 7));
        }
        return s;
    }

    /** Noise under a level that sweeps smoothly between -42 and -6 dB, after 1 s of silence and
        with a 3 s pause at 60 s: block loudness spreads over the whole 0.1 LU grid, as in
        music, and both gates have blocks to reject. Starting in silence keeps the meter's
        partly filled first gating blocks (which the reference never forms) out of the result. */
    Signal sweptProgramme (double rate, double seconds)
    {
        auto s = noise (rate, seconds, std::sqrt (3.0), 2, 5);
        float gain = 0.0f;
        for (size_t i = 0; i < s.length(); ++i)
        {
            if (i % 16 == 0) // the level moves slowly: update it every 16 samples
            {
                const double t = (double) i / rate;
                const bool silent = t < 1.0 || (t >= 60.0 && t < 63.0);
                const double db = -24.0 + 12.0 * std::sin (2.0 * pi * t / 17.3) + 6.0 * std::sin (2.0 * pi * t / 4.1);
                gain = silent ? 0.0f : (float) std::pow (10.0, db / 20.0);
            }
            for (auto& c : s.channels)
                c[i] *= gain;
        }
        return s;
    }
}

TEST (LoudnessMeter, MomentaryAndShortTermMatchLibebur128AtEveryBin)
{
    struct SignalCase { std::string name; int channels; Signal (*make) (double rate); };
    const SignalCase signals[] {
        { "stereo 997 Hz sine", 2, [] (double r) { return sine (r, 4.0, 997.0, 0.5); } },
        { "low and high sines", 2, [] (double r) {
              auto s = sine (r, 4.0, 60.0, 0.7);
              const auto high = sine (r, 4.0, 9000.0, 0.2);
              s.channels[1] = high.channels[1];
              return s; } },
        { "white noise", 2, [] (double r) { return noise (r, 4.0, 0.3); } },
        { "stepped noise", 2, [] (double r) { return variedProgramme (r, 5.0); } },
        { "three channels", 3, [] (double r) { return noise (r, 4.0, 0.25, 3, 9); } },
        { "four channels, surround weight", 4, [] (double r) { return noise (r, 4.0, 0.25, 4, 3); } },
    };

    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& signalCase : signals)
        {
            const Signal s = signalCase.make (rate);
            for (size_t blockSize : { 64, 1000, 4410, 8192, 20000 })
            {
                SCOPED_TRACE (signalCase.name + " at " + std::to_string ((int) rate) + " Hz, blocks of " + std::to_string (blockSize));
                auto meter = preparedMeter (rate, signalCase.channels);
                Reference reference (signalCase.channels, rate);
                if (signalCase.channels == 4)
                {
                    ebur128_set_channel (reference.get(), 2, EBUR128_CENTER);
                    ebur128_set_channel (reference.get(), 3, EBUR128_LEFT_SURROUND);
                }

                size_t fedToReference = 0;
                int comparisons = 0;
                for (size_t offset = 0; offset < s.length(); offset += blockSize)
                {
                    const auto n = std::min (blockSize, s.length() - offset);
                    meter.process (s.from (offset).data(), s.numChannels(), (int) n);

                    // The readings describe the audio up to the last completed bin.
                    const size_t bin = (size_t) meter.getSamplesPerBin();
                    const size_t boundary = (offset + n) / bin * bin;
                    if (boundary == fedToReference)
                        continue;
                    reference.add (s, fedToReference, boundary - fedToReference);
                    fedToReference = boundary;

                    if (boundary >= (size_t) (0.4 * rate))
                    {
                        ASSERT_NEAR (meter.getMomentaryLoudness(), reference.momentary(), 0.01) << "at sample " << boundary;
                        ++comparisons;
                    }
                    if (boundary >= (size_t) (3.0 * rate))
                    {
                        ASSERT_NEAR (meter.getShortTermLoudness(), reference.shortTerm(), 0.01) << "at sample " << boundary;
                    }
                }
                EXPECT_GE (comparisons, 5);
            }
        }
}

TEST (LoudnessMeter, IntegratedMatchesLibebur128OnLongProgrammes)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        const Signal s = sweptProgramme (rate, 120.0);
        auto meter = preparedMeter (rate);
        feed (meter, s, 4096);
        Reference reference (2, rate);
        reference.add (s, 0, s.length());

        EXPECT_NEAR (meter.getIntegratedLoudness(), reference.integrated(), 0.02) << rate;
    }
}

TEST (LoudnessMeter, GatedIntegratedLoudnessOfShortProgrammes)
{
    // The meter's own gating: blocks start 100 ms after a reset (the first ones see a partly
    // filled window), block loudness is counted in 0.1 LU steps, and blocks between -100 and
    // -70 LUFS join the integrated value once the relative gate falls below them.
    struct Case
    {
        const char* name;
        std::initializer_list<std::pair<double, double>> programme;
        float integrated;
        double relativeGate;
    };
    const Case cases[] {
        { "steady -20", { { -20.0, 10.0 } }, -20.07f, -30.07 },
        { "-20 then -40", { { -20.0, 10.0 }, { -40.0, 10.0 } }, -20.13f, -33.0 },
        { "-20 then silence", { { -20.0, 10.0 }, { -999.0, 10.0 } }, -20.13f, std::nan ("") },
        { "steady -65, 5 s", { { -65.0, 5.0 } }, -65.13f, -75.0 },
        { "steady -75", { { -75.0, 10.0 } }, LoudnessMeter::silence, -70.0 },
    };

    for (double rate : { 44100.0, 48000.0 })
        for (const auto& c : cases)
        {
            auto meter = preparedMeter (rate);
            feed (meter, sineProgramme (rate, c.programme), 512);
            EXPECT_NEAR (meter.getIntegratedLoudness(), c.integrated, 0.01) << c.name << " at " << rate;
            if (! std::isnan (c.relativeGate))
            {
                EXPECT_NEAR (meter.getRelativeGate(), c.relativeGate, 0.1) << c.name << " at " << rate;
            }
        }
}

TEST (LoudnessMeter, SineReadingsFillTheirWindows)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        const auto fullScale = sine (rate, 3.0, 997.0, 1.0);
        const size_t at400ms = (size_t) (0.4 * rate), at1500ms = (size_t) (1.5 * rate);

        auto meter = preparedMeter (rate);
        meter.process (fullScale.from (0).data(), 2, (int) at400ms);
        EXPECT_NEAR (meter.getMomentaryLoudness(), 0.0, 0.01) << rate;
        meter.process (fullScale.from (at400ms).data(), 2, (int) (at1500ms - at400ms));
        EXPECT_NEAR (meter.getShortTermLoudness(), -3.01, 0.01) << "half the 3 s window is silence";
        meter.process (fullScale.from (at1500ms).data(), 2, (int) (fullScale.length() - at1500ms));
        EXPECT_NEAR (meter.getShortTermLoudness(), 0.0, 0.01) << rate;

        auto oneChannel = fullScale;
        std::fill (oneChannel.channels[1].begin(), oneChannel.channels[1].end(), 0.0f);
        auto mono = preparedMeter (rate);
        feed (mono, oneChannel, 1024);
        EXPECT_NEAR (mono.getMomentaryLoudness(), -3.01, 0.01);
        EXPECT_NEAR (mono.getShortTermLoudness(), -3.01, 0.01);

        auto silent = preparedMeter (rate);
        feed (silent, Signal (2, (size_t) rate * 5), 1024);
        EXPECT_EQ (silent.getMomentaryLoudness(), LoudnessMeter::silence);
        EXPECT_EQ (silent.getShortTermLoudness(), LoudnessMeter::silence);
        EXPECT_EQ (silent.getIntegratedLoudness(), LoudnessMeter::silence);
    }
}

TEST (LoudnessMeter, ReadingsDependOnTheAudioNotOnHowItIsSplit)
{
    const double rate = 44100.0;
    const auto s = variedProgramme (rate, 12.0);

    auto whole = preparedMeter (rate);
    feed (whole, s, s.length());

    auto split = preparedMeter (rate);
    size_t offset = 0, step = 1;
    while (offset < s.length())
    {
        const auto n = std::min (step, s.length() - offset);
        split.process (s.from (offset).data(), 2, (int) n);
        offset += n;
        step = step * 7 % 5003 + 1; // irregular sizes from 1 to 5003 samples
    }

    EXPECT_EQ (split.getMomentaryLoudness(), whole.getMomentaryLoudness());
    EXPECT_EQ (split.getShortTermLoudness(), whole.getShortTermLoudness());
    EXPECT_EQ (split.getIntegratedLoudness(), whole.getIntegratedLoudness());

    // Blocks shorter than a bin only accumulate: readings move exactly when a bin completes.
    auto meter = preparedMeter (rate);
    const auto tone = sine (rate, 1.0, 997.0, 0.5);
    meter.process (tone.from (0).data(), 2, 2204);
    EXPECT_EQ (meter.getMomentaryLoudness(), LoudnessMeter::silence);
    meter.process (tone.from (2204).data(), 2, 1);
    EXPECT_GT (meter.getMomentaryLoudness(), -40.0f);
}

TEST (LoudnessMeter, BinSizeFollowsTheSampleRate)
{
    // A rate below 10 Hz cannot fill a bin: the meter then measures nothing instead of
    // looping for ever on the audio thread.
    const struct { double rate; int samplesPerBin; } cases[] {
        { 44100.0, 2205 }, { 48000.0, 2400 }, { 96000.0, 4800 }, { 22050.0, 735 }, { 11025.0, 1102 },
        { 10.0, 1 }, { 9.99, 0 }, { 1.0, 0 }, { 0.0, 0 }, { -48000.0, 0 },
    };
    const auto tone = sine (48000.0, 0.5, 997.0, 0.5);
    for (const auto& c : cases)
    {
        auto meter = preparedMeter (c.rate);
        meter.process (tone.from (0).data(), 2, (int) tone.length());
        EXPECT_EQ (meter.getSamplesPerBin(), c.samplesPerBin) << c.rate;
        if (c.samplesPerBin == 0)
        {
            EXPECT_EQ (meter.getMomentaryLoudness(), LoudnessMeter::silence) << c.rate;
        }
    }
}

TEST (LoudnessMeter, ResetAndPrepareRestartTheMeasurement)
{
    const double rate = 48000.0;
    const auto loud = sine (rate, 5.0, 997.0, amplitudeForLufs (-10.0));
    const auto quiet = sine (rate, 5.0, 997.0, amplitudeForLufs (-30.0));

    auto fresh = preparedMeter (rate);
    feed (fresh, quiet, 512);

    for (int restart = 0; restart < 2; ++restart)
    {
        auto meter = preparedMeter (rate);
        feed (meter, loud, 512);
        if (restart == 0)
            meter.reset();
        else
            meter.prepare (rate, 2, 512);
        if (restart == 0)
        {
            EXPECT_EQ (meter.getIntegratedLoudness(), LoudnessMeter::silence);
            EXPECT_EQ (meter.getShortTermLoudness(), LoudnessMeter::silence);
        }
        feed (meter, quiet, 512);
        EXPECT_EQ (meter.getIntegratedLoudness(), fresh.getIntegratedLoudness()) << restart;
        EXPECT_EQ (meter.getShortTermLoudness(), fresh.getShortTermLoudness()) << restart;
    }
}

TEST (LoudnessMeter, MeasuresAtMostFourChannels)
{
    // A fifth channel is ignored; libebur128 with that channel unused is the reference.
    const double rate = 48000.0;
    const auto s = noise (rate, 4.0, 0.3, 5, 11);
    auto meter = preparedMeter (rate, 5);
    feed (meter, s, 1024);

    Reference reference (5, rate);
    ebur128_set_channel (reference.get(), 2, EBUR128_CENTER);
    ebur128_set_channel (reference.get(), 3, EBUR128_LEFT_SURROUND);
    ebur128_set_channel (reference.get(), 4, EBUR128_UNUSED);
    reference.add (s, 0, s.length() / 2400 * 2400);
    EXPECT_NEAR (meter.getShortTermLoudness(), reference.shortTerm(), 0.01);
}

TEST (LoudnessMeter, ANonFiniteSampleDoesNotStopTheMeter)
{
    // The filters store a NaN as 0, so one bad sample from a host cannot poison their state.
    const double rate = 48000.0;
    auto clean = noise (rate, 4.0, 0.2);
    clean.channels[0][1000] = 0.0f;
    auto bad = clean;
    bad.channels[0][1000] = std::nanf ("");

    auto reference = preparedMeter (rate);
    feed (reference, clean, 512);
    auto meter = preparedMeter (rate);
    feed (meter, bad, 512);
    EXPECT_NEAR (meter.getShortTermLoudness(), reference.getShortTermLoudness(), 0.001);
    EXPECT_NEAR (meter.getMomentaryLoudness(), reference.getMomentaryLoudness(), 0.001);
    EXPECT_NEAR (meter.getIntegratedLoudness(), reference.getIntegratedLoudness(), 0.01);
}
