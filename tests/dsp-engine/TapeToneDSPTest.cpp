/*
 * Tests the stereo TapeToneDSP unit only through its host-facing calls: control declarations
 * captured by RecordingUI, metadata captured by a recording Meta, the init and clear lifecycle,
 * and compute on blocks of samples. Parameters are changed by writing through the zone pointers
 * the unit hands to buildUserInterface, so tests first collect them with zonesOf and then set
 * values between compute calls. The helpers below feed whole signals through in fixed blocks, out
 * of place. Results are checked against the declared defaults, against each other under different
 * buffer layouts, and against reference::Channel run separately on each side.
 */
#include "dsp-engine/MetadataExtractor.h"
#include "dsp-engine/TapeToneDSP.h"
#include "support/RecordingUI.h"
#include "TapeToneReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
    // Pointers into the unit's own control storage, in declaration order. Writing through them is
    // how every test sets a parameter, and the lifecycle test checks that the first and last of
    // them keep their addresses across instanceInit.
    struct Zones
    {
        double *sensitivity, *saturation, *compression, *intensity, *calibration, *character, *gr;
    };

    // Uses a fresh RecordingUI on each call and depends on the declaration order checked in the
    // first test: six sliders, then the GR bargraph.
    Zones zonesOf (TapeToneDSP& unit)
    {
        RecordingUI ui;
        unit.buildUserInterface (&ui);
        const auto c = ui.controls();
        // at throws if fewer than seven controls were recorded, so a missing control fails loudly
        // rather than yielding a stray pointer.
        return { c.at (0).zone, c.at (1).zone, c.at (2).zone, c.at (3).zone, c.at (4).zone, c.at (5).zone, c.at (6).zone };
    }

    /** Runs a stereo signal through the unit in blocks, out of place. */
    void run (TapeToneDSP& unit, std::vector<double>& left, std::vector<double>& right, int block = 64)
    {
        // Separate output vectors keep compute from overwriting input that later blocks still
        // read. They are copied back afterwards, so the caller's vectors end up holding the
        // processed signal.
        std::vector<double> outL (left.size()), outR (right.size());
        for (size_t start = 0; start < left.size(); start += (size_t) block)
        {
            // The final block may be shorter: 6000 samples in blocks of 64 give 93 full blocks and
            // a last count of 48. The right vector is indexed by left's length, so it must be at
            // least as long.
            const int count = (int) std::min ((size_t) block, left.size() - start);
            double* in[] = { left.data() + start, right.data() + start };
            double* out[] = { outL.data() + start, outR.data() + start };
            unit.compute (count, in, out);
        }
        left = outL;
        right = outR;
    }

    // Sample n of the result is f(n), with n counted from 0.
    std::vector<double> signal (int length, const std::function<double (int)>& f)
    {
        std::vector<double> s ((size_t) length);
        for (int n = 0; n < length; ++n)
            s[(size_t) n] = f (n);
        return s;
    }

    // Keeps every declare call as a key and value pair in call order, so the whole list can be
    // compared at once, order included.
    struct Recorder : Meta
    {
        std::vector<std::pair<std::string, std::string>> entries;
        void declare (const char* k, const char* v) override { entries.emplace_back (k, v); }
    };
}

TEST (TapeToneDSP, DeclaresSixControlsAndTheGainReductionMeter)
{
    TapeToneDSP unit;
    RecordingUI ui;
    unit.buildUserInterface (&ui);
    // The recorder's call-sequence check must come back empty before the individual controls are
    // inspected.
    ASSERT_EQ (ui.protocolViolation(), "");
    EXPECT_EQ (ui.calls.front().label, "TapeTone");

    using Declares = std::vector<std::pair<std::string, std::string>>;
    struct Expected { const char* label; Declares declares; double init, min, max, step; };
    const Expected expected[] = {
        { "Sensitivity", { { "0", "" }, { "style", "knob" }, { "unit", "%" }, { "themeID", "tapetone_sensitivity" } }, 1.0, 0, 4, 0.01 },
        { "Saturation", { { "1", "" }, { "style", "knob" }, { "unit", "%" }, { "themeID", "tapetone_saturation" } }, 30, 0, 100, 1 },
        { "Compression", { { "2", "" }, { "style", "knob" }, { "unit", "%" }, { "themeID", "tapetone_compression" } }, 30, 0, 100, 1 },
        { "Intensity", { { "3", "" }, { "style", "knob" }, { "unit", "%" }, { "themeID", "tapetone_intensity" } }, 0.5, 0, 1, 0.01 },
        { "Calibration", { { "4", "" }, { "style", "knob" }, { "unit", "dB" }, { "themeID", "tapetone_calibration" } }, 0, -24, 24, 0.1 },
        { "Character",
          { { "5", "" }, { "style", "menu{'Half Inch':0;'Quarter Inch':1;'Consumer':2;'Micro':3}" }, { "themeID", "tapetone_character" } },
          0, 0, 3, 1 },
    };
    const auto controls = ui.controls();
    // Six sliders plus one bargraph make seven. The loop covers only the sliders, because the
    // meter is checked separately and has no step.
    ASSERT_EQ (controls.size(), 7u);
    for (size_t i = 0; i < 6; ++i)
    {
        const auto& c = controls[i];
        EXPECT_EQ (c.op, "addHorizontalSlider") << i;
        EXPECT_EQ (c.label, expected[i].label);
        EXPECT_EQ (c.declares, expected[i].declares) << c.label;
        EXPECT_EQ (c.init, expected[i].init) << c.label;
        EXPECT_EQ (c.min, expected[i].min) << c.label;
        EXPECT_EQ (c.max, expected[i].max) << c.label;
        EXPECT_EQ (c.step, expected[i].step) << c.label;
        // The zone must already hold the default before any host writes to it.
        EXPECT_EQ (*c.zone, c.init) << c.label; // constructed at the declared default
    }
    const auto& gr = controls[6];
    EXPECT_EQ (gr.op, "addHorizontalBargraph");
    EXPECT_EQ (gr.label, "GR");
    EXPECT_EQ (gr.declares, (Declares { { "themeID", "tapetone_gr" } }));
    EXPECT_EQ (gr.min, -24);
    EXPECT_EQ (gr.max, 0);
    // The meter starts at 0 dB, meaning no reduction.
    EXPECT_EQ (*gr.zone, 0.0);

    // Seven distinct zones.
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_NE (controls[i].zone, controls[j].zone);
}

TEST (TapeToneDSP, DeclaresItsMetadataInOrder)
{
    TapeToneDSP unit;
    Recorder meta;
    unit.metadata (&meta);
    EXPECT_EQ (meta.entries, (std::vector<std::pair<std::string, std::string>> {
                                 { "name", "TapeTone" },
                                 { "description", "Dynamic tape emulation with level-dependent saturation and frequency response" },
                                 { "author", "Tobrin Framework" } }));
}

TEST (TapeToneDSP, LifecycleResetsControlsAndKeepsZones)
{
    TapeToneDSP unit;
    const Zones z = zonesOf (unit);
    // Before init the unit already reports 44100 Hz.
    EXPECT_EQ (unit.getSampleRate(), 44100);
    EXPECT_EQ (unit.getLatencySamples(), 0);

    unit.init (705600);
    EXPECT_EQ (unit.getSampleRate(), 705600);
    *z.sensitivity = 3;
    *z.saturation = 90;
    *z.compression = 80;
    *z.intensity = 0.1;
    *z.calibration = -12;
    *z.character = 3;
    auto l = signal (4096, [] (int n) { return std::sin (n * 0.01); }), r = l;
    run (unit, l, r);
    // The heavy settings push the compressor into reduction, so the meter falls below 0.
    EXPECT_LT (*z.gr, 0.0);

    // Same addresses afterwards, holding the declared defaults.
    unit.instanceInit (96000);
    EXPECT_EQ (unit.getSampleRate(), 96000);
    // instanceInit must keep the zone addresses, because a host holding the old pointers has to
    // keep controlling the same unit.
    const Zones after = zonesOf (unit);
    EXPECT_EQ (after.sensitivity, z.sensitivity);
    EXPECT_EQ (after.gr, z.gr);
    RecordingUI ui;
    unit.buildUserInterface (&ui);
    // Every control, the GR meter included, is back at its declared default.
    for (const auto& c : ui.controls())
        EXPECT_EQ (*c.zone, c.init) << c.label;

    // The clone reports 44100 rather than the 96000 this unit was set to, so it starts from the
    // constructed state.
    std::unique_ptr<dsp> clone (unit.clone());
    EXPECT_EQ (clone->getSampleRate(), 44100);
}

TEST (TapeToneDSP, CharacterSelectsTheNearestFormat)
{
    // The index is rounded to the nearest format, halves going up (0.5 gives 1, 2.5 gives 3), then
    // clamped to 0..3. Huge values, negatives such as -0.6, and NaN all land at an end.
    const std::pair<double, int32_t> cases[] = {
        { 0, 0 }, { 0.49, 0 }, { 0.5, 1 }, { 1.5, 2 }, { 2.4, 2 }, { 2.5, 3 }, { 3.7, 3 }, { 99, 3 }, { 1e300, 3 },
        { -0.4, 0 }, { -0.6, 0 }, { -7, 0 }, { -1e300, 0 }, { std::numeric_limits<double>::quiet_NaN(), 0 },
    };
    for (const auto& [character, format] : cases)
        EXPECT_EQ (TapeToneDSP::formatIndexFor (character), format) << character;

    // And the unit uses it: 2.4 sounds like "Consumer", not like "Micro".
    auto render = [] (double character)
    {
        TapeToneDSP unit;
        unit.init (48000);
        *zonesOf (unit).character = character;
        auto l = signal (2048, [] (int n) { return 0.7 * std::sin (n * 0.03); }), r = l;
        run (unit, l, r);
        return l;
    };
    // Exact equality: a character of 2.4 must produce bit-identical output to 2.0.
    EXPECT_EQ (render (2.4), render (2.0));
    EXPECT_NE (render (2.4), render (3.0));
}

TEST (TapeToneDSP, GainReductionMeter)
{
    TapeToneDSP unit;
    unit.init (48000);
    const Zones z = zonesOf (unit);
    *z.character = 3;
    *z.calibration = -24; // drives the stages 24 dB harder
    *z.compression = 100;
    // A full-scale square wave switching every 50 samples, a 100-sample period, which is 480 Hz at
    // 48 kHz.
    auto loud = [] { return signal (48000, [] (int n) { return (n / 50) % 2 ? 1.0 : -1.0; }); };
    auto l = loud(), r = loud();
    run (unit, l, r);
    // The meter stops at its declared -24 dB minimum.
    EXPECT_EQ (*z.gr, -24.0); // the floor, though the curve reduces by more

    // A count of 0 processes nothing but applies the controls and rereads the curve.
    *z.compression = 30;
    *z.character = 0; // the gentlest curve: -2.7 dB threshold, ratio 2
    double* none[] = { nullptr, nullptr };
    // Null buffers with a count of 0, so compute must not touch the buffers when there are no
    // samples.
    unit.compute (0, none, none);
    const double atThirtyPercent = *z.gr;
    EXPECT_GT (atThirtyPercent, -24.0);
    EXPECT_LT (atThirtyPercent, -3.0);

    // Silence: the envelopes fall below the knee and GR returns to exactly 0.
    auto quietL = signal (3 * 48000, [] (int) { return 0.0; }), quietR = quietL;
    // Three seconds of silence, long enough for both envelopes to decay below the knee.
    run (unit, quietL, quietR);
    EXPECT_EQ (*z.gr, 0.0);

    l = loud();
    r = loud();
    run (unit, l, r);
    EXPECT_LT (*z.gr, -3.0);
    // instanceClear alone must return the meter to 0.
    unit.instanceClear();
    EXPECT_EQ (*z.gr, 0.0);
}

TEST (TapeToneDSP, GainReductionComesFromTheLouderChannel)
{
    TapeToneDSP unit;
    unit.init (48000);
    const Zones z = zonesOf (unit);
    *z.compression = 100;
    auto l = signal (24000, [] (int n) { return 0.9 * std::sin (n * 0.05); });
    auto r = signal (24000, [] (int n) { return 0.05 * std::sin (n * 0.05); });
    // Copies taken before processing, so the same material can be replayed with its sides swapped.
    auto lr = l, rl = r;
    run (unit, l, r);
    const double leftLoud = *z.gr;
    EXPECT_LT (leftLoud, -1.0);
    unit.instanceClear();
    // The loud signal now goes in on the right.
    run (unit, rl, lr);
    // The meter matches to 1e-12 whichever side is loud, so the reading follows the louder channel
    // and not a fixed one.
    EXPECT_NEAR (*z.gr, leftLoud, 1e-12);
}

TEST (TapeToneDSP, CompressionBelowATenthOfAPercentBypassesTheCompressor)
{
    auto render = [] (double compression, double* gr)
    {
        TapeToneDSP unit;
        unit.init (48000);
        const Zones z = zonesOf (unit);
        *z.compression = compression;
        auto l = signal (9600, [] (int n) { return 0.9 * std::sin (n * 0.02); }), r = l;
        run (unit, l, r);
        *gr = *z.gr;
        return l;
    };
    double grOff = 1, grTiny = 1, grOn = 1;
    // The control is in percent: 0.09 lies below the tenth-of-a-percent cut and 0.2 above it.
    const auto off = render (0.0, &grOff), tiny = render (0.09, &grTiny), on = render (0.2, &grOn);
    EXPECT_EQ (off, tiny); // no gain change, no make-up, whatever the threshold
    EXPECT_NE (off, on);
    // With the compressor bypassed, its envelope stays at the cleared value, so GR reads exactly
    // 0.
    EXPECT_EQ (grOff, 0.0); // the held envelope is still the cleared one
    EXPECT_EQ (grTiny, 0.0);
}

TEST (TapeToneDSP, InPlaceProcessingEqualsOutOfPlace)
{
    auto left = signal (6000, [] (int n) { return 0.8 * std::sin (n * 0.013) + 0.3 * std::sin (n * 0.21); });
    auto right = signal (6000, [] (int n) { return 0.5 * std::sin (n * 0.007); });

    // Each call builds a new unit, so no filter or envelope state carries over between the cases
    // compared.
    auto fresh = []
    {
        auto unit = std::make_unique<TapeToneDSP>();
        unit->init (88200);
        *zonesOf (*unit).saturation = 80;
        return unit;
    };

    // Separate buffers.
    auto unitA = fresh();
    auto outL = left, outR = right;
    run (*unitA, outL, outR);

    // Each channel in place.
    auto unitB = fresh();
    auto inplaceL = left, inplaceR = right;
    double* io[] = { inplaceL.data(), inplaceR.data() };
    // One compute call over the whole signal, with the same arrays as input and output.
    unitB->compute ((int) left.size(), io, io);
    EXPECT_EQ (inplaceL, outL);
    EXPECT_EQ (inplaceR, outR);

    // One buffer for both channels (a mono block): both engines see the same input.
    auto unitC = fresh(), unitD = fresh();
    auto mono = left;
    double* same[] = { mono.data(), mono.data() };
    // Both channels read and write a single buffer, so the second channel sees whatever the first
    // has already written.
    unitC->compute ((int) mono.size(), same, same);
    auto monoL = left, monoR = left;
    // The whole length as one block gives unitD the same block boundaries as unitC's single call.
    run (*unitD, monoL, monoR, (int) left.size());
    // Since both channels produce identical output, the shared buffer must equal either channel's
    // separate result.
    EXPECT_EQ (mono, monoL);
    EXPECT_EQ (monoL, monoR);
}

TEST (TapeToneDSP, OutputStaysFiniteForHostileInput)
{
    // Below the smallest normal double (about 2.2e-308), so the unit's state can become subnormal.
    const double tiny = 1e-310; // subnormal
    const std::pair<const char*, std::function<double (int)>> inputs[] = {
        { "silence", [] (int) { return 0.0; } },
        { "full-scale square", [] (int n) { return (n / 37) % 2 ? 1.0 : -1.0; } },
        { "DC", [] (int) { return 1.0; } },
        { "subnormal", [tiny] (int n) { return n % 2 ? tiny : -tiny; } },
        { "alternating full scale", [] (int n) { return n % 2 ? 1.0 : -1.0; } },
    };
    for (int rate : { 44100, 705600 })
        for (int format = 0; format < numTapeFormats; ++format)
            for (bool extreme : { false, true })
                for (const auto& [name, f] : inputs)
                {
                    TapeToneDSP unit;
                    unit.init (rate);
                    const Zones z = zonesOf (unit);
                    *z.character = format;
                    if (extreme)
                    {
                        *z.sensitivity = 4;
                        *z.saturation = 100;
                        *z.compression = 100;
                        *z.intensity = 1;
                        *z.calibration = -24;
                    }
                    // A tenth of a second at each rate, processed in blocks of 512.
                    auto l = signal (rate / 10, f), r = signal (rate / 10, f);
                    run (unit, l, r, 512);
                    // Besides being finite, every sample must stay below 100 in magnitude.
                    for (size_t i = 0; i < l.size(); ++i)
                        ASSERT_TRUE (std::isfinite (l[i]) && std::isfinite (r[i]) && std::abs (l[i]) < 100)
                            << name << " rate " << rate << " format " << format << " extreme " << extreme << " at " << i;
                    EXPECT_TRUE (std::isfinite (*z.gr));
                }
}

TEST (TapeToneDSP, MatchesThePlainReferenceImplementation)
{
    // Program-like material with control changes between blocks, including a format change
    // mid-signal and a calibration glide, against a transcription that designs every
    // section with std::tan and std::pow for every sample.
    for (int rate : { 44100, 705600 })
        for (int format = 0; format < numTapeFormats; ++format)
        {
            TapeToneDSP unit;
            unit.init (rate);
            const Zones z = zonesOf (unit);
            reference::Channel refL, refR;
            refL.prepare (rate);
            refR.prepare (rate);

            const int length = rate / 4, block = 256;
            double maxError = 0;
            // A linear congruential generator that wraps in uint32_t gives the same noise on every
            // run.
            uint32_t noise = 12345;
            for (int start = 0; start < length; start += block)
            {
                const double t = (double) start / length;
                // The controls ramp with t: sensitivity from 0.5 to 3.5, saturation up and
                // compression down. Calibration steps from 6 to -18 dB halfway through, and at 60%
                // the character moves to the next format, with format 3 wrapping to 0.
                const double controls[] = { 0.5 + 3 * t, 100 * t, 100 * (1 - t), t, t < 0.5 ? 6.0 : -18.0,
                                             t < 0.6 ? (double) format : (double) ((format + 1) % 4) };
                for (auto* ref : { &refL, &refR })
                {
                    ref->sensitivity = controls[0];
                    ref->saturation = controls[1];
                    ref->compression = controls[2];
                    ref->intensity = controls[3];
                    ref->calibration = controls[4];
                    ref->character = controls[5];
                }
                *z.sensitivity = controls[0];
                *z.saturation = controls[1];
                *z.compression = controls[2];
                *z.intensity = controls[3];
                *z.calibration = controls[4];
                *z.character = controls[5];

                // block is a constant initialised from a literal, so these arrays have a fixed
                // size.
                double inL[block], inR[block], outL[block], outR[block];
                for (int i = 0; i < block; ++i)
                {
                    // A 3 Hz swell crossfades the 220 Hz left tone against the 3100 Hz right tone,
                    // keeping the two detectors at different levels.
                    const double n = start + i, swell = 0.5 + 0.5 * std::sin (2 * M_PI * 3 * n / rate);
                    noise = noise * 1664525u + 1013904223u;
                    // Dividing by 2^32 maps the noise to [0, 1). The 0.5 offset centres it, and
                    // the scale leaves it within ±0.025.
                    inL[i] = swell * 1.2 * std::sin (2 * M_PI * 220 * n / rate) + 0.05 * ((double) noise / 4294967296.0 - 0.5);
                    inR[i] = (1 - swell) * 0.9 * std::sin (2 * M_PI * 3100 * n / rate);
                }
                double* in[] = { inL, inR };
                double* out[] = { outL, outR };
                unit.compute (block, in, out);
                // The reference runs one sample at a time, after the block, on the same inputs.
                for (int i = 0; i < block; ++i)
                    maxError = std::max ({ maxError, std::abs (outL[i] - refL.process (inL[i])), std::abs (outR[i] - refR.process (inR[i])) });
            }
            EXPECT_LT (maxError, 1e-9) << "rate " << rate << " format " << format;
        }
}
