/*
 * Maps kind texts to ComponentType and back by position in one name table, whose order must match
 * the enum values 0 to 8.
 */
#include "ComponentType.h"

#include <array>

namespace Theme
{
    static const std::array<const char*, 9> typeNames {
        "slider", "button", "label", "combobox", "meter", "groupbox", "staticImage", "panelLink", "slotContainer"
    };

    ComponentType parseComponentType (const juce::String& typeName)
    {
        if (typeName == "image")
            return ComponentType::staticImage;

        // For example, "meter" is found at index 4 and cast to ComponentType::meter.
        for (size_t i = 0; i < typeNames.size(); ++i)
            if (typeName == typeNames[i])
                return static_cast<ComponentType> (i);

        return ComponentType::custom;
    }

    juce::String getComponentTypeName (ComponentType type)
    {
        const auto index = static_cast<std::int32_t> (type);
        // custom (9) fails index < 9, so the result is "custom".
        return index >= 0 && index < static_cast<std::int32_t> (typeNames.size()) ? typeNames[(size_t) index] : "custom";
    }
}
