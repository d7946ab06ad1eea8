#pragma once

#include "DSPParameterBridge.h"

/** Carries the slot selector and position parameters into the graph: which candidate unit
    each cell holds and the order in which the cells run. Runs on the message thread (loading
    a unit allocates); the owner calls it from a timer, and after a state restore while the
    bridge's restore count is still raised, so units loaded then keep the restored values. */
class SlotParameterSync
{
public:
    SlotParameterSync (const DSPParameterBridge& bridge, DSPGraphProcessor& graph);

    /** Applies every selector and position that differs from the graph. A cell whose last
        crossfade still runs keeps its unit until a later call; positions that are not a
        permutation of the cells leave the order as it is. Returns true when anything changed. */
    bool apply();

private:
    bool applySelectors (int slot, const SlotParameterSet& set);
    bool applyPositions (int slot, const SlotParameterSet& set);

    const DSPParameterBridge& bridge;
    DSPGraphProcessor& graph;
};
