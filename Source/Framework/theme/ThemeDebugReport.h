#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The plain-text debug report of the plug-in, its theme and its sliders. */
struct ThemeDebugReport
{
    static constexpr const char* fileName = "Tobrin-Framework_debug.txt";

    /** Appends the action system's section (the action manager's dump); may be empty. */
    using ActionSectionWriter = std::function<void (juce::String&)>;

    struct Content
    {
        juce::String themeName;
        juce::String themeFilePath;
        std::vector<juce::Component*> sliders; // the slider manager's, in its order; entries may be null
        ActionSectionWriter appendActionSection;
    };

    struct Outcome
    {
        bool written = false;
        juce::File file;
    };

    /** The Desktop; where there is none (common on Linux), the documents folder, else home. */
    static juce::File chooseReportFile();

    /** The report's text with "\n" line ends, as it will be written to reportFile. */
    static juce::String buildText (const Content& content, const juce::File& reportFile, juce::Time generated);

    /** Replaces the file as a whole (line ends written as CR LF) and says whether that worked. */
    static Outcome write (const Content& content, const juce::File& reportFile);
};
