/*
 * Reads the editor zoom state from component properties, walking from the component itself up
 * through its parents. The first component that has the property decides the result.
 */
#include "ParentZoom.h"

namespace
{
    // The search includes the component itself and stops at the first match; a null start returns
    // null.
    const juce::var* findUpwards (const juce::Component* component, const juce::Identifier& key)
    {
        for (auto* c = component; c != nullptr; c = c->getParentComponent())
            if (auto* value = c->getProperties().getVarPointer (key))
                return value;
        return nullptr;
    }
}

float getParentZoom (const juce::Component* component)
{
    const auto* value = findUpwards (component, "currentZoom");
    return value != nullptr ? (float) static_cast<double> (*value) : 1.0f;
}

bool isParentZoomDragging (const juce::Component* component)
{
    const auto* value = findUpwards (component, "isDraggingZoom");
    return value != nullptr && static_cast<bool> (*value);
}
