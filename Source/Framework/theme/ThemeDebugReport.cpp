/*
 * Builds and saves a plain-text theme debug report. write stamps the current time, and buildText
 * assembles fixed plugin details, the theme's name and source, and one block per slider with its
 * definition from ThemeManager. buildText then adds an optional action section supplied by the
 * caller. AtomicFileWriter saves the result with CRLF line endings, at a place picked by
 * chooseReportFile.
 */
#include "ThemeDebugReport.h"

#include "ThemeManager.h"
#include "processor/AtomicFileWriter.h"

namespace
{
    /** The look-and-feel and asset the theme gives a slider, when it gives them. */
    void appendSliderDefinition (juce::String& text, const juce::String& themeLookupID)
    {
        // getSliderDefinition is asked even for an empty id; only the fields the definition has
        // are printed.
        const auto definition = Theme::ThemeManager::getInstance().getSliderDefinition (themeLookupID);
        if (definition.lookAndFeel.has_value())
            text << "  LookAndFeel: " << *definition.lookAndFeel << "\n";
        if (definition.asset.has_value())
            text << "  Asset: " << *definition.asset << "\n";
    }
}

juce::File ThemeDebugReport::chooseReportFile()
{
    // The first of Desktop, Documents and home that exists as a folder wins; home is the last
    // answer even when it does not exist.
    for (auto location : { juce::File::userDesktopDirectory, juce::File::userDocumentsDirectory, juce::File::userHomeDirectory })
    {
        const auto folder = juce::File::getSpecialLocation (location);
        if (folder.isDirectory())
            return folder.getChildFile (fileName);
    }
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (fileName);
}

juce::String ThemeDebugReport::buildText (const Content& content, const juce::File& reportFile, juce::Time generated)
{
    juce::String text;
    text << "=== Tobrin FRAMEWORK DEBUG INFO ===\n"
         << "Generated: " << generated.toString (true, true, true, false) << "\n\n"
         << "=== PLUGIN INFO ===\n"
         << "Name: " << "Vyr" << "\n"
         << "Version: " << "1.1.2" << "\n"
         << "Manufacturer: " << "Orvane" << "\n\n"
         << "=== THEME INFO ===\n"
         << "Theme: " << content.themeName << "\n";

    // The source is judged now from the path: a path that is empty or no longer points at a file
    // is reported as the embedded theme.
    if (content.themeFilePath.isNotEmpty() && juce::File (content.themeFilePath).existsAsFile())
        text << "Source: JSON file\n"
             << "Path: " << content.themeFilePath << "\n";
    else
        text << "Source: BinaryData (embedded)\n";

    text << "Component count: " << (int) Theme::ThemeManager::getInstance().components.size() << "\n\n"
         << "=== SLIDERS (" << (int) content.sliders.size() << " total) ===\n";

    // Null entries are skipped but still counted in the total and in the numbering, so slider
    // numbers match vector positions.
    for (size_t i = 0; i < content.sliders.size(); ++i)
    {
        const auto* slider = content.sliders[i];
        if (slider == nullptr)
            continue;
        // A slider without the themeLookupID property gives an empty id.
        const auto lookupID = slider->getProperties()["themeLookupID"].toString();
        const auto bounds = slider->getBounds();
        text << "\nSlider " << (int) i << ":\n"
             << "  Name: " << slider->getName() << "\n"
             << "  Theme ID: " << lookupID << "\n"
             << "  Bounds: " << bounds.getX() << " " << bounds.getY() << " " << bounds.getWidth() << " " << bounds.getHeight() << "\n";
        appendSliderDefinition (text, lookupID);
    }
    text << "\n";

    if (content.appendActionSection != nullptr)
    {
        juce::String actions;
        // The writer appends to its own empty string, so it cannot alter the text already built.
        content.appendActionSection (actions);
        text << actions;
    }
    else
    {
        text << "=== ACTION SYSTEM ===\n(none)\n\n";
    }

    text << "=== IMAGE COMPONENTS ===\n"
         << "(Check console/DBG output for DrawImageHandler messages)\n\n"
         << "=== DEBUG INFO SAVED ===\n"
         << "File: " << reportFile.getFullPathName() << "\n";
    return text;
}

ThemeDebugReport::Outcome ThemeDebugReport::write (const Content& content, const juce::File& reportFile)
{
    Outcome outcome;
    outcome.file = reportFile;
    // CRLF is first collapsed to LF so that existing pairs do not become CR CR LF; for example,
    // "a\r\nb\n" becomes "a\nb\n" and then "a\r\nb\r\n".
    const auto text = buildText (content, reportFile, juce::Time::getCurrentTime());
    // Written whole or not at all: no stale or cut-off report survives, and a failure is known.
    outcome.written = AtomicFileWriter::writeText (reportFile, text.replace ("\r\n", "\n").replace ("\n", "\r\n"));
    return outcome;
}
