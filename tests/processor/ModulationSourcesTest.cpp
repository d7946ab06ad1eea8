#include "processor/DSPParameterBridge.h"
#include "processor/HostTransportState.h"
#include "support/BareProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int block = 480; // 10 ms

    std::unique_ptr<juce::AudioParameterFloat> knob (const char* id, float min, float max, float value, float step = 0.0f)
    {
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, id, juce::NormalisableRange<float> (min, max, step), value);
    }

    /** An LFO with every parameter present, ticked like the bridge ticks it. */
    struct LFORig
    {
        std::unique_ptr<juce::AudioParameterFloat> wave = knob ("wave", 0, 5, 0, 1), sync = knob ("sync", 0, 1, 0, 1),
                                                   rateHz = knob ("rate", 0.001f, 100, 1), division = knob ("division", 0, 40, 0, 1),
                                                   depth = knob ("depth", 0, 1, 1), phase = knob ("phase", -1, 1, 0),
                                                   bias = knob ("bias", 0, 1, 0.5f), smooth = knob ("smooth", 0, 1, 0);
        LFO lfo;
        TransportSnapshot transport;

        LFORig()
        {
            lfo.wave = wave.get(), lfo.sync = sync.get(), lfo.rate = rateHz.get(), lfo.division = division.get();
            lfo.depth = depth.get(), lfo.phase = phase.get(), lfo.bias = bias.get(), lfo.smooth = smooth.get();
            lfo.prepare();
        }

        static void set (juce::AudioParameterFloat& p, float plain) { p = plain; }

        float tick (int samples = block, const ModulationSnapshot& snapshot = {})
        {
            lfo.tick (samples / rate, transport, snapshot);
            return lfo.output.load();
        }
    };

    /** The shapes as textbook functions of the phase in cycles, -1..1. */
    double closedForm (int shape, double x)
    {
        switch (shape)
        {
            case LFO::sine:     return std::sin (2.0 * M_PI * x);
            case LFO::triangle: return 1.0 - 4.0 * std::abs (x - 0.5);
            case LFO::sawUp:    return 2.0 * x - 1.0;
            case LFO::sawDown:  return 1.0 - 2.0 * x;
            default:            return x < 0.5 ? 1.0 : -1.0;
        }
    }
}

TEST (LFO, ShapesFollowTheirClosedFormOverThreePeriodsAtAFixedTempo)
{
    // 120 BPM, one beat per cycle: 2 Hz, so 10 ms blocks advance the phase by 0.02.
    for (int shape : { LFO::sine, LFO::triangle, LFO::sawUp, LFO::sawDown, LFO::square })
    {
        LFORig rig;
        LFORig::set (*rig.wave, (float) shape);
        LFORig::set (*rig.sync, 1);
        LFORig::set (*rig.division, 5);
        LFORig::set (*rig.depth, 0.8f);
        LFORig::set (*rig.bias, 0.4f);
        LFORig::set (*rig.phase, 0.013f); // keeps the sampled phases off the square's edges
        rig.transport = { 120.0, 0.0, false };

        for (int b = 1; b <= 150; ++b)
        {
            const double x = std::fmod (0.02 * b + 0.013, 1.0);
            const double expected = std::clamp (0.5 + 0.4 * closedForm (shape, x) - 0.1, 0.0, 1.0);
            const float out = rig.tick();
            if (std::abs (out - expected) > 2e-6)
            {
                ADD_FAILURE() << "shape " << shape << " block " << b << ": " << out << " != " << expected;
                break;
            }
        }
    }
}

TEST (LFO, PhaseAdvanceFollowsRateTempoClampAndSongPosition)
{
    // Saw up at depth 1 and bias 0.5 outputs its phase.
    struct Step { bool synced; int division; TransportSnapshot transport; double expectedPhase; };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::pair<const char*, std::vector<Step>>> cases {
        { "free 1 Hz", { { false, 0, {}, 0.01 }, { false, 0, {}, 0.02 } } },
        { "10 BPM counts as 20", { { true, 5, { 10.0, 0, false }, 20.0 / 60 * 0.01 } } },
        { "NaN BPM counts as 20", { { true, 5, { nan, 0, false }, 20.0 / 60 * 0.01 } } },
        { "2000 BPM counts as 999", { { true, 5, { 2000.0, 0, false }, 999.0 / 60 * 0.01 } } },
        { "playing follows the position, stopped runs on from it",
          { { true, 3, { 120.0, 3.0, true }, 0.75 }, { true, 3, { 120.0, 3.0, false }, 0.75 + 120.0 / 60 / 4 * 0.01 } } },
        { "out-of-table division is one beat", { { true, 40, { 120.0, 2.25, true }, 0.25 } } },
    };
    for (const auto& [name, steps] : cases)
    {
        LFORig rig;
        LFORig::set (*rig.wave, LFO::sawUp);
        for (const auto& step : steps)
        {
            LFORig::set (*rig.sync, step.synced ? 1.0f : 0.0f);
            LFORig::set (*rig.division, (float) step.division);
            rig.transport = step.transport;
            EXPECT_NEAR (rig.tick(), step.expectedPhase, 1e-6) << name;
        }
    }
}

TEST (LFO, RandomShapeDrawsXorshiftValuesOnEachNewCycle)
{
    // Marsaglia's xorshift32 (13, 17, 5) from state 1: 270369, 67634689, 2647435461.
    const double draws[] = { 270369.0 * std::pow (2.0, -31) - 1, 67634689.0 * std::pow (2.0, -31) - 1,
                             2647435461.0 * std::pow (2.0, -31) - 1 };
    LFORig rig;
    LFORig::set (*rig.wave, LFO::random);
    rig.lfo.randomState = 1;

    // Free 1 Hz in quarter-second blocks: a draw on the reset, then on every wrap (each 4th block).
    const int drawAfterBlock[] = { 0, 0, 0, 1, 1, 1, 1, 2, 2 };
    for (int b = 0; b < 9; ++b)
        EXPECT_NEAR (rig.tick ((int) (rate / 4)), 0.5 + 0.5 * draws[drawAfterBlock[b]], 1e-6) << "block " << b;

    // Synced while playing: a new value when the song enters a new cycle, not on the phase.
    LFO synced;
    auto wave = knob ("wave", 0, 5, LFO::random, 1), sync = knob ("sync", 0, 1, 1, 1), division = knob ("division", 0, 12, 5, 1);
    synced.wave = wave.get(), synced.sync = sync.get(), synced.division = division.get();
    synced.randomState = 1;
    const std::pair<double, int> positionToDraw[] = { { 0.1, 0 }, { 0.9, 0 }, { 1.0, 1 }, { 1.5, 1 }, { 0.5, 2 } };
    for (const auto& [ppq, draw] : positionToDraw)
    {
        synced.tick (0.01, { 120.0, ppq, true }, {});
        EXPECT_NEAR (synced.output.load(), 0.5 + 0.5 * draws[draw], 1e-6) << "position " << ppq;
    }
}

TEST (LFO, DisabledMissingAndModulatedParameters)
{
    LFORig rig;
    LFORig::set (*rig.wave, LFO::square);
    rig.lfo.enabled = false;
    EXPECT_EQ (rig.tick(), 0.5f);

    rig.lfo.enabled = true;
    rig.lfo.wave = nullptr; // skipped: keeps its output
    rig.lfo.output = 0.3f;
    EXPECT_EQ (rig.tick(), 0.3f);

    // Depth linked to macro 0 (unipolar: the macro replaces it), square at depth 0.5: 0.75 then 0.25.
    // 25 Hz and a phase offset of 0.1 put the two blocks at 0.35 and 0.6 of a cycle.
    rig.lfo.wave = rig.wave.get();
    ModulationSnapshot snapshot;
    snapshot.macroValues[0] = 0.5f;
    snapshot.macroCount = 1;
    const ModulationAssignment toMacro { 1, 0, 0.0f, 1.0f, false, 1.0f };
    rig.lfo.depthAssignment = &toMacro;
    rig.lfo.prepare();
    LFORig::set (*rig.rateHz, 25.0f);
    LFORig::set (*rig.phase, 0.1f);
    EXPECT_NEAR (rig.tick (block, snapshot), 0.75f, 1e-6);
    EXPECT_NEAR (rig.tick (block, snapshot), 0.25f, 1e-6);
}

TEST (LFO, SmoothingLowpassesButRestoresAmplitude)
{
    // A 2 Hz square through the smoothing, against the same square through a plain one-pole.
    LFORig rig;
    LFORig::set (*rig.wave, LFO::square);
    LFORig::set (*rig.rateHz, 2.0f);
    LFORig::set (*rig.smooth, 0.25f);
    const double dt = block / rate, alpha = 1.0 - std::exp (-dt / (0.5 * 0.4));

    double onePole = 1.0, last = rig.tick(), largestStep = 0;
    double lo = 1, hi = 0, onePoleLo = 1, onePoleHi = 0;
    for (int b = 1; b < 600; ++b)
    {
        const float out = rig.tick();
        const double raw = std::fmod (0.02 * b, 1.0) < 0.5 ? 1.0 : 0.0;
        onePole += (raw - onePole) * alpha;
        largestStep = std::max (largestStep, std::abs (out - last));
        last = out;
        ASSERT_TRUE (out >= 0.0f && out <= 1.0f);
        if (b >= 500) // the last two periods, settled
        {
            lo = std::min (lo, (double) out), hi = std::max (hi, (double) out);
            onePoleLo = std::min (onePoleLo, onePole), onePoleHi = std::max (onePoleHi, onePole);
        }
    }
    EXPECT_LT (largestStep, 0.5);                               // no jumps left
    EXPECT_GT (hi - lo, 1.2 * (onePoleHi - onePoleLo));         // amplitude given back
}

TEST (LFO, BridgeTicksFollowTheProcessWideHostTransport)
{
    BareProcessor processor;
    DSPParameterBridge bridge (processor);
    LFORig rig; // parameters only; the bridge owns the LFO it ticks
    auto lfo = std::make_unique<LFO>();
    lfo->wave = rig.wave.get(), lfo->sync = rig.sync.get(), lfo->division = rig.division.get();
    LFORig::set (*rig.wave, LFO::sawUp);
    LFORig::set (*rig.sync, 1);
    LFORig::set (*rig.division, 3); // 4 beats
    bridge.lfos.push_back (std::move (lfo));
    bridge.prepareModulationSources (rate);

    // Another instance's block routine published a playing transport at beat 3.
    HostTransportState::tempo = 90.0, HostTransportState::ppqPosition = 3.0, HostTransportState::isPlaying = true;
    bridge.processLFOs (block);
    EXPECT_NEAR (bridge.getLFOValue (0), 0.75, 1e-6);
    HostTransportState::isPlaying = false;
    bridge.processLFOs (block);
    EXPECT_NEAR (bridge.getLFOValue (0), 0.75 + 90.0 / 60 / 4 * 0.01, 1e-6);
    HostTransportState::tempo = 120.0, HostTransportState::ppqPosition = 0.0;
}

// -------------------------------------------------------------------------------------------------
// Envelope followers, driven through the bridge like the block routine drives them

namespace
{
    struct FollowerRig
    {
        BareProcessor processor;
        DSPParameterBridge bridge { processor };
        std::unique_ptr<juce::AudioParameterFloat> attack = knob ("attack", 0, 1000, 10), hold = knob ("hold", 0, 1000, 0),
                                                   release = knob ("release", 0, 1000, 50), delay = knob ("delay", 0, 1000, 0),
                                                   gain = knob ("gain", -24, 24, 0), smooth = knob ("smooth", 0, 1, 0);
        EnvelopeFollower* follower = nullptr;

        FollowerRig()
        {
            auto f = std::make_unique<EnvelopeFollower>();
            f->attack = attack.get(), f->hold = hold.get(), f->release = release.get();
            f->delay = delay.get(), f->gain = gain.get(), f->smooth = smooth.get();
            follower = f.get();
            bridge.envelopeFollowers.push_back (std::move (f));
            bridge.prepareModulationSources (rate);
        }

        /** One block of a constant level (right channel louder by the given factor). */
        template <typename Sample = float>
        float run (double level, int samples = block, double rightFactor = 1.0)
        {
            juce::AudioBuffer<Sample> buffer (2, samples);
            for (int i = 0; i < samples; ++i)
            {
                buffer.setSample (0, i, (Sample) (0.5 * level));
                buffer.setSample (1, i, (Sample) (-rightFactor * level));
            }
            bridge.processEnvelopeFollowers (buffer);
            return follower->output.load();
        }
    };
}

TEST (EnvelopeFollower, AttackHoldAndReleaseFollowTheirTimeConstants)
{
    FollowerRig rig;
    // The louder channel (here the right, -1.0) is followed: after one attack time, 1 - 1/e.
    EXPECT_NEAR (rig.run (1.0), 1.0 - std::exp (-1.0), 1e-6);
    for (int b = 0; b < 30; ++b)
        rig.run (1.0);
    const double top = rig.follower->output.load();
    EXPECT_NEAR (top, 1.0, 1e-9);

    // Release of 50 ms: after 50 ms of silence, 1/e of where it was.
    for (int b = 0; b < 4; ++b)
        rig.run (0.0);
    EXPECT_NEAR (rig.run (0.0), top * std::exp (-1.0), 1e-6);

    // Hold of 20 ms delays the release by two 10 ms blocks.
    FollowerRig held;
    *held.hold = 20.0f;
    for (int b = 0; b < 30; ++b) // the envelope still climbs, so the hold is re-armed every sample
        held.run (1.0);
    const double heldTop = held.follower->output.load();
    EXPECT_EQ (held.run (0.0), (float) heldTop);
    EXPECT_EQ (held.run (0.0), (float) heldTop);
    EXPECT_NEAR (held.run (0.0), heldTop * std::exp (-10.0 / 50.0), 1e-6);
}

TEST (EnvelopeFollower, GainClampAndBothSampleTypes)
{
    FollowerRig doubled, singleFloat, doublePrecision;
    *doubled.gain = 20.0f * std::log10 (2.0f); // +6 dB: 0.25 reads as 0.5
    float out = 0;
    for (int b = 0; b < 40; ++b)
        out = doubled.run (0.25);
    EXPECT_NEAR (out, 0.5, 1e-5);
    for (int b = 0; b < 40; ++b)
        out = doubled.run (2.0);
    EXPECT_EQ (out, 1.0f); // 4.0 is clamped to the unit interval

    for (int b = 0; b < 5; ++b)
        EXPECT_NEAR (singleFloat.run<float> (0.3 * b), doublePrecision.run<double> (0.3 * b), 1e-6);
}

TEST (EnvelopeFollower, DelayIsQuantisedToWholeBlocks)
{
    // Each block's own value, with no delay, is the reference the delayed followers must repeat.
    FollowerRig reference, shortDelay, longDelay;
    *shortDelay.delay = 4.0f;   // under half a 10 ms block: no delay
    *longDelay.delay = 100.0f;  // ten blocks
    std::vector<float> undelayed;
    for (int b = 0; b < 30; ++b)
    {
        const double level = 0.02 * b;
        undelayed.push_back (reference.run (level));
        EXPECT_EQ (shortDelay.run (level), undelayed.back()) << b;
        EXPECT_EQ (longDelay.run (level), b >= 10 ? undelayed[(size_t) b - 10] : 0.0f) << b;
    }
}
