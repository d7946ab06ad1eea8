#pragma once

#include "processor/PresetManager.h"

/** The order in which the preset menu lists and the preset bar steps through the preset tree:
    at every level the subfolders first (by name, ignoring case), then the folder's own presets
    (by file name without extension, ignoring case). */
namespace PresetTreeOrder
{
    std::vector<PresetFolder> sortedSubfolders (const PresetFolder& folder);
    juce::Array<juce::File> sortedPresets (const PresetFolder& folder);
    /** Every preset of the tree, depth first, in menu order. */
    juce::Array<juce::File> flatten (const PresetFolder& root);
}
