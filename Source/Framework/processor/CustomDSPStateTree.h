#pragma once

// The custom state the blob and the preset files carry as children of a parent tree: a
// copy of the processor's "NodeLayout" (when it holds anything) and one "DSPState" per
// unit that keeps state of its own (CustomStateDSP), named by its instance name.

#include "dsp-engine/FaustInterfaces.h"

#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <memory>
#include <string>

class CustomDSPStateTree
{
public:
    using DSPMap = std::map<std::string, std::unique_ptr<dsp>>;

    /** Appends the custom state to parent; units may be null (no graph). */
    static void save (const juce::ValueTree& nodeLayout, const DSPMap* units, juce::ValueTree& parent);

    /** Takes a "NodeLayout" child into nodeLayout (else leaves it) and hands each "DSPState"
        child to the unit it names; children naming no such unit are skipped. */
    static void restore (juce::ValueTree& nodeLayout, const DSPMap* units, const juce::ValueTree& parent);
};
