#pragma once

#include <juce_core/juce_core.h>

/** A preset file name made from a preset's name, which may come from a pasted preset or a
    host's project: always one plain name inside the preset folder. */
namespace PresetFileName
{
    /** The name without control characters, with "-" for every path separator, runs of dots
        shortened to one dot and no leading dots or white space, cut to fit with the extension;
        "Untitled" when nothing is left. Without the ".preset" extension. */
    juce::String fromPresetName (const juce::String& presetName);

    /** The stem cut (by bytes of UTF-8, never inside a character) so that stem + ".preset" is a
        file name the file system takes. */
    juce::String fitWithExtension (const juce::String& stem);
}
