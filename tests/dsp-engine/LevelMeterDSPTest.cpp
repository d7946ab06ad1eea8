/*
 * Checks LevelMeterDSP, which rounds audio to single precision in place and publishes each
 * channel's block peak in dB through two bargraph zones. runInPlace passes the same vectors as
 * input and output, as the graph host does, and expectedDb repeats the dB conversion with its -100
 * floor. The tests cover the peak rules (NaN skipped, no clamp above full scale, no hold across
 * blocks), the 8192-sample limit on what is measured and rounded, which of init and instanceInit
 * clears the levels, the declared UI and metadata, and the static counter that numbers meters and
 * their theme IDs.
 */
#include "dsp-engine/LevelMeterDSP.h"
#include "support/RecordingMeta.h"
#include "support/RecordingUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
    const double nanSample = std::numeric_limits<double>::quiet_NaN();

    /** Runs one in-place block through the unit, as the graph host does. */
    void runInPlace (LevelMeterDSP& unit, std::vector<double>& left, std::vector<double>& right)
    {
        double* channels[] = { left.data(), right.data() };
        unit.compute ((int) left.size(), channels, channels);
    }

    // 20·log10 of the peak, floored at -100: 0.5 gives about -6.02 dB, and 0 gives -100 because
    // log10 (0) is minus infinity.
    double expectedDb (double peak) { return std::max (-100.0, 20.0 * std::log10 (peak)); }
}

TEST (LevelMeterDSP, PublishesTheBlockPeakInDecibelsPerChannel)
{
    struct Case
    {
        const char* name;
        std::vector<double> left, right;
        double leftDb, rightDb;
    };
    // Each case gives a name, the two input blocks and the expected dB per channel; peaks use
    // absolute values, so -1.0 reads 0 dB, NaN samples are skipped, a channel of only NaN reads as
    // silence, and 1e-5 falls below the -100 floor.
    const Case cases[] = {
        { "silence", { 0, 0, 0 }, { 0, 0 , 0 }, -100, -100 },
        { "only NaN", { nanSample, nanSample }, { nanSample, nanSample }, -100, -100 },
        { "full scale", { 0.2, -1.0, 0.3 }, { 1.0, 0, 0 }, 0, 0 },
        { "half scale left, silent right", { 0.1, 0.5, -0.25 }, { 0, 0, 0 }, expectedDb (0.5), -100 },
        { "beyond full scale is not clamped", { 2.0, 0 }, { -2.0, 0 }, expectedDb (2.0), expectedDb (2.0) },
        { "NaN between samples is ignored", { nanSample, 0.25, nanSample }, { -0.125, nanSample, 0.0 }, expectedDb (0.25), expectedDb (0.125) },
        { "below -100 dB is floored", { 1e-6, -1e-7 }, { 1e-5, 0 }, -100, -100 },
    };

    for (const auto& c : cases)
    {
        // A fresh unit for each case, so no level carries over between cases.
        LevelMeterDSP unit;
        unit.init (48000);
        auto left = c.left, right = c.right;
        runInPlace (unit, left, right);
        EXPECT_NEAR (unit.getLeftLevel(), c.leftDb, 1e-4) << c.name;
        EXPECT_NEAR (unit.getRightLevel(), c.rightDb, 1e-4) << c.name;
    }
}

TEST (LevelMeterDSP, EachBlockReplacesTheLevelsAndAnEmptyBlockRepeatsThem)
{
    LevelMeterDSP unit;
    unit.init (44100);
    EXPECT_EQ (unit.getLeftLevel(), -100.0);

    std::vector<double> loud { 1.0, 0.5 }, quiet { 0.5, 0.0 };
    runInPlace (unit, loud, quiet);
    std::vector<double> quieter { 0.0, 0.1 }, silent { 0.0, 0.0 };
    runInPlace (unit, quieter, silent);
    EXPECT_NEAR (unit.getLeftLevel(), expectedDb (0.1), 1e-4); // no hold across blocks
    EXPECT_EQ (unit.getRightLevel(), -100.0);

    // A zero or negative count leaves the sample and both levels as they were.
    for (int count : { 0, -5 })
    {
        double sample = 0.9;
        double* channels[] = { &sample, &sample };
        unit.compute (count, channels, channels);
        EXPECT_EQ (sample, 0.9) << count;
        EXPECT_NEAR (unit.getLeftLevel(), expectedDb (0.1), 1e-4) << count;
        EXPECT_EQ (unit.getRightLevel(), -100.0) << count;
    }
}

TEST (LevelMeterDSP, MeasuresAndRoundsOnlyTheFirst8192SamplesOfALongBlock)
{
    LevelMeterDSP unit;
    unit.init (44100);

    // 10000 samples exceed the 8192 limit; the 1.0 at index 9000 is neither measured nor rounded.
    std::vector<double> left (10000, 0.1), right (10000, 0.5);
    left[100] = -0.25;
    left[9000] = 1.0; // beyond the measured part
    const auto original = left;
    runInPlace (unit, left, right);

    // The peak is 0.25 from index 100, since the 1.0 beyond index 8191 does not count.
    EXPECT_NEAR (unit.getLeftLevel(), expectedDb (0.25), 1e-4);
    EXPECT_EQ (left[0], 0.10000000149011612); // 0.1 in single precision
    EXPECT_EQ (left[8191], (double) (float) 0.1);
    for (size_t i = 8192; i < left.size(); ++i)
        ASSERT_EQ (left[i], original[i]) << i;
    EXPECT_EQ (right[5], 0.5); // exact in single precision
}

TEST (LevelMeterDSP, MonoInputSharedByBothChannelsShowsOnBothZones)
{
    LevelMeterDSP unit;
    unit.init (44100);
    std::vector<double> mono { 0.0, -0.5, 0.1 };
    // Both channels point at the same buffer, so both report the same peak of 0.5.
    double* channels[] = { mono.data(), mono.data() };
    unit.compute (3, channels, channels);
    EXPECT_NEAR (unit.getLeftLevel(), expectedDb (0.5), 1e-4);
    EXPECT_EQ (unit.getLeftLevel(), unit.getRightLevel());
    EXPECT_EQ (mono[2], (double) (float) 0.1);
}

TEST (LevelMeterDSP, InitKeepsTheZonesAndInstanceInitResetsThem)
{
    LevelMeterDSP unit;
    unit.init (44100);
    std::vector<double> left { 0.5 }, right { 1.0 };
    runInPlace (unit, left, right);

    // init changes the rate but keeps the published levels; the right channel's 1.0 still reads 0
    // dB.
    unit.init (96000);
    EXPECT_EQ (unit.getSampleRate(), 96000);
    EXPECT_NEAR (unit.getLeftLevel(), expectedDb (0.5), 1e-4);
    EXPECT_NEAR (unit.getRightLevel(), 0.0, 1e-6);

    // instanceInit resets both levels to -100.
    unit.instanceInit (48000);
    EXPECT_EQ (unit.getSampleRate(), 48000);
    EXPECT_EQ (unit.getLeftLevel(), -100.0);
    EXPECT_EQ (unit.getRightLevel(), -100.0);
}

TEST (LevelMeterDSP, DeclaresTwoNumberedBargraphsAndItsMetadata)
{
    // The counter is static, so it is reset first to make the numbering independent of earlier
    // tests.
    LevelMeterDSP::resetInstanceCounter();
    LevelMeterDSP first;
    // The clone is a new instance and takes the next number, 2, which shows in its box label and
    // theme IDs.
    std::unique_ptr<dsp> clone (first.clone());

    struct Expected { dsp* unit; const char* box; const char* left; const char* right; };
    for (const auto& e : { Expected { &first, "Level Meter 1", "meter1_left", "meter1_right" },
                           Expected { clone.get(), "Level Meter 2", "meter2_left", "meter2_right" } })
    {
        RecordingUI ui;
        e.unit->buildUserInterface (&ui);
        EXPECT_EQ (ui.protocolViolation(), "");
        EXPECT_EQ (ui.calls.front().label, e.box);

        const auto meters = ui.controls();
        ASSERT_EQ (meters.size(), 2u);
        // Labels carry an order prefix in brackets; each bargraph spans -60 to 0 and has its
        // themeID and unit declares in that order.
        const char* labels[] = { "[1]Left", "[2]Right" };
        const char* ids[] = { e.left, e.right };
        for (size_t i = 0; i < 2; ++i)
        {
            EXPECT_EQ (meters[i].op, "addVerticalBargraph");
            EXPECT_EQ (meters[i].label, labels[i]);
            EXPECT_EQ (meters[i].min, -60.0);
            EXPECT_EQ (meters[i].max, 0.0);
            const std::vector<std::pair<std::string, std::string>> declares { { "themeID", ids[i] }, { "unit", "dB" } };
            EXPECT_EQ (meters[i].declares, declares);
        }
    }

    // The zones are the levels the unit publishes.
    RecordingUI ui;
    first.buildUserInterface (&ui);
    first.init (44100);
    std::vector<double> left { 0.5 }, right { 0.0 };
    runInPlace (first, left, right);
    // After a block, the recorded zone pointers read the levels the getters publish.
    EXPECT_EQ (*ui.controls()[0].zone, first.getLeftLevel());
    EXPECT_EQ (*ui.controls()[1].zone, -100.0);

    RecordingMeta meta;
    first.metadata (&meta);
    const std::vector<std::pair<std::string, std::string>> expected {
        { "name", "LevelMeterDSP" }, { "author", "Tobrin Framework" },
        { "description", "Peak/RMS Level Meter" }, { "version", "1.0" } };
    // declared is compared as a vector, so this also checks the order of the declarations.
    EXPECT_EQ (meta.declared, expected);
    EXPECT_EQ (first.getNumInputs(), 2);
    EXPECT_EQ (first.getNumOutputs(), 2);
    EXPECT_EQ (first.getLatencySamples(), 0);
}

TEST (LevelMeterDSP, CounterResetNumbersTheNextMeterOne)
{
    LevelMeterDSP::resetInstanceCounter();
    LevelMeterDSP a, b;
    EXPECT_EQ (a.getInstanceNumber(), 1);
    EXPECT_EQ (b.getInstanceNumber(), 2);
    // After the reset the next meter is numbered 1 again, although a and b still exist.
    LevelMeterDSP::resetInstanceCounter();
    LevelMeterDSP c;
    EXPECT_EQ (c.getInstanceNumber(), 1);
}
