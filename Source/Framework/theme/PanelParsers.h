#pragma once

#include "PanelDefinition.h"

#include <juce_core/juce_core.h>

namespace Theme::Parsers
{
    /** Reads the "panels" section into `panels`, entry by entry, inserting or overwriting by
        name. Entries that are not objects, and a section that is not an object, are skipped. */
    void parsePanels (const juce::var& section, PanelDefinitions& panels);

    PanelDefinition parsePanelDefinition (const juce::DynamicObject& entry);
    PanelHeaderDefinition parsePanelHeader (const juce::DynamicObject& header);
}
