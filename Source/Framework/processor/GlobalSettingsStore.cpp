#include "GlobalSettingsStore.h"

GlobalSettingsStore::GlobalSettingsStore (const juce::File& folder, const juce::String& name)
    : settingsFolder (folder), pluginName (name)
{
}
