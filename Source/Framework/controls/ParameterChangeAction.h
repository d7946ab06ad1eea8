#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** One slider edit on the processor's undo manager: the parameter's plain value before and
    after. Perform and undo set the value with host notification. */
class ParameterChangeAction : public juce::UndoableAction
{
public:
    ParameterChangeAction (juce::AudioParameterFloat* parameter, float oldValue, float newValue);

    bool perform() override;
    bool undo() override;

    juce::AudioParameterFloat* parameter = nullptr;
    float oldValue = 0.0f;
    float newValue = 0.0f;
};
