#pragma once

#include <juce_core/juce_core.h>

/** The display title of a meter group: "meter1" gives "Meter 1", "tapeTone_out" gives
    "Tape Tone out" (first letter upper-cased, a space before every later capital and before
    a digit that follows a non-digit, "_" as a space). */
juce::String meterGroupTitle (const juce::String& groupName);
