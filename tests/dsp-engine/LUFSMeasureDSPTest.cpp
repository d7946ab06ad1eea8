/*
 * Checks LUFSMeasureDSP, a stereo pass-through that publishes integrated, short-term and momentary
 * loudness in atomic fields. run copies a Signal into double buffers and feeds it in place in host
 * blocks of a chosen size, and unitAt gives a unit already initialised at a rate. The tests cover
 * the declared interface, pass-through at single precision with missing buffers, readings that do
 * not depend on host block size, the -70 start value shared by fresh units and clones, the -300
 * readings after a reset request, init or instanceClear, and a zero sample rate.
 */
#include "dsp-engine/LUFSMeasureDSP.h"
#include "dsp-engine/MetadataExtractor.h"
#include "LoudnessTestSignals.h"
#include "support/RecordingUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace LoudnessTest;

namespace
{
    // Double-precision copies of a Signal's two float channels; pointers is built from the two
    // vectors, which are declared before it and so are constructed first.
    struct DoubleBlock
    {
        std::vector<double> left, right;
        double* pointers[2];

        explicit DoubleBlock (const Signal& s) : left (s.channels[0].begin(), s.channels[0].end()),
                                                 right (s.channels[1].begin(), s.channels[1].end()),
                                                 pointers { left.data(), right.data() } {}
    };

    /** Runs the unit in place over the signal in host blocks of blockSize. */
    void run (LUFSMeasureDSP& unit, const Signal& s, size_t blockSize)
    {
        DoubleBlock block (s);
        // The last block takes what remains: 6 s at 48 kHz is 288000 samples, cut by 20000 into 14
        // full blocks and one of 8000.
        for (size_t offset = 0; offset < s.length(); offset += blockSize)
        {
            const int n = (int) std::min (blockSize, s.length() - offset);
            // Inputs and outputs share the buffers, so the unit runs in place.
            double* channels[] { block.left.data() + offset, block.right.data() + offset };
            unit.compute (n, channels, channels);
        }
    }

    std::unique_ptr<LUFSMeasureDSP> unitAt (int rate)
    {
        auto unit = std::make_unique<LUFSMeasureDSP>();
        unit->init (rate);
        return unit;
    }
}

TEST (LUFSMeasureDSP, DeclaresItselfAndNoControls)
{
    LUFSMeasureDSP unit;
    EXPECT_EQ (unit.getNumInputs(), 2);
    EXPECT_EQ (unit.getNumOutputs(), 2);
    EXPECT_EQ (unit.getLatencySamples(), 0);
    // Before init the unit reports 44100.
    EXPECT_EQ (unit.getSampleRate(), 44100);
    unit.init (96000);
    EXPECT_EQ (unit.getSampleRate(), 96000);

    RecordingUI ui;
    unit.buildUserInterface (&ui);
    ASSERT_EQ (ui.calls.size(), 2u);
    EXPECT_EQ (ui.calls[0].op, "openVerticalBox");
    EXPECT_EQ (ui.calls[0].label, "LUFS Measure");
    EXPECT_EQ (ui.calls[1].op, "closeBox");

    MetadataExtractor meta;
    unit.metadata (&meta);
    const std::map<std::string, std::string> expected {
        { "name", "LUFSMeasure" }, { "author", "Tobrin Framework" },
        { "description", "LUFS Loudness Measurement" }, { "version", "1.0" } };
    EXPECT_EQ (meta.values, expected);
}

TEST (LUFSMeasureDSP, PassesAudioThroughAtFloatPrecision)
{
    auto unit = unitAt (44100);
    std::vector<double> left { 0.1, -0.5, 1.0 / 3.0 }, right { 7.0, 0.0, -1e-30 }, out (3, 99.0);

    // The right input is null while the right output is a real buffer, to show how a missing input
    // is handled.
    double* inputs[] { left.data(), nullptr };
    double* outputs[] { out.data(), right.data() };
    unit->compute (3, inputs, outputs);
    // 0.1 rounded to float and widened back is 0.10000000149011612.
    EXPECT_EQ (out[0], 0.10000000149011612);
    EXPECT_EQ (out[1], -0.5);
    EXPECT_EQ (out[2], (double) (float) (1.0 / 3.0));
    EXPECT_EQ (right, std::vector<double> (3, 0.0)) << "a missing input is measured and passed on as silence";

    // No sample moves for an empty block, and a missing output is simply not written.
    unit->compute (0, inputs, outputs);
    // A negative count is handled like zero.
    unit->compute (-5, inputs, outputs);
    EXPECT_EQ (out[0], 0.10000000149011612);
    double* noOutputs[] { nullptr, nullptr };
    unit->compute (3, inputs, noOutputs);
}

TEST (LUFSMeasureDSP, ReadingsIgnoreTheHostBlockSize)
{
    // 20000-sample host blocks are cut into 8192, 8192 and 3616; the meter bins make the
    // readings independent of the cut. libebur128 is the independent check of the values.
    const int rate = 48000;
    const auto s = noise (rate, 6.0, 0.2);

    auto big = unitAt (rate);
    run (*big, s, 20000);
    auto small = unitAt (rate);
    // 64-sample blocks against 20000-sample ones; the exact equalities below show that the
    // readings do not depend on how the host cuts the audio.
    run (*small, s, 64);

    EXPECT_EQ (big->integratedLufs.load(), small->integratedLufs.load());
    EXPECT_EQ (big->shortTermLufs.load(), small->shortTermLufs.load());
    EXPECT_EQ (big->momentaryLufs.load(), small->momentaryLufs.load());

    Reference reference (2, rate);
    reference.add (s, 0, s.length());
    EXPECT_NEAR (big->shortTermLufs.load(), reference.shortTerm(), 0.01);
    EXPECT_NEAR (big->momentaryLufs.load(), reference.momentary(), 0.01);
    // Integrated loudness is only checked loosely, within 6 of -14.
    EXPECT_NEAR (big->integratedLufs.load(), -14.0, 6.0) << "a plausible, gated value";
}

TEST (LUFSMeasureDSP, ResetRequestsInitAndCloneRestartTheMeasurement)
{
    const int rate = 44100;
    // A 997 Hz sine at the amplitude that reads -20 LUFS.
    const auto tone = sine (rate, 4.0, 997.0, amplitudeForLufs (-20.0));

    auto unit = unitAt (rate);
    EXPECT_EQ (unit->integratedLufs.load(), -70.0f);
    EXPECT_EQ (unit->shortTermLufs.load(), -70.0f);
    EXPECT_EQ (unit->momentaryLufs.load(), -70.0f);
    run (*unit, tone, 512);
    EXPECT_NEAR (unit->momentaryLufs.load(), -20.0f, 0.01);
    // Integrated reads close to momentary, about -20.1, within 0.1.
    EXPECT_NEAR (unit->integratedLufs.load(), -20.1f, 0.1);

    // clone returns a raw pointer, owned here by the unique_ptr; the clone starts at -70 instead
    // of carrying over the readings.
    std::unique_ptr<dsp> copy (unit->clone());
    auto& cloned = dynamic_cast<LUFSMeasureDSP&> (*copy);
    EXPECT_EQ (cloned.integratedLufs.load(), -70.0f);

    // After a reset request the readings are -300 until a 50 ms bin completes.
    const auto bin = tone.length() / 80; // 2205 samples at 44.1 kHz
    unit->resetRequested = true;
    // bin - 1 samples in one block fall one sample short of completing a bin.
    run (*unit, sine (rate, (double) (bin - 1) / rate, 997.0, 0.1), bin - 1);
    EXPECT_FALSE (unit->resetRequested.load());
    EXPECT_EQ (unit->momentaryLufs.load(), -300.0f);
    EXPECT_EQ (unit->integratedLufs.load(), -300.0f);
    // One more sample completes the bin, so momentary becomes a real reading.
    run (*unit, sine (rate, 1.0 / rate, 997.0, 0.1), 1);
    EXPECT_GT (unit->momentaryLufs.load(), -40.0f);
    EXPECT_EQ (unit->integratedLufs.load(), -300.0f) << "no gating block yet";

    // init (as a change of oversampling does) and instanceClear restart it the same way.
    unit->init (rate);
    // 0.01 s at 44100 Hz is 441 samples, less than one bin, so integrated is still -300.
    run (*unit, sine (rate, 0.01, 997.0, 0.1), 441);
    EXPECT_EQ (unit->integratedLufs.load(), -300.0f);
    run (*unit, tone, 512);
    unit->instanceClear();
    run (*unit, sine (rate, 0.01, 997.0, 0.1), 441);
    EXPECT_EQ (unit->shortTermLufs.load(), -300.0f);
}

TEST (LUFSMeasureDSP, ZeroSampleRateMeasuresNothing)
{
    // Initialised at rate 0, the unit still reads -300 after half a second of tone.
    auto unit = unitAt (0);
    const auto tone = sine (48000, 0.5, 997.0, 0.5);
    run (*unit, tone, 512);
    EXPECT_EQ (unit->momentaryLufs.load(), -300.0f);
}
