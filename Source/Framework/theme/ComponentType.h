#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace Theme
{
    /** The kinds of themed control a component definition can describe. slotContainer and
        custom have no record: entries of those kinds are never stored. */
    enum class ComponentType : std::int32_t
    {
        slider = 0,
        button = 1,
        label = 2,
        combobox = 3,
        meter = 4,
        groupbox = 5,
        staticImage = 6,
        panelLink = 7,
        slotContainer = 8,
        custom = 9
    };

    /** The kind named by a "type" text: exact and case-sensitive, "image" meaning staticImage,
        anything else custom. */
    ComponentType parseComponentType (const juce::String& typeName);

    /** The kind's "type" text ("staticImage" for images); "custom" for anything out of range. */
    juce::String getComponentTypeName (ComponentType type);
}
