#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Optional interface of a DSP unit that keeps state of its own beyond its controls; the
// processor finds it by dynamic cast and stores it in a "DSPState" tree per unit.
class CustomStateDSP
{
public:
    virtual ~CustomStateDSP() = default;

    virtual void saveState (juce::ValueTree& state) = 0;
    virtual void restoreState (const juce::ValueTree& state) = 0;
};
