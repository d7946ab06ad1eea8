#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The oversampling filter types that settings store by name: the real modes of the
    "oversamplingFilterType" choice. Names match exactly (case-sensitive). */
inline std::optional<int> oversamplingFilterIndexForName (const juce::String& name)
{
    static const std::pair<const char*, int> realModes[] = {
        { "Minimum Phase", 1 },
        { "Linear Phase Smooth", 8 },
        { "Linear Phase Standard", 11 },
        { "Linear Phase Steep", 13 },
        { "FFT Linear (High Latency)", 17 },
    };
    for (const auto& [modeName, index] : realModes)
        if (name == modeName)
            return index;
    return std::nullopt;
}
