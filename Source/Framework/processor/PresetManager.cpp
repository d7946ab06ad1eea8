#include "PresetManager.h"

PresetManager::PresetManager (juce::AudioProcessor& owner, const juce::File& folder,
                              const juce::String& name, const juce::String& version)
    : processor (owner), presetFolder (folder), pluginName (name), pluginVersion (version)
{
}

bool PresetManager::loadDefaultPreset() { return false; }

juce::String PresetManager::getCurrentPresetName() const
{
    return currentPresetName.isEmpty() ? juce::String ("Default") : currentPresetName;
}

void PresetManager::setCurrentPreset (const juce::String& name, const juce::File& file)
{
    currentPresetName = name;
    currentPresetFile = file;
    if (onCurrentPresetChanged)
        onCurrentPresetChanged();
}
