/*
 * Copies each slot's selector and position parameters, looked up through the DSPParameterBridge,
 * into the DSPGraphProcessor's slot runtimes. apply pairs each slot's runtime with the parameter
 * set of the same name and cell count, then sets each cell's candidate and then the cell order. It
 * reports whether anything in the graph changed.
 */
#include "SlotParameterSync.h"

SlotParameterSync::SlotParameterSync (const DSPParameterBridge& b, DSPGraphProcessor& g) : bridge (b), graph (g) {}

bool SlotParameterSync::apply()
{
    bool changed = false;
    const auto& sets = bridge.getSlotParameterSets();
    // Sets are appended in slot order, skipping slots without a runtime: match them by name.
    for (int slot = 0; slot < graph.getNumSlots(); ++slot)
    {
        const auto* runtime = graph.getSlotRuntime (slot);
        // The first set whose name and cell count both match is used. A slot with no runtime or no
        // matching set is left untouched.
        for (const auto& set : sets)
            if (runtime != nullptr && set.slotName == runtime->name && (int) set.selectorIDs.size() == runtime->cellCount)
            {
                // The bitwise | makes both steps run even when an earlier one already reported a
                // change.
                changed = applySelectors (slot, set) | changed;
                changed = applyPositions (slot, set) | changed;
                break;
            }
    }
    return changed;
}

bool SlotParameterSync::applySelectors (int slot, const SlotParameterSet& set)
{
    auto* runtime = graph.getSlotRuntime (slot);
    bool changed = false;
    for (int cell = 0; cell < (int) set.selectorIDs.size(); ++cell)
    {
        auto* selector = dynamic_cast<juce::AudioParameterChoice*> (bridge.findAnyParameter (set.selectorIDs[(size_t) cell]));
        if (selector == nullptr)
            continue;
        // Choice index 3 gives candidate 2, and "None" gives -1.
        const int candidate = selector->getIndex() - 1; // choice 0 is "None"
        // The graph is called only for a differing candidate, and only its reported result counts
        // as a change.
        if (candidate != runtime->cells[(size_t) cell]->candidateIndex)
            changed = graph.setSlotCellCandidate (slot, cell, candidate) || changed;
    }
    return changed;
}

bool SlotParameterSync::applyPositions (int slot, const SlotParameterSet& set)
{
    auto* runtime = graph.getSlotRuntime (slot);
    const int cells = runtime->cellCount;
    // Without a position ID per cell, or with no cells, the order that runs stays unchanged.
    if ((int) set.positionIDs.size() != cells || cells == 0)
        return false;

    // order[i] is the cell at position i and must be a permutation: positions 2, 0, 1 give {2, 0,
    // 1}, while 2, 2, 0 is refused.
    std::vector<int> order ((size_t) cells, -1);
    std::vector<bool> used ((size_t) cells, false);
    for (int i = 0; i < cells; ++i)
    {
        auto* position = dynamic_cast<juce::AudioParameterInt*> (bridge.findAnyParameter (set.positionIDs[(size_t) i]));
        if (position == nullptr)
            return false;
        const int cell = position->get();
        if (cell < 0 || cell >= cells || used[(size_t) cell])
            return false; // a cell twice or not at all: keep the order that runs
        used[(size_t) cell] = true;
        order[(size_t) i] = cell;
    }

    bool changed = false;
    // Only entries that differ are stored, each as its own atomic store.
    for (int i = 0; i < cells; ++i)
        if (runtime->cellOrder[(size_t) i].load() != order[(size_t) i])
        {
            runtime->cellOrder[(size_t) i].store (order[(size_t) i]);
            changed = true;
        }
    return changed;
}
