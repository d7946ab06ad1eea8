#pragma once

// Entry readers, built-in defaults and layering of the component definition records. Each
// reader starts from its kind's start state (the built-in defaults for sliders, buttons,
// labels, combo boxes and group boxes; nothing set for meters, panel links and slider packs;
// 100 x 100, aspect kept and scaled to fit for static images) and replaces the fields whose
// keys are present.

#include "ComponentDefinition.h"

#include <juce_core/juce_core.h>

namespace Theme
{
    SliderDefinition defaultSliderDefinition();
    ButtonDefinition defaultButtonDefinition();
    LabelDefinition defaultLabelDefinition();
    ComboBoxDefinition defaultComboBoxDefinition();
    MeterDefinition defaultMeterDefinition();
    GroupBoxDefinition defaultGroupBoxDefinition();

    /** Copies every field the layer sets into result (anchors and a meter's label as a whole);
        fields the layer leaves unset keep result's value. The layered lookups stack the
        built-in defaults, the kind's entry and the control's own entry this way. */
    void overlaySetFields (SliderDefinition& result, const SliderDefinition& layer);
    void overlaySetFields (ButtonDefinition& result, const ButtonDefinition& layer);
    void overlaySetFields (MeterDefinition& result, const MeterDefinition& layer);
}

namespace Theme::Parsers
{
    SliderDefinition parseSliderDefinition (const juce::DynamicObject& entry);
    ButtonDefinition parseButtonDefinition (const juce::DynamicObject& entry);
    LabelDefinition parseLabelDefinition (const juce::DynamicObject& entry);
    ComboBoxDefinition parseComboBoxDefinition (const juce::DynamicObject& entry);
    MeterDefinition parseMeterDefinition (const juce::DynamicObject& entry);
    GroupBoxDefinition parseGroupBoxDefinition (const juce::DynamicObject& entry);
    StaticImageDefinition parseStaticImageDefinition (const juce::DynamicObject& entry);
    PanelLinkDefinition parsePanelLinkDefinition (const juce::DynamicObject& entry);
    SliderPackDefinition parseSliderPackDefinition (const juce::DynamicObject& entry);
}
