/*
 * Reads and writes the GPU rendering fields of the settings kept in a TempHome's settings folder;
 * each call builds its own GlobalSettingsStore and loads it first, so a read shows what was last
 * saved.
 */
#pragma once

// settings.xml's "Rendering" section as a fresh settings store reads it from disk.

#include "processor/GlobalSettingsStore.h"
#include "support/TempHome.h"

struct StoredRendering
{
    juce::String gpuRenderer, gpuCrashGuardState, gpuDriverInfo;

    static StoredRendering read (const TempHome& home)
    {
        GlobalSettingsStore store (home.settingsFolder(), "Vyr");
        store.load();
        return { store.gpuRenderer, store.gpuCrashGuardState, store.gpuDriverInfo };
    }

    // gpuDriverInfo keeps its loaded value.
    static void write (const TempHome& home, const juce::String& renderer, const juce::String& state)
    {
        GlobalSettingsStore store (home.settingsFolder(), "Vyr");
        store.load();
        store.gpuRenderer = renderer;
        store.gpuCrashGuardState = state;
        store.save();
    }
};
