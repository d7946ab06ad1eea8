#pragma once

#include <juce_core/juce_core.h>

/** The named ballistics presets a meter setting or a theme can choose. */
struct MeterBallisticsPreset
{
    float attackMs = 0.0f;
    float releaseMs = 0.0f;
    float fallRateDbPerSecond = 11.76f;
    float peakHoldMs = 2000.0f;
    int mode = 0; // VisualMeter::BallisticsMode

    /** The preset of an ID (exact comparison); any unknown ID gives the digital peak meter's
        linear fall ("IEC_Digital"'s values). */
    static MeterBallisticsPreset forID (const juce::String& id);
};
