#pragma once

#include "ButtonDefinition.h"
#include "ComboBoxDefinition.h"
#include "ComponentType.h"
#include "GroupBoxDefinition.h"
#include "LabelDefinition.h"
#include "MeterDefinition.h"
#include "PanelLinkDefinition.h"
#include "SliderDefinition.h"
#include "SliderPackDefinition.h"
#include "StaticImageDefinition.h"

#include <map>
#include <variant>

namespace Theme
{
    /** The record of a definition; its alternative index equals the ComponentType value. */
    using DefinitionRecord = std::variant<SliderDefinition, ButtonDefinition, LabelDefinition, ComboBoxDefinition,
                                          MeterDefinition, GroupBoxDefinition, StaticImageDefinition, PanelLinkDefinition>;

    /** A named component definition of the theme, as the components map holds it. */
    struct ComponentDefinition
    {
        juce::String name;
        ComponentType type = ComponentType::slider;
        DefinitionRecord definition;
    };

    using ComponentMap = std::map<juce::String, ComponentDefinition>;
    using SliderPackMap = std::map<juce::String, SliderPackDefinition>;
}
