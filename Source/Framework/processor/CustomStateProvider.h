#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Saves and restores state that lives outside the host parameters: the state blob and the
// preset files carry it as children of a tree. Found from a juce::AudioProcessor by
// dynamic cast.
class CustomStateProvider
{
public:
    virtual ~CustomStateProvider() = default;

    /** Appends this processor's custom state as children of parent. */
    virtual void saveCustomState (juce::ValueTree& parent) = 0;

    /** Takes the custom state back from parent's children. */
    virtual void restoreCustomState (const juce::ValueTree& parent) = 0;

    /** Brackets every restore (state blob, preset load or paste); each begin is followed by
        exactly one end, also when the restore fails. */
    virtual void beginStateRestore() = 0;
    virtual void endStateRestore() = 0;
};
