/*
 * Derives the per-user data folder from maker and product names. The application-data location is
 * preferred; the Documents location is used only when the preferred one is absent and the
 * Documents one already exists.
 */
#include "PluginDataFolder.h"

juce::String PluginDataFolder::cleanMakerName (const juce::String& maker)
{
    juce::String name = maker;
    // Suffixes are removed anywhere in the name, in this order, so "Acme, Inc." loses ", Inc."
    // before " Inc." could leave a comma behind.
    for (const char* suffix : { ", Inc.", ", LLC", ", Ltd.", ", Ltd", " Inc.", " LLC", " Ltd.", " Ltd" })
        name = name.replace (suffix, "");
    return name.trim();
}

juce::File PluginDataFolder::resolve (const juce::File& appDataFolder, const juce::File& documentsFolder,
                                      const juce::String& maker, const juce::String& product)
{
    const auto makerName = cleanMakerName (maker);
    // An empty application-data folder yields an empty candidate.
    const auto candidate = appDataFolder == juce::File() ? juce::File()
                                                         : appDataFolder.getChildFile (makerName).getChildFile (product);

    if (candidate == juce::File() || ! candidate.exists())
    {
        if (documentsFolder != juce::File())
        {
            const auto fallback = documentsFolder.getChildFile (makerName).getChildFile (product);
            if (fallback.exists())
                return fallback;
        }
    }

    // The candidate is returned even if it does not exist, or is empty when no fallback exists.
    return candidate;
}

juce::File PluginDataFolder::locate (const juce::String& maker, const juce::String& product)
{
    return resolve (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory),
                    juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                    maker, product);
}
