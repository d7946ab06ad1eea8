#pragma once

#include <juce_core/juce_core.h>

/** True when the text starts with the prefix, then one or more decimal digits, then "_": the
    form of the framework's LFO ("lfo2_rate") and envelope ("env0_attack") parameter IDs. */
bool hasNumberedPrefix (const juce::String& text, const juce::String& prefix);

/** The kinds of parameter IDs the sliders treat specially. */
namespace ParameterNaming
{
    inline bool isMacro (const juce::String& id) { return id.startsWith ("macro_"); }
    inline bool isLfo (const juce::String& id) { return hasNumberedPrefix (id, "lfo"); }
    inline bool isEnvelope (const juce::String& id) { return hasNumberedPrefix (id, "env"); }
    inline bool isLfoSync (const juce::String& id) { return isLfo (id) && id.endsWith ("_sync"); }
}
