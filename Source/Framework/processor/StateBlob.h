#pragma once

// The plug-in state blob the host keeps inside its project. All integers and floats are
// little-endian int32 / float32; a string is UTF-8 followed by one zero byte.
//
// Version 6: version; float count and (ID, plain value) pairs; choice count and (ID, index)
// pairs; int count and (ID, value) pairs; custom-state XML; preset name; preset file path;
// editor zoom. Parameters of other types are not stored. Each section walks the parameters
// in the processor's order. Earlier versions are read as well (see StateBlobReader).

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

/** The fields of the blob that are not parameter values. */
struct StateBlobExtras
{
    juce::String customStateXml; // empty: no custom state
    juce::String presetName;
    juce::String presetPath;     // empty: no preset file
    float zoom = 1.0f;
};

class StateBlobWriter
{
public:
    static constexpr int currentVersion = 6;

    /** Appends a version-6 blob after whatever dest already holds. */
    static void write (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                       const StateBlobExtras& extras, juce::MemoryBlock& dest);
};

/** What a restore found besides parameter values; the caller applies it. */
struct StateBlobRestore
{
    int version = 0;                           // as stored; 0 also for a block of at most 7 bytes
    std::optional<juce::String> customStateXml; // present and non-empty
    std::optional<juce::String> presetName;    // read (may be empty)
    juce::String presetPath;                   // as stored; check it before use
    std::optional<float> zoom;                 // present and within 0.5..3
};

/** Reads a blob of any version and assigns the parameter values it holds, host-notified.
    Damaged data never reads past the end, never loops longer than the data lasts, and never
    hands a non-finite or out-of-range value to a parameter. */
class StateBlobReader
{
public:
    static StateBlobRestore restore (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                                     const void* data, int sizeInBytes);

    static constexpr float minZoom = 0.5f, maxZoom = 3.0f;
};
