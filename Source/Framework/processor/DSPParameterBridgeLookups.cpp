// DSPParameterBridge: the editor's look-ups in the maps filled while the processor was built.

#include "DSPParameterBridge.h"

namespace
{
    template <typename Map>
    std::optional<typename Map::mapped_type> lookUp (const Map& map, const juce::String& key)
    {
        // The mapped value is returned as a copy, and an absent key yields empty.
        if (const auto it = map.find (key); it != map.end())
            return it->second;
        return std::nullopt;
    }
}

std::optional<juce::String> DSPParameterBridge::findParameterIDByThemeID (const juce::String& themeID) const
{
    // Keys in this map are a themeID plus its instance suffix, so callers pass the suffixed form.
    return lookUp (themeKeyToParameterID, themeID);
}

std::optional<float> DSPParameterBridge::findDefaultValue (const juce::String& parameterID) const
{
    return lookUp (parameterDefaults, parameterID);
}

std::optional<juce::String> DSPParameterBridge::findEnabledWhen (const juce::String& parameterID) const
{
    return lookUp (parameterEnabledWhen, parameterID);
}

std::optional<std::vector<juce::String>> DSPParameterBridge::findMenuItems (const juce::String& parameterID) const
{
    // The whole item list is copied into the result.
    return lookUp (parameterMenuItems, parameterID);
}

std::optional<juce::String> DSPParameterBridge::findUnit (const juce::String& parameterID) const
{
    return lookUp (parameterUnits, parameterID);
}
