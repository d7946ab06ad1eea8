/*
 * Converts trigger events to and from the names used in the actions file.
 */
#include "ActionDefinition.h"

namespace Actions
{
    namespace
    {
        // The order must match TriggerEvent's values, because both functions index this array by
        // them.
        const char* const eventNames[] = { "onClick", "onValueChange", "onToggle", "onComponentReady", "onMenuItemSelected" };
    }

    juce::String getTriggerEventName (TriggerEvent event)
    {
        const auto index = (int) event;
        // An out-of-range value falls back to "onClick".
        return index >= 0 && index < (int) std::size (eventNames) ? eventNames[index] : eventNames[0];
    }

    TriggerEvent parseTriggerEvent (const juce::String& name)
    {
        for (int i = 0; i < (int) std::size (eventNames); ++i)
            if (name == eventNames[i])
                return (TriggerEvent) i;
        return TriggerEvent::onClick;
    }
}
