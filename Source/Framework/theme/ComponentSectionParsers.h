#pragma once

// The three places component definitions come from ("components", top-level entries with a
// "type", "groupBoxes") and the "sliderPacks" section. Read in that order, they decide which
// entry wins for a name: "groupBoxes" replaces either of the others, and a top-level entry
// never replaces one from "components".

#include "ComponentDefinition.h"

#include <juce_core/juce_core.h>

namespace Theme::Parsers
{
    void parseComponents (const juce::var& section, ComponentMap& components);
    void parseTopLevelComponents (const juce::DynamicObject& root, ComponentMap& components);
    void parseGroupBoxes (const juce::var& section, ComponentMap& components);
    void parseSliderPacks (const juce::var& section, SliderPackMap& sliderPacks);

    /** Top-level names never taken as component entries. */
    bool isReservedTopLevelName (const juce::String& name);
}
