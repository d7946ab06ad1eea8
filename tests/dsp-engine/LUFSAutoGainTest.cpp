/*
 * Checks LUFSAutoGainAdvancedDSP and its LUFSAutoGainEngine: metadata and an empty UI box,
 * pass-through at single precision when the gain is unity, 50 ms linear ramps toward manualGainDb
 * plus autoGainDb, snap requests, the ±20 dB clamp on the automatic correction, the choice of
 * reference loudness, and measurement of the signal before its gain. The applied gain is read back
 * through gains, which feeds a constant 0.5 on both channels in place and divides each output
 * sample by 0.5. Tests write engine fields such as manualGainDb, snapGainRequested and
 * resetRequested directly, then run a block to see the effect.
 */
#include "dsp-engine/LUFSAutoGainAdvancedDSP.h"
#include "dsp-engine/LUFSMeasureDSP.h"
#include "dsp-engine/MetadataExtractor.h"
#include "LoudnessTestSignals.h"
#include "support/RecordingUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace LoudnessTest;

namespace
{
    /** Runs the unit on a constant input of 0.5 and returns the gain applied to each sample. */
    std::vector<float> gains (LUFSAutoGainAdvancedDSP& unit, int count)
    {
        // Both channels get the same constant, so their outputs must match, and any departure from
        // 0.5 is the applied gain.
        std::vector<double> left ((size_t) count, 0.5), right ((size_t) count, 0.5);
        double* channels[] { left.data(), right.data() };
        // Inputs and outputs are the same buffers, so the unit runs in place.
        unit.compute (count, channels, channels);
        std::vector<float> result;
        for (size_t i = 0; i < left.size(); ++i)
        {
            EXPECT_EQ (left[i], right[i]);
            // Cast to float because the gain is applied in single precision, which lets the tests
            // compare gains exactly.
            result.push_back ((float) (left[i] / 0.5));
        }
        return result;
    }

    // +6 dB as a linear factor: 10^(6/20) = 10^0.3, about 1.995.
    const float plus6dB = std::pow (10.0f, 0.3f);
}

TEST (LUFSAutoGain, DeclaresItselfAndNoControls)
{
    LUFSAutoGainAdvancedDSP unit;
    EXPECT_EQ (unit.getNumInputs(), 2);
    EXPECT_EQ (unit.getNumOutputs(), 2);
    EXPECT_EQ (unit.getLatencySamples(), 0);

    RecordingUI ui;
    unit.buildUserInterface (&ui);
    // Only an open box labelled with the unit's name and its closeBox are recorded, so the unit
    // exposes no controls.
    ASSERT_EQ (ui.calls.size(), 2u);
    EXPECT_EQ (ui.calls[0].label, "LUFS Auto Gain Advanced");
    EXPECT_EQ (ui.calls[1].op, "closeBox");

    MetadataExtractor meta;
    unit.metadata (&meta);
    const std::map<std::string, std::string> expected {
        { "name", "LUFSAutoGainAdvanced" }, { "author", "Tobrin Framework" },
        { "description", "Advanced LUFS Measurement with Auto Gain and Dropdown Control" }, { "version", "1.0" } };
    EXPECT_EQ (meta.values, expected);
}

TEST (LUFSAutoGain, UnityGainPassesTheInputAtFloatPrecision)
{
    LUFSAutoGainAdvancedDSP unit;
    unit.init (48000);
    std::vector<double> left { 0.1, -0.75, 1.0 / 3.0 }, right { 2.0, 1e-3, 0.0 };
    double* channels[] { left.data(), right.data() };
    unit.compute (3, channels, channels);
    // At unity the samples still pass through single precision: 0.1 and 1/3 come back rounded to
    // float, while -0.75 is exact in float and unchanged.
    EXPECT_EQ (left, (std::vector<double> { (float) 0.1, -0.75, (float) (1.0 / 3.0) }));
    EXPECT_EQ (right, (std::vector<double> { 2.0, (float) 1e-3, 0.0 }));
}

TEST (LUFSAutoGain, GainChangesRampLinearlyOver50ms)
{
    // Each ramp is 50 ms of samples: 44100 × 0.05 = 2205, 48000 × 0.05 = 2400 and 96000 × 0.05 =
    // 4800.
    const struct { int rate, rampLength; } cases[] { { 44100, 2205 }, { 48000, 2400 }, { 96000, 4800 } };
    for (const auto& c : cases)
    {
        LUFSAutoGainAdvancedDSP unit;
        unit.init (c.rate);
        ASSERT_EQ (unit.engine.getRampLength(), c.rampLength);
        // A short warm-up block at unity before the gain changes.
        gains (unit, 100);

        unit.engine.manualGainDb = 6.0f;
        const auto ramp = gains (unit, c.rampLength + 1000); // one host block, cut into chunks
        // The first sample of the block keeps the old gain of 1; the ramp steps come after it.
        EXPECT_EQ (ramp[0], 1.0f) << c.rate;
        for (int i = 1; i < c.rampLength; ++i)
            ASSERT_NEAR (ramp[(size_t) i] - ramp[(size_t) i - 1], (plus6dB - 1.0f) / (float) c.rampLength, 2e-6) << i;
        // The target is reached at index rampLength and then held, also through a later block.
        EXPECT_FLOAT_EQ (ramp[(size_t) c.rampLength], plus6dB) << c.rate;
        for (size_t i = (size_t) c.rampLength; i < ramp.size(); ++i)
            ASSERT_EQ (ramp[i], plus6dB) << i;
        EXPECT_EQ (gains (unit, 10).back(), plus6dB);
    }
}

TEST (LUFSAutoGain, ChangeDuringARampContinuesFromTheCurrentGain)
{
    LUFSAutoGainAdvancedDSP unit;
    unit.init (44100);
    unit.engine.manualGainDb = 6.0f;
    // 1000 samples at 44100 Hz are fewer than the 2205-sample ramp, so the gain is still mid-ramp
    // when the target changes.
    const auto first = gains (unit, 1000);
    unit.engine.manualGainDb = -6.0f;
    // 3000 samples outlast a full 2205-sample ramp, so the last value is the settled -6 dB target,
    // 10^-0.3, about 0.501.
    const auto second = gains (unit, 3000);
    // The new ramp starts from where the gain stood, not from 1.
    EXPECT_NEAR (second[0], first.back(), 2e-3) << "no step back to the gain before the ramp";
    EXPECT_FLOAT_EQ (second.back(), std::pow (10.0f, -0.3f));
}

TEST (LUFSAutoGain, TinyChangesAreIgnoredAndSnapRequestsApplyAtOnce)
{
    LUFSAutoGainAdvancedDSP unit;
    unit.init (44100);
    gains (unit, 10);

    // 0.0008 dB moves the linear gain by less than 0.0001: no ramp, and not remembered.
    unit.engine.manualGainDb = 0.0008f;
    EXPECT_EQ (gains (unit, 10), std::vector<float> (10, 1.0f));
    unit.engine.manualGainDb = 0.0f;
    EXPECT_EQ (gains (unit, 10), std::vector<float> (10, 1.0f));

    // A restored state: the new gain applies from the first sample, with no ramp.
    unit.engine.manualGainDb = 6.0f;
    unit.engine.snapGainRequested = true;
    EXPECT_EQ (gains (unit, 10), std::vector<float> (10, plus6dB));
    // The request is consumed: the flag is cleared once the gain has been applied.
    EXPECT_FALSE (unit.engine.snapGainRequested.load());

    // Snapping in the middle of a ramp ends it.
    unit.engine.manualGainDb = 0.0f;
    // 100 samples only begin the ramp from +6 dB back toward 0 dB.
    gains (unit, 100);
    unit.engine.snapGainRequested = true;
    // After the snap every sample is exactly 1, so the ramp that had begun does not continue.
    EXPECT_EQ (gains (unit, 3000), std::vector<float> (3000, 1.0f));
}

TEST (LUFSAutoGain, CorrectionIsClampedTo20dB)
{
    LUFSAutoGainEngine engine;
    // Pairs of requested and stored corrections: values beyond ±20 dB are clamped, values inside
    // the range are stored as given.
    const struct { float in, stored; } cases[] { { 25.0f, 20.0f }, { 20.0f, 20.0f }, { -30.0f, -20.0f }, { -7.5f, -7.5f }, { 0.0f, 0.0f } };
    for (const auto& c : cases)
    {
        engine.setAutoGainCorrection (c.in);
        EXPECT_EQ (engine.autoGainDb.load(), c.stored) << c.in;
    }

    // Manual and automatic gains add up, in dB.
    LUFSAutoGainAdvancedDSP unit;
    unit.init (44100);
    unit.engine.manualGainDb = 3.0f;
    // 40 dB is clamped to 20, so the total is 3 + 20 = 23 dB, a factor 10^(23/20), about 14.1; the
    // snap makes it apply on the first sample.
    unit.engine.setAutoGainCorrection (40.0f);
    unit.engine.snapGainRequested = true;
    EXPECT_FLOAT_EQ (gains (unit, 1)[0], std::pow (10.0f, 23.0f / 20.0f));
}

TEST (LUFSAutoGain, ReferenceLoudnessFollowsTheModeAndTheWiring)
{
    LUFSAutoGainAdvancedDSP unit;
    // With no measure unit linked, the reference is -23.
    EXPECT_EQ (unit.engine.getReferenceLoudness(), -23.0f) << "nothing wired";

    LUFSMeasureDSP measure;
    // The engine reads the measure unit's readings through this link, so values written to them
    // afterwards are seen without linking again.
    unit.linkReferencesTo (measure);
    measure.integratedLufs = -18.0f;
    measure.shortTermLufs = -16.0f;
    measure.momentaryLufs = -12.0f;

    // Mode 0 gives integrated, 1 short-term and 2 momentary; the other modes tried here, 3 and -1,
    // give short-term.
    const struct { int mode; float reference; } cases[] { { 0, -18.0f }, { 1, -16.0f }, { 2, -12.0f }, { 3, -16.0f }, { -1, -16.0f } };
    for (const auto& c : cases)
    {
        unit.engine.measurementMode = c.mode;
        EXPECT_EQ (unit.engine.getReferenceLoudness(), c.reference) << c.mode;
    }

    // Even with the short-term pointer cleared, mode 1 still gives -16.
    unit.engine.shortTermReference = nullptr;
    unit.engine.measurementMode = 1;
    EXPECT_EQ (unit.engine.getReferenceLoudness(), -16.0f) << "the fallback";
}

TEST (LUFSAutoGain, MeasuresTheSignalBeforeItsGain)
{
    const int rate = 48000;
    // Four seconds of noise, more than one 3 s short-term window.
    const auto s = noise (rate, 4.0, 0.2);
    std::vector<double> left (s.channels[0].begin(), s.channels[0].end()), right (s.channels[1].begin(), s.channels[1].end());

    LUFSAutoGainAdvancedDSP plain, boosted;
    for (auto* unit : { &plain, &boosted })
    {
        unit->init (rate);
        // Before any audio the integrated reading starts at -70.
        EXPECT_EQ (unit->engine.integratedLufs.load(), -70.0f);
    }
    boosted.engine.manualGainDb = 6.0f;

    for (auto* unit : { &plain, &boosted })
    {
        auto l = left, r = right;
        // The signal is fed in 4096-sample blocks, with a shorter last block.
        for (size_t offset = 0; offset < l.size(); offset += 4096)
        {
            double* channels[] { l.data() + offset, r.data() + offset };
            unit->compute ((int) std::min<size_t> (4096, l.size() - offset), channels, channels);
        }
    }
    // Identical readings with and without +6 dB show that the measurement sees the signal before
    // the gain.
    EXPECT_EQ (boosted.engine.shortTermLufs.load(), plain.engine.shortTermLufs.load());
    EXPECT_EQ (boosted.engine.momentaryLufs.load(), plain.engine.momentaryLufs.load());
    EXPECT_EQ (boosted.engine.integratedLufs.load(), plain.engine.integratedLufs.load());

    Reference reference (2, rate);
    reference.add (s, 0, s.length());
    // The short-term value agrees with the independent Reference within 0.01.
    EXPECT_NEAR (plain.engine.shortTermLufs.load(), reference.shortTerm(), 0.01);

    // A reset request (editor) or instanceClear restarts the output measurement.
    boosted.engine.resetRequested = true;
    gains (boosted, 100);
    // After the reset, 100 samples are not enough for a reading, so integrated shows -300.
    EXPECT_EQ (boosted.engine.integratedLufs.load(), -300.0f);
    EXPECT_FALSE (boosted.engine.resetRequested.load());
    plain.instanceClear();
    gains (plain, 100);
    EXPECT_EQ (plain.engine.shortTermLufs.load(), -300.0f);
}

TEST (LUFSAutoGain, InitKeepsTheGainAndNeverOvershootsARunningRamp)
{
    LUFSAutoGainAdvancedDSP unit;
    unit.init (96000);
    unit.engine.manualGainDb = 20.0f;
    // 200 samples at 96 kHz are early in the 4800-sample ramp toward 20 dB, a factor of 10.
    gains (unit, 200); // a 4800-sample ramp has begun

    unit.init (44100); // a new host rate: the ramp is now 2205 samples long
    const auto after = gains (unit, 5000);
    for (float g : after)
        ASSERT_TRUE (g >= 1.0f && g <= 10.0001f) << g;
    EXPECT_FLOAT_EQ (after.back(), 10.0f);

    unit.init (48000);
    EXPECT_FLOAT_EQ (gains (unit, 1)[0], 10.0f) << "init keeps the settled gain";

    // Before any init there is no ramp length: a change applies at once instead of being lost.
    LUFSAutoGainEngine engine;
    engine.manualGainDb = 6.0f;
    float left[] { 0.5f, 0.5f }, right[] { 0.5f, 0.5f };
    float* channels[] { left, right };
    // process works on float channels directly, here two samples per channel.
    engine.process (channels, channels, 2);
    // Both samples carry the full +6 dB at once, with no ramp.
    EXPECT_EQ (left[0], 0.5f * plus6dB);
    EXPECT_EQ (right[1], 0.5f * plus6dB);
}
