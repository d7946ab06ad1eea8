/*
 * Turns theme sections into the component map and the slider-pack map. Each entry object goes to
 * its kind's reader through readRecord, and entries of kinds with no record are dropped. The
 * precedence given in the header holds only when parseComponents, parseTopLevelComponents and
 * parseGroupBoxes run in that order. parseSliderPacks writes its own map.
 */
#include "ComponentSectionParsers.h"

#include "ComponentDefinitionParsers.h"
#include "ThemeValueParsers.h"

#include <optional>
#include <set>

namespace Theme::Parsers
{
    namespace
    {
        /** The record of an entry of a kind that is stored; nothing for groupbox (those come
            only from "groupBoxes"), slotContainer and custom. */
        std::optional<DefinitionRecord> readRecord (ComponentType type, const juce::DynamicObject& entry)
        {
            // Each reader starts from its kind's start state, so the record is complete even when
            // the entry sets few keys. A kind given a record later needs a case here; until then
            // its entries reach the nullopt branch and are silently dropped.
            switch (type)
            {
                case ComponentType::slider:       return DefinitionRecord (parseSliderDefinition (entry));
                case ComponentType::button:       return DefinitionRecord (parseButtonDefinition (entry));
                case ComponentType::label:        return DefinitionRecord (parseLabelDefinition (entry));
                case ComponentType::combobox:     return DefinitionRecord (parseComboBoxDefinition (entry));
                case ComponentType::meter:        return DefinitionRecord (parseMeterDefinition (entry));
                case ComponentType::staticImage:  return DefinitionRecord (parseStaticImageDefinition (entry));
                case ComponentType::panelLink:    return DefinitionRecord (parsePanelLinkDefinition (entry));
                case ComponentType::groupbox:
                case ComponentType::slotContainer:
                case ComponentType::custom:
                default:                          return std::nullopt;
            }
        }
    }

    bool isReservedTopLevelName (const juce::String& name)
    {
        // The set is built once, on the first call, as a function-local static. Comparison uses
        // juce::String ordering, which is case-sensitive, so "Global" is not reserved. The section
        // names are listed so that parseTopLevelComponents never reads "components" or "fonts" as
        // a control.
        static const std::set<juce::String> reserved {
            "themeName", "version", "description", "global", "topBar", "assets",
            "components", "groupBoxes", "fonts", "images", "infoBars"
        };
        return reserved.count (name) > 0;
    }

    void parseComponents (const juce::var& section, ComponentMap& components)
    {
        // A section that is missing or is not an object leaves the map untouched.
        const auto* obj = section.getDynamicObject();
        if (obj == nullptr)
            return;

        for (const auto& property : propertiesOf (*obj))
        {
            const auto* entry = property.value.getDynamicObject();
            if (entry == nullptr)
                continue;

            const auto name = property.name.toString();
            // Without a "type" key, the entry's own name picks the kind. An entry named "slider"
            // with no type is read as a slider, while one named "knob1" parses to custom and is
            // dropped.
            auto typeText = entry->getProperty ("type").toString();
            if (typeText.isEmpty())
                typeText = name;

            const auto type = parseComponentType (typeText);
            // Assignment replaces any entry already stored under the name.
            if (auto record = readRecord (type, *entry))
                components[name] = ComponentDefinition { name, type, std::move (*record) };
        }
    }

    void parseTopLevelComponents (const juce::DynamicObject& root, ComponentMap& components)
    {
        for (const auto& property : propertiesOf (root))
        {
            const auto name = property.name.toString();
            const auto* entry = property.value.getDynamicObject();
            if (isReservedTopLevelName (name) || entry == nullptr)
                continue;

            const auto* typeValue = findValue (*entry, "type");
            // Unlike in "components", a top-level object needs an explicit "type" and its name is
            // never used as the kind. An entry already stored under the name, such as one from
            // "components", wins and is not parsed again.
            if (typeValue == nullptr || components.count (name) > 0)
                continue;

            const auto type = parseComponentType (typeValue->toString());
            if (auto record = readRecord (type, *entry))
                components.emplace (name, ComponentDefinition { name, type, std::move (*record) });
        }
    }

    void parseGroupBoxes (const juce::var& section, ComponentMap& components)
    {
        const auto* obj = section.getDynamicObject();
        if (obj == nullptr)
            return;

        for (const auto& property : propertiesOf (*obj))
            if (const auto* entry = property.value.getDynamicObject())
            {
                const auto name = property.name.toString();
                // The kind is fixed to groupbox whatever the entry's "type" says, and assignment
                // overwrites a same-named entry from the other two sources.
                components[name] = ComponentDefinition { name, ComponentType::groupbox, parseGroupBoxDefinition (*entry) };
            }
    }

    void parseSliderPacks (const juce::var& section, SliderPackMap& sliderPacks)
    {
        const auto* obj = section.getDynamicObject();
        if (obj == nullptr)
            return;

        for (const auto& property : propertiesOf (*obj))
            if (const auto* entry = property.value.getDynamicObject())
                sliderPacks[property.name.toString()] = parseSliderPackDefinition (*entry);
    }
}
