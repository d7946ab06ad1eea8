#include "PresetFileName.h"

juce::String PresetFileName::fromPresetName (const juce::String& presetName)
{
    juce::String name;
    for (auto c : presetName)
    {
        if (c < 0x20 || (c >= 0x7f && c < 0xa0))
            continue;
        name << ((c == '/' || c == '\\') ? juce::juce_wchar ('-') : c);
    }

    // "." and ".." name folders; a leading dot hides the file.
    while (name.contains (".."))
        name = name.replace ("..", ".");
    name = name.trim();
    while (name.startsWithChar ('.'))
        name = name.substring (1).trimStart();

    return name.isEmpty() ? juce::String ("Untitled") : name;
}
