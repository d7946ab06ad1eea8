#pragma once

#include "PresetManager.h"

#include <juce_data_structures/juce_data_structures.h>

/** One preset load or paste on the undo manager: the parameter values and the current preset
    before and after it. It is recorded after the load has already happened, so its first
    perform does nothing; later performs (redo) and undo re-apply a snapshot host-notified and
    restore the preset's name and file. The custom state is not part of it. */
class PresetChangeAction : public juce::UndoableAction
{
public:
    PresetChangeAction (juce::AudioProcessor& processor, PresetManager* manager,
                        ParameterSnapshot before, ParameterSnapshot after,
                        juce::String nameBefore, juce::String nameAfter,
                        juce::File fileBefore, juce::File fileAfter);

    bool perform() override;
    bool undo() override;

    void applySnapshot (const ParameterSnapshot& snapshot, const juce::String& name, const juce::File& file);

private:
    juce::AudioProcessor& processor;
    PresetManager* manager;
    const ParameterSnapshot before, after;
    const juce::String nameBefore, nameAfter;
    const juce::File fileBefore, fileAfter;
    bool skipFirstPerform = true;
};
