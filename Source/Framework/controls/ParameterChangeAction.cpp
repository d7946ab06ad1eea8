/*
 * Records a float parameter's values before and after a change as an undoable step. Perform and
 * undo assign the stored value, and return false when no parameter is held.
 */
#include "ParameterChangeAction.h"

ParameterChangeAction::ParameterChangeAction (juce::AudioParameterFloat* p, float before, float after)
    : parameter (p), oldValue (before), newValue (after)
{
}

bool ParameterChangeAction::perform()
{
    if (parameter == nullptr)
        return false;
    *parameter = newValue; // notifies the host only when the value changes
    return true;
}

bool ParameterChangeAction::undo()
{
    if (parameter == nullptr)
        return false;
    *parameter = oldValue;
    return true;
}
