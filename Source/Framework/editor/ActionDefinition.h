#pragma once

#include <juce_core/juce_core.h>

namespace Actions
{
    /** What makes a bound action run. The names are also the texts the actions file uses. */
    enum class TriggerEvent
    {
        onClick = 0,
        onValueChange,
        onToggle,
        onComponentReady,
        onMenuItemSelected
    };

    /** The file's name of an event. */
    juce::String getTriggerEventName (TriggerEvent event);

    /** The event a file's text names; anything unknown (or nothing) reads as onClick. */
    TriggerEvent parseTriggerEvent (const juce::String& name);

    /** One loaded action: which component's event runs which handler with which parameters. */
    struct ActionDefinition
    {
        juce::String id;
        juce::String handler;
        juce::String componentId;
        TriggerEvent event = TriggerEvent::onClick;
        /** Kept as the file gives it; never evaluated. */
        juce::String condition;
        juce::var params;
    };

    /** Built afresh each time an action runs. */
    struct ActionContext
    {
        juce::String componentId;
        TriggerEvent eventType = TriggerEvent::onClick;
        /** The slider's value for onValueChange, 1 or 0 for onToggle, else 0. */
        float value = 0.0f;
        juce::var data;
    };
}
