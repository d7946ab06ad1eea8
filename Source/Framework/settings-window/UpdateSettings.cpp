#include "UpdateSettings.h"

#include "processor/AtomicFileWriter.h"
#include "processor/SettingsFileLock.h"
#include "processor/UntrustedXml.h"

#include <filesystem>

namespace
{
    constexpr const char* elementName = "UpdateSettings";
    constexpr const char* frequencyAttribute = "updateCheckFrequency";

    bool namesExistingFile (const juce::File& file)
    {
        return file.getFullPathName().isNotEmpty() && file.existsAsFile();
    }

    /** A regular file of at most maxBytes (FIFOs and devices also count as "files" to JUCE). */
    bool isSmallRegularFile (const juce::File& file, juce::int64 maxBytes)
    {
        std::error_code error;
        return std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error) && file.getSize() <= maxBytes;
    }

    /** The first child of that name in any case, as the settings store matches its sections,
        without JUCE's tag matching, which asserts on a difference in case. */
    juce::XmlElement* childNamed (const juce::XmlElement& root, const char* name)
    {
        for (auto* child : root.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (name))
                return child;
        return nullptr;
    }

    /** settings.xml's root, or null when it is not a small, well-formed document of ours. */
    std::unique_ptr<juce::XmlElement> parseSettingsFile (const juce::File& file)
    {
        if (! isSmallRegularFile (file, 4 * 1024 * 1024))
            return nullptr;
        return UntrustedXml::parse (file.loadFileAsString());
    }
}

UpdateSettings::UpdateSettings (const juce::File& file) : settingsFile (file)
{
    load();
}

void UpdateSettings::load()
{
    element = std::make_unique<juce::XmlElement> (elementName);
    if (! namesExistingFile (settingsFile))
        return;
    if (auto root = parseSettingsFile (settingsFile))
        if (auto* stored = childNamed (*root, elementName))
            element = std::make_unique<juce::XmlElement> (*stored);
}

bool UpdateSettings::setCheckFrequency (int frequency)
{
    if (element == nullptr)
        element = std::make_unique<juce::XmlElement> (elementName);
    element->setAttribute (frequencyAttribute, frequency);
    return save (frequency);
}

int UpdateSettings::getCheckFrequency() const
{
    return element != nullptr ? element->getIntAttribute (frequencyAttribute, 0) : 0;
}

bool UpdateSettings::save (int frequency)
{
    if (settingsFile.getFullPathName().isEmpty())
        return false;

    // Read, change the frequency, write: another instance may have written the file since
    // this one read it, and what it wrote stays.
    const auto folder = settingsFile.getParentDirectory();
    folder.createDirectory();
    const SettingsFileLock lock (folder);
    if (! lock.isHeld())
        return false;
    std::unique_ptr<juce::XmlElement> root;
    if (namesExistingFile (settingsFile))
        root = parseSettingsFile (settingsFile);
    if (root == nullptr)
        root = std::make_unique<juce::XmlElement> ("GlobalSettings");

    auto* stored = childNamed (*root, elementName);
    auto updated = stored != nullptr ? std::make_unique<juce::XmlElement> (*stored) : std::make_unique<juce::XmlElement> (elementName);
    updated->setAttribute (frequencyAttribute, frequency);
    element = std::make_unique<juce::XmlElement> (*updated);

    while (auto* old = childNamed (*root, elementName))
        root->removeChildElement (old, true);
    root->addChildElement (updated.release());

    return AtomicFileWriter::writeXml (settingsFile, *root);
}

juce::File UpdateSettings::getLastCheckFile() const
{
    if (settingsFile.getFullPathName().isEmpty())
        return {};
    return settingsFile.getSiblingFile (".lastUpdateCheck");
}

juce::int64 UpdateSettings::getLastCheckTime() const
{
    return readLastCheckTime (getLastCheckFile());
}

juce::int64 UpdateSettings::readLastCheckTime (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! isSmallRegularFile (file, 64))
        return 0;
    return file.loadFileAsString().trim().getLargeIntValue();
}

bool UpdateSettings::writeLastCheckTime (const juce::File& file, juce::int64 time)
{
    return file.getFullPathName().isNotEmpty() && AtomicFileWriter::writeText (file, juce::String (time));
}
