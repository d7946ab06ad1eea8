#pragma once

// Host parameters made from the DSP units' controls, and their per-block writes into the
// control zones. This is the part the processor drives; the extraction of controls and the
// modulation sources fill it in.

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

class DSPProcessor;

class DSPParameterBridge
{
public:
    explicit DSPParameterBridge (juce::AudioProcessor& owner);

    /** Adds one host parameter per control the graph's units declare. Constructor only. */
    void createParameters (DSPProcessor& graph);

    void prepareModulationSources (double sampleRate);

    // Per block, audio thread, in this order; none of them locks or allocates.
    void processEnvelopeFollowers (const juce::AudioBuffer<float>& block);
    void processEnvelopeFollowers (const juce::AudioBuffer<double>& block);
    void processLFOs (int numSamples);
    void pushParametersToZones();

    std::map<juce::String, juce::String> parameterThemeKeys; // parameter ID -> themeID
    std::map<juce::String, juce::String> parameterKinds;     // parameter ID -> widget kind

private:
    juce::AudioProcessor& processor;
};
