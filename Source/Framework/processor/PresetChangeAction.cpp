/*
 * Undo and redo of a preset change: perform skips its first call, and after that perform and undo
 * both go through applySnapshot with the after or before values, name and file.
 */
#include "PresetChangeAction.h"

PresetChangeAction::PresetChangeAction (juce::AudioProcessor& processorToUse, PresetManager* managerToUse,
                                        ParameterSnapshot valuesBefore, ParameterSnapshot valuesAfter,
                                        juce::String presetNameBefore, juce::String presetNameAfter,
                                        juce::File presetFileBefore, juce::File presetFileAfter)
    : processor (processorToUse),
      manager (managerToUse),
      before (std::move (valuesBefore)),
      after (std::move (valuesAfter)),
      nameBefore (std::move (presetNameBefore)),
      nameAfter (std::move (presetNameAfter)),
      fileBefore (std::move (presetFileBefore)),
      fileAfter (std::move (presetFileAfter))
{
}

bool PresetChangeAction::perform()
{
    // The undo manager performs the action as it records it; the load has already put the
    // values in place by then.
    if (skipFirstPerform)
    {
        skipFirstPerform = false;
        // Returning true lets the undo manager keep the action although nothing was applied.
        return true;
    }

    applySnapshot (after, nameAfter, fileAfter);
    return true;
}

bool PresetChangeAction::undo()
{
    applySnapshot (before, nameBefore, fileBefore);
    return true;
}

void PresetChangeAction::applySnapshot (const ParameterSnapshot& snapshot, const juce::String& name, const juce::File& file)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);

        // Parameters without an ID, or that PresetManager does not support, are skipped;
        // parameters absent from the snapshot keep their current value.
        if (withID == nullptr || ! PresetManager::isSupportedParameter (parameter))
            continue;

        if (const auto stored = snapshot.find (withID->paramID); stored != snapshot.end())
            parameter->setValueNotifyingHost (stored->second);
    }

    // Without a manager the values are restored but the current preset name and file are not.
    if (manager != nullptr)
        manager->setCurrentPreset (name, file);
}
