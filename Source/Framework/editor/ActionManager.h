#pragma once

#include "ActionHandler.h"

#include <map>
#include <memory>

class ButtonManager;
class FrameworkEditorContent;
class SliderManager;

namespace Actions
{
    /** Lets the theme attach behaviour to the editor's components without code: holds the
        registered handlers, the actions loaded from the actions file and the components
        registered under string ids. Registering a component binds the actions that name it to
        its events ("onComponentReady" ones run at once). Message thread only.

        Bound callbacks reach the manager through a weak reference, so a component that fires
        after the manager is gone does nothing. */
    class ActionManager
    {
    public:
        ActionManager() = default;
        ~ActionManager();

        /** Replaces the action table with the complete, valid actions of a parsed file. */
        void loadActions (const juce::var& file);

        ActionDefinition parseActionDefinition (const juce::String& id, const juce::var& value) const;

        /** Registers the component (null is ignored) and binds every action that names it. */
        void registerComponent (const juce::String& id, juce::Component* component);

        void attachActionToComponent (const ActionDefinition& action, juce::Component* component);

        void runAction (const ActionDefinition& action, const ActionContext& context);

        /** Runs every loaded action of the handler, in id order, whatever its trigger. */
        void runActionsWithHandler (const juce::String& handlerName);

        /** Appends the state of the action system to a debug report. */
        void dumpDebugInfo (juce::String& report) const;

        std::map<juce::String, ActionDefinition> actions;
        std::map<juce::String, std::unique_ptr<ActionHandler>> handlers;
        /** Not owned. */
        std::map<juce::String, juce::Component*> components;
        juce::Component* hostComponent = nullptr;
        SliderManager* sliderManager = nullptr;
        ButtonManager* buttonManager = nullptr;
        FrameworkEditorContent* owner = nullptr;

    private:
        JUCE_DECLARE_WEAK_REFERENCEABLE (ActionManager)
        JUCE_DECLARE_NON_COPYABLE (ActionManager)
    };
}
