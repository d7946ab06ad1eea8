/*
 * Orders a preset folder tree for the menu and for stepping through it. Each level's subfolders
 * and presets are copied and sorted by name, ignoring case. flatten walks the tree depth first, so
 * the presets of every subfolder (recursively) come before the folder's own presets.
 */
#include "PresetTreeOrder.h"

#include <algorithm>

namespace PresetTreeOrder
{
std::vector<PresetFolder> sortedSubfolders (const PresetFolder& folder)
{
    auto folders = folder.subfolders;
    // stable_sort keeps names that compare equal ignoring case, such as "Bass" and "bass", in
    // their order in folder.subfolders; the same holds for presets below.
    std::stable_sort (folders.begin(), folders.end(), [] (const PresetFolder& a, const PresetFolder& b)
    {
        return a.name.compareIgnoreCase (b.name) < 0;
    });
    return folders;
}

juce::Array<juce::File> sortedPresets (const PresetFolder& folder)
{
    auto presets = folder.presets;
    std::stable_sort (presets.begin(), presets.end(), [] (const juce::File& a, const juce::File& b)
    {
        return a.getFileNameWithoutExtension().compareIgnoreCase (b.getFileNameWithoutExtension()) < 0;
    });
    return presets;
}

static void append (const PresetFolder& folder, juce::Array<juce::File>& list)
{
    for (const auto& subfolder : sortedSubfolders (folder))
        append (subfolder, list);
    list.addArray (sortedPresets (folder));
}

juce::Array<juce::File> flatten (const PresetFolder& root)
{
    juce::Array<juce::File> list;
    append (root, list);
    return list;
}
}
