#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** State that lives outside the host parameters (the processor's custom DSP state), saved and
    restored by the state blob and carried by presets as their "CustomData". Callers find it
    from a juce::AudioProcessor by dynamic cast. Every beginStateRestore is followed by exactly
    one endStateRestore. A provider with nothing of its own to keep overrides nothing. */
class CustomStateProvider
{
public:
    virtual ~CustomStateProvider() = default;

    /** Appends this processor's custom state as children of parent. */
    virtual void saveCustomState (juce::ValueTree& parent) { juce::ignoreUnused (parent); }

    /** Takes the custom state back from parent's children. */
    virtual void restoreCustomState (const juce::ValueTree& parent) { juce::ignoreUnused (parent); }

    virtual void beginStateRestore() {}
    virtual void endStateRestore() {}
};
