/*
 * Tests the spectrum analyser against an independent FFTW computation and against its own rules.
 * The DSP unit passes audio through unchanged and pushes a mono mix of its first 8192 samples per
 * call into a ring; the engine's update reads frames of 4096 samples from that ring, either
 * stepping by a hop of new samples or always taking the latest, maps 256 log-spaced bands onto FFT
 * bins, smooths the levels with an instant rise and a fall set by the refresh rate, and turns them
 * into path points. Settings given after init survive the unit's deferred preparation.
 */
#include "dsp-engine/SpectrumAnalyzerDSP.h"
#include "support/RecordingMeta.h"
#include "support/RecordingUI.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
    constexpr double pi = 3.14159265358979323846;
    // At 44.1 kHz one bin is 44100 / 4096, about 10.77 Hz wide.
    constexpr int fftSize = 4096;

    std::vector<double> sine (double frequency, double amplitude, int count, double rate = 44100.0)
    {
        std::vector<double> v ((size_t) count);
        for (int i = 0; i < count; ++i)
            v[(size_t) i] = amplitude * std::sin (2.0 * pi * frequency * i / rate);
        return v;
    }

    /** Feeds the same signal to both channels, in place, in blocks the unit accepts whole. */
    void feed (SpectrumAnalyzerDSP& unit, std::vector<double> samples)
    {
        auto right = samples;
        for (size_t start = 0; start < samples.size(); start += 8192)
        {
            double* channels[] = { samples.data() + start, right.data() + start };
            unit.compute ((int) std::min<size_t> (8192, samples.size() - start), channels, channels);
        }
    }

    std::unique_ptr<SpectrumAnalyzerDSP> preparedUnit (SpectrumAnalyzerSettings settings = {})
    {
        auto unit = std::make_unique<SpectrumAnalyzerDSP>();
        unit->init (44100);
        unit->getEngine().setSettings (settings);
        return unit;
    }

    /** Band levels of one frame computed independently: a double-precision Hann window of unit
        mean square (3/8 before scaling), FFTW's real transform, 2/N scaling, peak bin per band. */
    std::vector<double> referenceLevels (const std::vector<float>& frame,
                                         const std::vector<SpectrumAnalyzerEngine::BandRange>& bands)
    {
        const int n = (int) frame.size();
        std::vector<double> in ((size_t) n);
        // A Hann window has a mean square of 3/8, so scaling by sqrt(8/3) gives it unit mean
        // square, as the engine's window is expected to have.
        for (int i = 0; i < n; ++i)
            in[(size_t) i] = frame[(size_t) i] * std::sqrt (8.0 / 3.0) * 0.5 * (1.0 - std::cos (2.0 * pi * i / n));

        auto* out = fftw_alloc_complex ((size_t) (n / 2 + 1));
        auto plan = fftw_plan_dft_r2c_1d (n, in.data(), out, FFTW_ESTIMATE);
        fftw_execute (plan);

        std::vector<double> levels;
        for (const auto& band : bands)
        {
            double peak = 0;
            // The k <= n/2 bound keeps a band whose end bin lies past the half spectrum inside
            // FFTW's n/2 + 1 outputs.
            for (int k = band.firstBin; k < band.endBin && k <= n / 2; ++k)
                peak = std::max (peak, 2.0 / n * std::hypot (out[k][0], out[k][1]));
            // The 1e-12 floor keeps log10 finite for an empty band, and the clamp matches the
            // display range of -72 to 0 dB.
            levels.push_back (std::clamp (20.0 * std::log10 (std::max (peak, 1e-12)), -72.0, 0.0));
        }
        fftw_destroy_plan (plan);
        fftw_free (out);
        return levels;
    }

    size_t loudestBand (const std::vector<float>& levels)
    {
        return (size_t) (std::max_element (levels.begin(), levels.end()) - levels.begin());
    }
}

TEST (SpectrumAnalyzerEngine, MapsLogSpacedBandsOntoFFTBins)
{
    auto unit = preparedUnit();
    auto& engine = unit->getEngine();
    const auto bands = engine.getBandRanges();
    const auto centres = engine.getBandCentres();
    ASSERT_EQ (bands.size(), 256u);

    struct Expected { size_t band; float centre; int first, end; };
    // Band 0 sits at 20 Hz, inside bin 1 (about 10.8 to 21.5 Hz); band 255 at 20000 Hz lies near
    // bin 20000 / 10.77, about 1857, so its range ends at 1858.
    for (const auto& e : { Expected { 0, 20.0f, 1, 2 }, Expected { 1, 20.5475f, 1, 2 }, Expected { 2, 21.11f, 1, 2 },
                           Expected { 100, 300.26f, 27, 29 }, Expected { 255, 20000.0f, 1832, 1858 } })
    {
        EXPECT_NEAR (centres[e.band], e.centre, e.centre * 1e-3) << "band " << e.band;
        EXPECT_EQ (bands[e.band].firstBin, e.first) << "band " << e.band;
        EXPECT_EQ (bands[e.band].endBin, e.end) << "band " << e.band;
    }
    // 256 centres spread 20 Hz to 20 kHz, a ratio of 1000 over 255 steps, so neighbours differ by
    // 1000^(1/255), about 1.0275: 20 becomes about 20.55.
    for (size_t i = 1; i < bands.size(); ++i)
        EXPECT_NEAR (centres[i] / centres[i - 1], std::pow (1000.0, 1.0 / 255.0), 1e-4) << i;

    // The top band stops at half the rate.
    unit->init (32000);
    // At 32 kHz the top band ends at the Nyquist frequency, 16 kHz, which is bin 2048.
    EXPECT_NEAR (engine.getBandCentres().back(), 16000.0f, 0.5f);
    EXPECT_EQ (engine.getBandRanges().back().endBin, fftSize / 2);
}

TEST (SpectrumAnalyzerEngine, SinePeaksInItsBandAtTheLevelFFTWGivesForTheSameFrame)
{
    struct Case { double frequency, amplitude; };
    const double binWidth = 44100.0 / fftSize;
    // The first two frequencies fall exactly on bins; the others fall between bins, where the
    // window loses level, but the reference sees the same frame, so the comparison still holds.
    for (const auto& c : { Case { 28 * binWidth, 1.0 }, Case { 93 * binWidth, 1.0 }, Case { 1000.0, 0.5 },
                           Case { 7777.7, 0.1 }, Case { 15000.0, 0.9 } })
    {
        auto unit = preparedUnit();
        auto& engine = unit->getEngine();
        const auto signal = sine (c.frequency, c.amplitude, fftSize);
        feed (*unit, signal);
        engine.update();
        // Exactly fftSize samples are enough for one frame in stepping mode.
        ASSERT_TRUE (engine.hasNewData);

        const auto levels = engine.getDisplayLevels();
        const auto bands = engine.getBandRanges();
        std::vector<float> frame (signal.begin(), signal.end());
        const auto reference = referenceLevels (frame, bands);
        for (size_t b = 0; b < levels.size(); ++b)
            ASSERT_NEAR (levels[b], reference[b], 0.02) << c.frequency << " Hz, band " << b;

        const auto& peak = bands[loudestBand (levels)];
        // The nearest bin to the sine must fall inside the band that reads loudest.
        const int sineBin = (int) std::lround (c.frequency / binWidth);
        EXPECT_TRUE (peak.firstBin <= sineBin && sineBin < peak.endBin) << c.frequency << " Hz";
    }

    // On a bin, a full-scale sine reads the window's gain over 2: sqrt(8/3)/2, about -1.76 dB.
    auto unit = preparedUnit();
    feed (*unit, sine (28 * binWidth, 1.0, fftSize));
    unit->getEngine().update();
    const auto levels = unit->getEngine().getDisplayLevels();
    EXPECT_NEAR (levels[loudestBand (levels)], 20.0 * std::log10 (std::sqrt (8.0 / 3.0) / 2.0), 0.01);
}

TEST (SpectrumAnalyzerEngine, LevelsRiseAtOnceAndFallByTheCoefficientOfTheRefreshRate)
{
    for (float refreshRate : { 60.0f, 30.0f, 120.0f, 23.4375f })
    {
        SpectrumAnalyzerSettings settings;
        settings.latestOnly = true;
        settings.refreshRate = refreshRate;
        auto unit = preparedUnit (settings);
        auto& engine = unit->getEngine();
        // The exponent keeps the decay per second fixed: at 23.4375 Hz a is 0.85, while at 60 Hz a
        // is 0.85^0.39, about 0.94, with more, smaller steps.
        const double a = std::pow (0.85, 23.4375 / refreshRate);
        EXPECT_NEAR (engine.getFallCoefficient(), a, 1e-5) << refreshRate;

        feed (*unit, sine (1000.0, 0.5, fftSize));
        engine.update();
        const auto loud = engine.getDisplayLevels();
        const size_t band = loudestBand (loud);
        EXPECT_GT (loud[band], -10.0f);

        // A silent frame reads the -72 dB floor, so each update moves a level toward -72: from -6
        // dB with a = 0.85, the next reading is 0.85 × -6 + 0.15 × -72 = -15.9.
        feed (*unit, std::vector<double> (fftSize, 0.0));
        double expected = loud[band];
        for (int tick = 0; tick < 3; ++tick)
        {
            engine.update();
            expected = (1 - a) * -72.0 + a * expected;
            EXPECT_NEAR (engine.getDisplayLevels()[band], expected, 1e-3) << refreshRate << " Hz, tick " << tick;
        }

        feed (*unit, sine (1000.0, 0.5, fftSize));
        engine.update();
        EXPECT_NEAR (engine.getDisplayLevels()[band], loud[band], 1e-3) << "a louder frame rises at once";
    }
}

TEST (SpectrumAnalyzerEngine, SteppingModeAnalysesOneFramePerHopOfNewSamples)
{
    auto unit = preparedUnit();
    auto& engine = unit->getEngine();

    feed (*unit, sine (1000.0, 0.5, fftSize - 1));
    engine.update();
    EXPECT_FALSE (engine.hasNewData);
    // One sample short of a frame gives no analysis, and every level stays on the floor.
    EXPECT_EQ (engine.getDisplayLevels(), std::vector<float> (256, -72.0f));

    feed (*unit, sine (1000.0, 0.5, 1));
    engine.update();
    EXPECT_TRUE (engine.hasNewData);
    // After the first frame the read position has moved on by a hop of 2048 samples, half the
    // frame, and the next frame needs 4096 samples after it.
    EXPECT_EQ (engine.getReadPosition(), 2048);

    engine.hasNewData = false;
    engine.update(); // only 2048 unread samples
    EXPECT_FALSE (engine.hasNewData);
    EXPECT_EQ (engine.getReadPosition(), 2048);

    // 2048 more samples complete the second frame from 2048 to 6144, and the read position moves
    // on by another hop.
    feed (*unit, sine (1000.0, 0.5, 2048));
    engine.update();
    EXPECT_TRUE (engine.hasNewData);
    EXPECT_EQ (engine.getReadPosition(), 4096);

    // In latest-only mode every update analyses, new samples or not.
    auto settings = engine.getSettings();
    settings.latestOnly = true;
    engine.setSettings (settings);
    engine.hasNewData = false;
    // In latest-only mode update analyses the most recent frame even when nothing new has arrived.
    engine.update();
    EXPECT_TRUE (engine.hasNewData);
}

TEST (SpectrumAnalyzerEngine, TiltTurnsThePublishedLevelsAboutTheMiddleAndSparesTheFloor)
{
    std::mt19937 random (7);
    std::uniform_real_distribution<double> uniform (-0.5, 0.5);
    std::vector<double> noise (fftSize);
    for (auto& s : noise)
        s = uniform (random);

    // Noise puts every band well above the floor; a sine leaves most bands on it.
    const auto tone = sine (1000.0, 0.5, fftSize);
    const std::vector<double>* signals[] = { &noise, &tone };
    for (const auto* signalPtr : signals)
    {
        const auto& signal = *signalPtr;
        SpectrumAnalyzerSettings settings;
        settings.latestOnly = true;
        auto unit = preparedUnit (settings);
        auto& engine = unit->getEngine();
        feed (*unit, signal);

        engine.update();
        const auto flat = engine.getDisplayLevels();
        settings.tilt = 6.0f;
        engine.setSettings (settings);
        // Analysing the same frame again gives the same raw levels; rise and fall leave them
        // unchanged, so any difference comes from the tilt alone.
        engine.update(); // same frame, same smoothed levels
        const auto tilted = engine.getDisplayLevels();

        int fullyTilted = 0, onFloor = 0;
        for (size_t b = 0; b < flat.size(); ++b)
        {
            // A tilt of 6 dB turns about the middle band: band 0 drops by 3 dB, band 255 rises by
            // 3 dB, and band 127 moves by about -0.01 dB.
            const float position = (float) b / 255.0f;
            // Bands at -64 dB or above stay clear of the floor even after a 3 dB drop, so they
            // must carry the full offset; bands on the floor stay there.
            if (flat[b] >= -64.0f)
            {
                EXPECT_NEAR (tilted[b] - flat[b], (position - 0.5f) * 6.0f, 1e-3) << b;
                ++fullyTilted;
            }
            else if (flat[b] == -72.0f)
            {
                EXPECT_EQ (tilted[b], -72.0f) << b;
                ++onFloor;
            }
            EXPECT_TRUE (tilted[b] >= -72.0f && tilted[b] <= 0.0f) << b;
        }
        if (&signal == &noise)
            EXPECT_EQ (fullyTilted, 256);
        else
            EXPECT_GT (onFloor, 100);
    }
}

TEST (SpectrumAnalyzerEngine, PathPointsSpanTheBoundsFromMaxDbToMinDb)
{
    SpectrumAnalyzerSettings settings;
    settings.latestOnly = true;
    auto unit = preparedUnit (settings);
    auto& engine = unit->getEngine();
    // An amplitude of 2 reads above 0 dB, so its band clips at the top of the range and maps to y
    // = 0.
    feed (*unit, sine (1000.0, 2.0, fftSize)); // beyond full scale: its band clips at maxDb
    engine.update();

    const juce::Rectangle<float> bounds (0, 0, 100, 50);
    const auto points = engine.getPathPoints (bounds);
    ASSERT_EQ (points.size(), 256u);
    EXPECT_EQ (points.front().x, 0.0f);
    EXPECT_EQ (points.back().x, 100.0f);
    // The y axis runs from 0 dB at the top to -72 dB at the bottom, so a silent band sits on the
    // bottom edge, y = 50.
    EXPECT_EQ (points.front().y, 50.0f); // 20 Hz: silent, at minDb
    EXPECT_EQ (points[loudestBand (engine.getDisplayLevels())].y, 0.0f);

    const juce::Rectangle<float> placed (10, 20, 100, 50);
    const auto closed = engine.createPath (placed, true);
    juce::Path::Iterator it (closed);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.elementType, juce::Path::Iterator::startNewSubPath);
    EXPECT_EQ (juce::Point<float> (it.x1, it.y1), placed.getBottomLeft());
    int lines = 0;
    juce::Point<float> last;
    while (it.next() && it.elementType == juce::Path::Iterator::lineTo)
    {
        ++lines;
        last = { it.x1, it.y1 };
    }
    // The closed path starts at the bottom-left corner, draws one line to each of the 256 points
    // and one to the bottom-right corner, 257 in all, then closes.
    EXPECT_EQ (lines, 257);
    EXPECT_EQ (last, placed.getBottomRight());
    EXPECT_EQ (it.elementType, juce::Path::Iterator::closePath);

    const auto open = engine.createPath (placed, false);
    juce::Path::Iterator first (open);
    ASSERT_TRUE (first.next());
    EXPECT_EQ (first.elementType, juce::Path::Iterator::startNewSubPath);
    EXPECT_EQ (juce::Point<float> (first.x1, first.y1), engine.getPathPoints (placed).front());
    int openLines = 0;
    while (first.next())
        openLines += first.elementType == juce::Path::Iterator::lineTo ? 1 : 100; // nothing but lines
    EXPECT_EQ (openLines, 255);
}

TEST (SpectrumAnalyzerEngine, SettingsChangeOnlyWhatTheyMust)
{
    auto unit = preparedUnit();
    auto& engine = unit->getEngine();
    feed (*unit, sine (1000.0, 0.5, fftSize));
    engine.update();
    const auto levels = engine.getDisplayLevels();

    // A new refresh rate changes only the fall coefficient.
    auto settings = engine.getSettings();
    settings.refreshRate = 30.0f;
    engine.setSettings (settings);
    EXPECT_NEAR (engine.getFallCoefficient(), std::pow (0.85, 23.4375 / 30.0), 1e-5);
    // Changing only the refresh rate keeps the read position and the smoothed levels.
    EXPECT_EQ (engine.getReadPosition(), 2048);
    EXPECT_EQ (engine.getDisplayLevels(), levels);

    // A new band count prepares again.
    settings.numBands = 64;
    // A new band count rebuilds the bands, and the top band still ends at 20 kHz.
    engine.setSettings (settings);
    EXPECT_EQ (engine.getBandRanges().size(), 64u);
    EXPECT_NEAR (engine.getBandCentres().back(), 20000.0f, 1.0f);

    // Every initialisation of the unit brings back its own settings, and settings given
    // after it survive the deferred preparation.
    unit->init (48000);
    // init restores the unit's default settings: 60 Hz refresh and 256 bands.
    EXPECT_EQ (engine.getSettings().refreshRate, 60.0f);
    EXPECT_EQ (engine.getSettings().numBands, 256);
    EXPECT_EQ (engine.getSampleRate(), 48000.0);
    unit->init (44100);
    settings = SpectrumAnalyzerSettings();
    settings.refreshRate = 30.0f;
    engine.setSettings (settings);
    // The settings are set after init and before the update that runs the deferred preparation,
    // and they must still hold afterwards.
    engine.update();
    EXPECT_EQ (engine.getSettings().refreshRate, 30.0f);
    EXPECT_EQ (engine.getSampleRate(), 44100.0);
}

TEST (SpectrumAnalyzerDSP, PassesAudioThroughAndFeedsTheRingWithTheFirst8192Samples)
{
    auto unit = preparedUnit();
    auto& ring = unit->getEngine().getRing();

    // Outputs start at 9.0, so a pass-through that misses any sample shows. The left values cannot
    // be held exactly in single precision, so equality proves the audio stays in double precision.
    std::vector<double> left (10000), right (10000), outLeft (10000, 9.0), outRight (10000, 9.0);
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = 0.1 + 1e-5 * (double) i; // not exact in single precision
        right[i] = -0.3;
    }
    double* in[] = { left.data(), right.data() };
    double* out[] = { outLeft.data(), outRight.data() };
    unit->compute (10000, in, out);
    EXPECT_EQ (outLeft, left);
    EXPECT_EQ (outRight, right);
    // Only the first 8192 of the 10000 samples reach the ring.
    EXPECT_EQ (ring.getWritePosition(), 8192);

    std::vector<float> mono (2);
    ring.copy (8190, 2, mono.data());
    // The ring holds the average of both channels after each is rounded to float.
    EXPECT_EQ (mono[1], ((float) left[8191] + (float) -0.3) * 0.5f);

    unit->compute (10000, in, in); // in place, as the graph host runs it
    // A second call adds another 8192 samples, wrapping to position 0; the call with no samples
    // then writes nothing.
    EXPECT_EQ (ring.getWritePosition(), (2 * 8192) % SpectrumAnalyzerRing::size);
    unit->compute (0, in, out);
    EXPECT_EQ (ring.getWritePosition(), 0);
}

TEST (SpectrumAnalyzerDSP, DeclaresAnEmptyNumberedBoxAndItsMetadata)
{
    SpectrumAnalyzerDSP unit;
    std::unique_ptr<dsp> clone (unit.clone());
    auto* cloned = dynamic_cast<SpectrumAnalyzerDSP*> (clone.get());
    ASSERT_NE (cloned, nullptr);
    // Each clone takes the next instance number.
    EXPECT_EQ (cloned->getInstanceNumber(), unit.getInstanceNumber() + 1);

    RecordingUI ui;
    clone->buildUserInterface (&ui);
    // The interface is only an empty vertical box, named after the class with its instance number.
    ASSERT_EQ (ui.calls.size(), 2u);
    EXPECT_EQ (ui.calls[0].op, "openVerticalBox");
    EXPECT_EQ (ui.calls[0].label, "SpectrumAnalyzer" + std::to_string (cloned->getInstanceNumber()));
    EXPECT_EQ (ui.calls[1].op, "closeBox");

    RecordingMeta meta;
    unit.metadata (&meta);
    const std::vector<std::pair<std::string, std::string>> expected {
        { "name", "SpectrumAnalyzerDSP" }, { "author", "Tobrin Framework" }, { "version", "1.0" },
        { "description", "High-performance FFT spectrum analyzer using KFR library" } };
    EXPECT_EQ (meta.declared, expected);

    // Before any preparation there is nothing to analyse or draw.
    auto& engine = unit.getEngine();
    // Before init there is nothing to analyse, so update reports no new data and the path is
    // empty.
    engine.update();
    EXPECT_FALSE (engine.hasNewData);
    EXPECT_TRUE (engine.createPath ({ 0, 0, 100, 50 }, true).isEmpty());
}
