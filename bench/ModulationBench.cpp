// Per-block cost of the parameter bridge's audio-thread work: writing bound parameters into
// their zones, ticking LFOs (with smoothing) and following envelopes.

#include "processor/DSPParameterBridge.h"
#include "support/BareProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr int blockSize = 512;

    /** Declares a number of sliders, each on its own zone. */
    class SlidersUnit : public dsp
    {
    public:
        // The vector is sized once here and never resized, so the zone pointers handed to the UI
        // in buildUserInterface stay valid for the unit's lifetime.
        explicit SlidersUnit (int count) : zones ((size_t) count, 0.0) {}
        std::vector<double> zones;

        int getNumInputs() override { return 2; }
        int getNumOutputs() override { return 2; }
        // Each slider is "Knob i" on its own zone, with initial value 0.5, range 0 to 1 and step
        // 0.
        void buildUserInterface (UI* ui) override
        {
            for (size_t i = 0; i < zones.size(); ++i)
                ui->addHorizontalSlider (("Knob " + std::to_string (i)).c_str(), &zones[i], 0.5, 0.0, 1.0, 0.0);
        }
        // The remaining overrides do nothing, so only the parameter-to-zone plumbing is measured,
        // not any audio processing.
        int getSampleRate() override { return 48000; }
        void init (int) override {}
        void instanceInit (int) override {}
        void instanceConstants (int) override {}
        void instanceResetUserInterface() override {}
        void instanceClear() override {}
        dsp* clone() override { return nullptr; }
        void metadata (Meta*) override {}
        void compute (int, double**, double**) override {}
    };

    // The parameter's ID, at version 1, and its display name are both the given id.
    std::unique_ptr<juce::AudioParameterFloat> knob (const std::string& id, float min, float max, float value)
    {
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, id, min, max, value);
    }
}

// A single unit with range(0) sliders is registered, so each iteration pushes range(0) parameters;
// items count parameters pushed.
static void PushParametersToZones (benchmark::State& state)
{
    BareProcessor processor;
    DSPParameterBridge bridge (processor);
    std::map<std::string, std::unique_ptr<dsp>> units;
    units["Sliders"] = std::make_unique<SlidersUnit> ((int) state.range (0));
    bridge.createParametersForUnits (units);
    for (auto _ : state)
        bridge.pushParametersToZones();
    state.SetItemsProcessed (state.iterations() * state.range (0));
}
BENCHMARK (PushParametersToZones)->Arg (16)->Arg (256);

static void TickSmoothedLFOs (benchmark::State& state)
{
    BareProcessor processor;
    DSPParameterBridge bridge (processor);
    std::vector<std::unique_ptr<juce::AudioParameterFloat>> owned;
    for (int i = 0; i < state.range (0); ++i)
    {
        auto lfo = std::make_unique<LFO>();
        const auto n = std::to_string (i);
        // The comma operator first stores the parameter in owned, which keeps it alive for the
        // whole benchmark, and then points the LFO field at it. The wave values cycle through 0 to
        // 5 with i.
        owned.push_back (knob ("wave" + n, 0, 5, (float) (i % 6))), lfo->wave = owned.back().get();
        owned.push_back (knob ("rate" + n, 0, 100, 1.5f)), lfo->rate = owned.back().get();
        owned.push_back (knob ("smooth" + n, 0, 1, 0.4f)), lfo->smooth = owned.back().get();
        bridge.lfos.push_back (std::move (lfo));
    }
    // Called after every LFO has been added and before any is ticked.
    bridge.prepareModulationSources (48000.0);
    for (auto _ : state)
        bridge.processLFOs (blockSize);
    // Items count LFOs ticked per 512-sample block.
    state.SetItemsProcessed (state.iterations() * state.range (0));
}
BENCHMARK (TickSmoothedLFOs)->Arg (1)->Arg (64);

static void FollowEnvelopes (benchmark::State& state)
{
    BareProcessor processor;
    DSPParameterBridge bridge (processor);
    std::vector<std::unique_ptr<juce::AudioParameterFloat>> owned;
    for (int i = 0; i < state.range (0); ++i)
    {
        auto follower = std::make_unique<EnvelopeFollower>();
        const auto n = std::to_string (i);
        owned.push_back (knob ("attack" + n, 0, 100, 5)), follower->attack = owned.back().get();
        owned.push_back (knob ("release" + n, 0, 1000, 120)), follower->release = owned.back().get();
        owned.push_back (knob ("smooth" + n, 0, 1, 0.3f)), follower->smooth = owned.back().get();
        bridge.envelopeFollowers.push_back (std::move (follower));
    }
    bridge.prepareModulationSources (48000.0);
    // Both channels carry a slow 0.5-amplitude sine of 0.01 radians per sample, so a block covers
    // less than one cycle; the same buffer is reused every iteration.
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (c, i, std::sin (0.01f * (float) i) * 0.5f);
    for (auto _ : state)
        bridge.processEnvelopeFollowers (buffer);
    // Items count samples times followers, so the rate is per follower-sample.
    state.SetItemsProcessed (state.iterations() * blockSize * state.range (0));
}
BENCHMARK (FollowEnvelopes)->Arg (1)->Arg (8);
