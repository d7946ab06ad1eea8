#pragma once

#include <juce_core/juce_core.h>

/** The per-user folder that holds "Presets" and "Settings". Every plug-in format builds the
    same one, so all instances share settings and presets. The folder is not created here. */
struct PluginDataFolder
{
    /** The maker's name without a legal suffix (", Inc.", " LLC", ...), trimmed. */
    static juce::String cleanMakerName (const juce::String& maker);

    /** appData/maker/product, unless that does not exist and documents/maker/product does. */
    static juce::File resolve (const juce::File& appDataFolder, const juce::File& documentsFolder,
                               const juce::String& maker, const juce::String& product);

    /** resolve() over the user's application-data and Documents folders. */
    static juce::File locate (const juce::String& maker, const juce::String& product);
};
