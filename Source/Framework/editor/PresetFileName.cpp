#include "PresetFileName.h"

#include "processor/AtomicFileWriter.h"

#include <cstring>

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

    return name.isEmpty() ? juce::String ("Untitled") : fitWithExtension (name);
}

juce::String PresetFileName::fitWithExtension (const juce::String& stem)
{
    // The temporary file a save writes first is named to fit beside any name within the limit.
    return AtomicFileWriter::clipToUtf8Bytes (stem, AtomicFileWriter::maxNameBytes - (int) std::strlen (".preset"));
}
