#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Actions
{
    /** The children a handler has added to the host: the handler owns them, so the ones still
        alive are deleted (after being taken out of their parent and off their look-and-feel)
        when the handler goes, which it does with the editor. */
    class ActionMadeComponents
    {
    public:
        ActionMadeComponents() = default;
        ~ActionMadeComponents() { clear(); }

        /** Adds the component to the host, visible, and takes it over. */
        juce::Component* addTo (juce::Component& host, std::unique_ptr<juce::Component> component);

        /** Deletes the topmost child of the host whose property holds the id; true when there was one. */
        bool removeFromHost (juce::Component& host, const juce::Identifier& property, const juce::String& id);

        void clear();

    private:
        static void destroy (juce::Component* component);

        std::vector<juce::Component::SafePointer<juce::Component>> components;

        JUCE_DECLARE_NON_COPYABLE (ActionMadeComponents)
    };
}
