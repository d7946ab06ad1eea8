/*
 * Looks up a ballistics preset by ID with a linear scan of a fixed table and returns the matching
 * row's values, or fixed fallback values when nothing matches.
 */
#include "MeterBallisticsPreset.h"

#include "VisualMeter.h"

MeterBallisticsPreset MeterBallisticsPreset::forID (const juce::String& id)
{
    struct Row
    {
        const char* id;
        MeterBallisticsPreset preset;
    };
    // Each row's braces fill the preset fields in declaration order: attackMs, releaseMs,
    // fallRateDbPerSecond, peakHoldMs, mode. The table is built once, on the first call.
    static const Row rows[] = {
        { "IEC_Digital", { 0.0f, 0.0f, 11.76f, 2000.0f, VisualMeter::Linear } },
        { "DIN_PPM", { 5.0f, 0.0f, 11.76f, 1500.0f, VisualMeter::Linear } },
        { "BBC_PPM", { 10.0f, 0.0f, 8.57f, 2000.0f, VisualMeter::Linear } },
        { "VU", { 300.0f, 300.0f, 0.0f, 2000.0f, VisualMeter::Exponential } },
        { "Nagra", { 7.5f, 0.0f, 11.76f, 1500.0f, VisualMeter::Linear } },
        { "DigitalPeak", { 0.0f, 1500.0f, 0.0f, 2000.0f, VisualMeter::Exponential } },
        { "Fast", { 0.0f, 400.0f, 0.0f, 800.0f, VisualMeter::Exponential } },
        { "UltraFast", { 0.0f, 150.0f, 0.0f, 500.0f, VisualMeter::Exponential } },
        { "Transient", { 0.0f, 60.0f, 0.0f, 250.0f, VisualMeter::Exponential } },
        { "Slow", { 50.0f, 3000.0f, 0.0f, 5000.0f, VisualMeter::Exponential } },
        { "KSystem", { 0.0f, 1000.0f, 0.0f, 2000.0f, VisualMeter::Exponential } },
    };
    // Rows are compared in order with a case-sensitive comparison, so "vu" does not match "VU",
    // and a duplicated ID would only ever return its first row.
    for (const auto& row : rows)
        if (id == row.id)
            return row.preset;
    // The same values as the "IEC_Digital" row, so an unknown ID behaves exactly like that preset.
    return { 0.0f, 0.0f, 11.76f, 2000.0f, VisualMeter::Linear };
}
