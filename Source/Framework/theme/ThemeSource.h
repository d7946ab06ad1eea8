#pragma once

#include "ParsedTheme.h"

namespace Theme
{
    /** Where the editor's theme comes from: the first existing development or installed theme
        file, else the theme compiled into the plug-in. */
    struct ThemeSource
    {
        static constexpr const char* productWord = "Vyr";

        /** In the order they are looked for: two in a source tree under the working directory,
            one beside the plug-in's module file. */
        static juce::Array<juce::File> candidateFiles (const juce::File& workingDirectory, const juce::File& moduleFolder);

        /** The first candidate that exists as a file (not a folder); a null file when none does. */
        static juce::File findThemeFile (const juce::File& workingDirectory, const juce::File& moduleFolder);

        /** The folder of the library file the host loaded (the executable outside a plug-in). */
        static juce::File getModuleFolder();

        /** The text of the embedded theme; empty when the resource is missing. */
        static juce::String getEmbeddedThemeText();

        /** Reads the theme: only the first existing candidate is tried, and when it fails to load
            (or is over a load's bounds) the embedded theme follows. Null when that fails too, or
            once `cancelled` is set. Safe on any thread. */
        static std::unique_ptr<ParsedTheme> readTheme();
        static std::unique_ptr<ParsedTheme> readTheme (const std::atomic<bool>& cancelled);
        static std::unique_ptr<ParsedTheme> readTheme (const juce::File& workingDirectory, const juce::File& moduleFolder);
        static std::unique_ptr<ParsedTheme> readTheme (const juce::File& workingDirectory, const juce::File& moduleFolder,
                                                       const std::atomic<bool>& cancelled);
    };

    /** Reads the theme from its sources and commits it into the theme manager; true on success.
        Parses where it is called: an open editor loads through AsyncThemeLoader instead, so that
        its message thread never parses. Call on the message thread. */
    bool initializeThemeSystem();
}
