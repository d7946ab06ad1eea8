#pragma once

#include "ActionDefinition.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Actions
{
    class ActionManager;

    /** A named piece of behaviour the actions file can attach to a component's event. */
    class ActionHandler
    {
    public:
        virtual ~ActionHandler() = default;

        /** Performs the action; host is the component the handler works in (the editor content). */
        virtual void execute (const juce::var& params, const ActionContext& context,
                              juce::Component* host, ActionManager& manager) = 0;

        /** Whether the parameters are complete; asked once, when the action is loaded. */
        virtual bool validateParams (const juce::var& params) = 0;
    };
}
