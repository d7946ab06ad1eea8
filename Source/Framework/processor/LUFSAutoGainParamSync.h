#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class LUFSAutoGainEngine;

/** Forwards the three "lufsAutoGain_" host parameters into the auto-gain unit's engine,
    from whichever thread changes them. Each write is one float or int store that the engine
    reads at its next block; no lock. */
class LUFSAutoGainParamSync : public juce::AudioProcessorParameter::Listener
{
public:
    LUFSAutoGainParamSync() = default;
    ~LUFSAutoGainParamSync() override;

    /** Listens to the parameters that exist and pushes their current values once. */
    void bind (LUFSAutoGainEngine* engine,
               juce::AudioParameterFloat* manualGain,
               juce::AudioParameterFloat* autoGain,
               juce::AudioParameterChoice* speed);

    /** Stops listening and forgets the engine and the parameters. */
    void unbind();

    bool isBound() const { return engine != nullptr; }

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

private:
    void pushManualGain();
    void pushAutoGain();
    void pushSpeed();

    LUFSAutoGainEngine* engine = nullptr;
    juce::AudioParameterFloat* manualGain = nullptr;
    juce::AudioParameterFloat* autoGain = nullptr;
    juce::AudioParameterChoice* speed = nullptr;
    int manualGainIndex = -1, autoGainIndex = -1, speedIndex = -1;

    JUCE_DECLARE_NON_COPYABLE (LUFSAutoGainParamSync)
};
