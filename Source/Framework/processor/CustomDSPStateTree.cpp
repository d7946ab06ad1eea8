/*
 * Moves custom state between a parent tree and the processor. save appends a copy of the node
 * layout, then one tree per unit that implements CustomStateDSP, in the map's name order. restore
 * reads the layout back and hands each state tree to the unit whose name it carries.
 */
#include "CustomDSPStateTree.h"

#include "CustomStateDSP.h"

namespace
{
    const juce::Identifier nodeLayoutType { "NodeLayout" };
    const juce::Identifier dspStateType { "DSPState" };
    const juce::Identifier dspNameProperty { "dspName" };
}

void CustomDSPStateTree::save (const juce::ValueTree& nodeLayout, const DSPMap* units, juce::ValueTree& parent)
{
    // An empty layout is not written, so a later restore leaves the processor's current layout in
    // place.
    if (nodeLayout.getNumProperties() > 0 || nodeLayout.getNumChildren() > 0)
        parent.appendChild (nodeLayout.createCopy(), nullptr);

    if (units == nullptr)
        return;

    for (const auto& [name, unit] : *units)
    {
        if (auto* stateful = dynamic_cast<CustomStateDSP*> (unit.get()))
        {
            juce::ValueTree state (dspStateType);
            state.setProperty (dspNameProperty, juce::String (name), nullptr);
            stateful->saveState (state);
            parent.appendChild (state, nullptr);
        }
    }
}

void CustomDSPStateTree::restore (juce::ValueTree& nodeLayout, const DSPMap* units, const juce::ValueTree& parent)
{
    if (const auto layout = parent.getChildWithName (nodeLayoutType); layout.isValid())
        nodeLayout = layout.createCopy();

    if (units == nullptr)
        return;

    for (const auto& child : parent)
    {
        if (! child.hasType (dspStateType))
            continue;
        const auto found = units->find (child[dspNameProperty].toString().toStdString());
        if (found == units->end())
            continue;
        // A unit found by name that does not implement CustomStateDSP is skipped without notice.
        if (auto* stateful = dynamic_cast<CustomStateDSP*> (found->second.get()))
            stateful->restoreState (child);
    }
}
