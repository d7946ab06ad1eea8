// The bridge's modulation layer: advancing the sources each block and linking parameters to them.

#include "DSPParameterBridge.h"
#include "HostTransportState.h"

namespace
{
    int sourceCount (int type, size_t macros, size_t lfos, size_t followers)
    {
        switch (type)
        {
            case ModulationSourceType::macro: return (int) macros;
            case ModulationSourceType::lfo: return (int) lfos;
            case ModulationSourceType::envelopeFollower: return (int) followers;
            // An unknown type counts 0 sources, so no index passes the range check in
            // setModulationSource.
            default: return 0;
        }
    }

    /** Copies an assignment into the record the audio thread reads, field by field: the record
        is disarmed first and armed last, so a block in between sees no source, not a mixture. */
    void publish (ModulationAssignment& runtime, const ModulationAssignment& a)
    {
        runtime.sourceIndex = -1;
        runtime.sourceType = a.sourceType;
        runtime.min = a.min;
        runtime.max = a.max;
        runtime.bipolar = a.bipolar;
        runtime.depth = a.depth;
        // -1 is the state pushParametersToZones treats as off. A "none" type or a negative index
        // leaves the record disarmed.
        runtime.sourceIndex = a.sourceType == ModulationSourceType::none || a.sourceIndex < 0 ? -1 : a.sourceIndex;
    }
}

TransportSnapshot DSPParameterBridge::processTransport() noexcept
{
    // The three loads are separate relaxed reads, so they can mix values published by different
    // blocks.
    return { HostTransportState::tempo.load (std::memory_order_relaxed),
             HostTransportState::ppqPosition.load (std::memory_order_relaxed),
             HostTransportState::isPlaying.load (std::memory_order_relaxed) };
}

void DSPParameterBridge::setTransportReader (TransportReader reader)
{
    transportReader = std::move (reader);
}

void DSPParameterBridge::prepareModulationSources (double sampleRate)
{
    // A rate of zero or less falls back to 44100, which keeps dt finite in processLFOs.
    const double rate = sampleRate > 0.0 ? sampleRate : 44100.0;
    lfoSampleRate = rate;
    for (auto& lfo : lfos)
        lfo->prepare();
    envelopeSampleRate = rate;
    for (auto& follower : envelopeFollowers)
        follower->prepare();
}

ModulationSnapshot DSPParameterBridge::takeSnapshot() const noexcept
{
    ModulationSnapshot snapshot;
    snapshot.macroCount = juce::jmin ((int) macros.size(), ModulationSnapshot::maxMacros);
    for (int i = 0; i < snapshot.macroCount; ++i)
        snapshot.macroValues[(size_t) i] = macros[(size_t) i] != nullptr ? macros[(size_t) i]->get() : 0.0f;
    snapshot.lfoCount = juce::jmin ((int) lfos.size(), ModulationSnapshot::maxLFOs);
    for (int i = 0; i < snapshot.lfoCount; ++i)
        snapshot.lfoOutputs[(size_t) i] = lfos[(size_t) i]->output.load (std::memory_order_relaxed);
    snapshot.followerCount = juce::jmin ((int) envelopeFollowers.size(), ModulationSnapshot::maxFollowers);
    for (int i = 0; i < snapshot.followerCount; ++i)
        snapshot.followerOutputs[(size_t) i] = envelopeFollowers[(size_t) i]->output.load (std::memory_order_relaxed);
    return snapshot;
}

void DSPParameterBridge::processLFOs (int numSamples) noexcept
{
    if (lfos.empty() || lfoSampleRate <= 0.0 || numSamples < 1)
        return;

    // The snapshot is taken before any LFO ticks, so every LFO sees the other sources as they were
    // before this block.
    const auto snapshot = takeSnapshot();
    const auto transport = transportReader ? transportReader() : processTransport();
    // dt is the block length in seconds: 512 samples at 48000 Hz give about 0.0107 s.
    const double dt = (double) numSamples / lfoSampleRate;
    for (auto& lfo : lfos)
        lfo->tick (dt, transport, snapshot);
}

void DSPParameterBridge::processEnvelopeFollowers (const juce::AudioBuffer<float>& buffer) noexcept
{
    followEnvelopes (buffer);
}

void DSPParameterBridge::processEnvelopeFollowers (const juce::AudioBuffer<double>& buffer) noexcept
{
    followEnvelopes (buffer);
}

template <typename Sample>
void DSPParameterBridge::followEnvelopes (const juce::AudioBuffer<Sample>& buffer) noexcept
{
    if (envelopeFollowers.empty())
        return;

    const auto snapshot = takeSnapshot();
    // At most two channels are passed to the followers; any further channels are ignored.
    const int channels = juce::jmin (buffer.getNumChannels(), 2);
    for (auto& follower : envelopeFollowers)
        follower->tick (buffer.getArrayOfReadPointers(), channels, buffer.getNumSamples(), envelopeSampleRate, snapshot);
}

float DSPParameterBridge::getLFOValue (int index) const noexcept
{
    if (index < 0 || index >= (int) lfos.size())
        return 0.5f;
    return lfos[(size_t) index]->output.load (std::memory_order_relaxed);
}

void DSPParameterBridge::setModulationSource (const juce::String& parameterID, int sourceType, int sourceIndex)
{
    auto runtime = runtimeAssignments.find (parameterID);
    // A parameter without a runtime record cannot be modulated, so nothing changes.
    if (runtime == runtimeAssignments.end() || runtime->second == nullptr)
        return;

    const int count = sourceCount (sourceType, macros.size(), lfos.size(), envelopeFollowers.size());
    ModulationAssignment assignment;
    // An invalid type or index leaves the default assignment, so the call clears the link instead.
    if (sourceType >= ModulationSourceType::macro && sourceType <= ModulationSourceType::envelopeFollower
        && sourceIndex >= 0 && sourceIndex < count)
    {
        // New links use a range of 0 to 1 and a depth of 1. LFO and follower links are bipolar;
        // macro links replace the value.
        assignment = { sourceType, sourceIndex, 0.0f, 1.0f,
                       sourceType == ModulationSourceType::lfo || sourceType == ModulationSourceType::envelopeFollower, 1.0f };
    }

    // This copy serves getModulationAssignment and setModulationDepth; the audio thread reads only
    // the published runtime copy.
    modulationAssignments[parameterID] = assignment;
    publish (*runtime->second, assignment);
}

void DSPParameterBridge::setModulationDepth (const juce::String& parameterID, float depth)
{
    auto it = modulationAssignments.find (parameterID);
    if (it == modulationAssignments.end())
        return;
    auto& assignment = it->second;
    if (assignment.sourceType == ModulationSourceType::none || assignment.sourceIndex < 0 || ! assignment.bipolar)
        return; // a macro replaces the value: it has no depth

    // The depth is clamped, so 1.5 becomes 1 and -3 becomes -1.
    assignment.depth = juce::jlimit (-1.0f, 1.0f, depth);
    if (auto runtime = runtimeAssignments.find (parameterID); runtime != runtimeAssignments.end() && runtime->second != nullptr)
        publish (*runtime->second, assignment);
}

void DSPParameterBridge::clearModulation (const juce::String& parameterID)
{
    // Both copies are reset. An ID with neither entry is left untouched.
    if (auto it = modulationAssignments.find (parameterID); it != modulationAssignments.end())
        it->second = ModulationAssignment {};
    if (auto runtime = runtimeAssignments.find (parameterID); runtime != runtimeAssignments.end() && runtime->second != nullptr)
        publish (*runtime->second, ModulationAssignment {});
}

ModulationAssignment DSPParameterBridge::getModulationAssignment (const juce::String& parameterID) const
{
    auto it = modulationAssignments.find (parameterID);
    // A parameter that was never linked reports the default assignment.
    return it != modulationAssignments.end() ? it->second : ModulationAssignment {};
}
