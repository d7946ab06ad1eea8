/*
 * Tracks the components handed to addTo through SafePointers and deletes them itself:
 * removeFromHost destroys one matching child of the host, and clear destroys every tracked one
 * still alive. A SafePointer goes null once its component is deleted, here or elsewhere, so such
 * entries are pruned or skipped instead of deleted twice.
 */
#include "ActionMadeComponents.h"

namespace Actions
{
    void ActionMadeComponents::destroy (juce::Component* component)
    {
        // Cleared first so the look-and-feel, which is kept elsewhere, is no longer in use by the
        // time either one is deleted.
        component->setLookAndFeel (nullptr);
        if (auto* parent = component->getParentComponent())
            parent->removeChildComponent (component);
        delete component;
    }

    juce::Component* ActionMadeComponents::addTo (juce::Component& host, std::unique_ptr<juce::Component> component)
    {
        auto* added = component.release();
        components.emplace_back (added);
        added->setVisible (true);
        host.addChildComponent (added);
        return added;
    }

    bool ActionMadeComponents::removeFromHost (juce::Component& host, const juce::Identifier& property, const juce::String& id)
    {
        bool removed = false;
        // Counts down from the last child, the frontmost, and stops at the first match.
        for (int i = host.getNumChildComponents(); --i >= 0;)
        {
            auto* child = host.getChildComponent (i);
            if (child->getProperties()[property].toString() == id)
            {
                destroy (child);
                removed = true;
                break;
            }
        }
        // The deleted child's SafePointer is now null; this drops it together with any other entry
        // whose component is gone.
        components.erase (std::remove_if (components.begin(), components.end(),
                                          [] (const auto& component) { return component == nullptr; }),
                          components.end());
        return removed;
    }

    void ActionMadeComponents::clear()
    {
        for (auto& component : components)
            if (auto* alive = component.getComponent())
                destroy (alive);
        components.clear();
    }
}
