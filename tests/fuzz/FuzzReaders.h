#pragma once

// The plug-in's readers of outside data, each fed one input of raw bytes the way the plug-in
// gets it: a host's state blob, a preset file, a pasted preset, settings.xml, a theme file and
// an actions file. The fuzz targets run them, instrumented; the regression test runs every
// input that ever crashed or hung them through the same calls in the normal build.

#include "processor/FrameworkProcessor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace FuzzReaders
{
    /** What the readers share between inputs: one processor, as a host keeps one instance
        open, and a folder for the files an input is written to. The processor's own data
        folder follows HOME, which the caller points somewhere harmless. */
    struct Context
    {
        explicit Context (const juce::File& workFolder);

        FrameworkProcessor processor;
        const juce::File folder;
    };

    using Reader = void (*) (Context&, const std::uint8_t* data, size_t size);

    struct Entry
    {
        const char* name; // of the fuzz target, its seed corpus and its regression folder
        Reader read;
    };

    const std::vector<Entry>& all();

    /** The reader of that name, or null. */
    Reader find (const juce::String& name);
}
