#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** The update checker's settings: the "UpdateSettings" element of settings.xml (attribute
    "updateCheckFrequency": 0 never, 1 weekly, 2 monthly) and ".lastUpdateCheck" beside it
    (milliseconds since 1970 of the last successful check). The element is loaded once; a
    change of the frequency is written into what the file holds at that moment, touching
    nothing else of it. */
class UpdateSettings
{
public:
    explicit UpdateSettings (const juce::File& settingsFile);

    /** Writes the frequency into settings.xml; false when the file could not be written, or
        another writer kept it busy for longer than SettingsFileLock waits. */
    bool setCheckFrequency (int frequency);
    /** The stored frequency, 0 when the element or attribute is missing. */
    int getCheckFrequency() const;

    /** 0 when no check has succeeded yet (file missing, empty or a folder). */
    juce::int64 getLastCheckTime() const;

    const juce::XmlElement* getElement() const noexcept { return element.get(); }
    const juce::File& getSettingsFile() const noexcept { return settingsFile; }
    juce::File getLastCheckFile() const;

    /** Replaces ".lastUpdateCheck" with the time; false (the old file kept) when it could not
        be written. */
    static bool writeLastCheckTime (const juce::File& lastCheckFile, juce::int64 millisecondsSince1970);
    static juce::int64 readLastCheckTime (const juce::File& lastCheckFile);

private:
    void load();
    bool save (int frequency);

    juce::File settingsFile;
    std::unique_ptr<juce::XmlElement> element;

    JUCE_DECLARE_NON_COPYABLE (UpdateSettings)
};
