/*
 * Finds a theme file and parses it, falling back to the theme embedded in the plug-in.
 * candidateFiles lists three paths in search order, and findThemeFile takes the first that exists
 * as a file. readTheme gives that file to ParsedTheme::fromFile and, if it fails, parses the
 * embedded resource text with ParsedTheme::fromText. Overloads without a flag pass a local atomic
 * that is never set, and overloads without folders use the process working directory and the
 * module folder. initializeThemeSystem hands a theme to the ThemeManager singleton only when one
 * was read.
 */
#include "ThemeSource.h"

#include "EmbeddedResource.h"
#include "ThemeManager.h"

namespace Theme
{
    juce::Array<juce::File> ThemeSource::candidateFiles (const juce::File& workingDirectory, const juce::File& moduleFolder)
    {
        // All three candidates share this file name: the product word with ".json" appended.
        const juce::String fileName = juce::String (productWord) + ".json";
        const auto themes = workingDirectory.getChildFile ("Source").getChildFile ("Framework")
                                .getChildFile ("Styles").getChildFile ("Themes");
        return { themes.getChildFile (productWord).getChildFile (fileName),
                 themes.getChildFile (fileName),
                 moduleFolder.getChildFile ("Resources").getChildFile ("Themes")
                     .getChildFile (productWord).getChildFile (fileName) };
    }

    juce::File ThemeSource::findThemeFile (const juce::File& workingDirectory, const juce::File& moduleFolder)
    {
        // A candidate with an empty path is skipped before the filesystem is asked about it.
        for (const auto& candidate : candidateFiles (workingDirectory, moduleFolder))
            if (candidate.getFullPathName().isNotEmpty() && candidate.existsAsFile())
                return candidate;
        return {};
    }

    juce::File ThemeSource::getModuleFolder()
    {
        // On Linux JUCE finds this through dladdr on its own code, which lives in the plug-in's .so.
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
    }

    juce::String ThemeSource::getEmbeddedThemeText()
    {
        return EmbeddedResource::find (juce::String (productWord) + "_json").asByteText();
    }

    std::unique_ptr<ParsedTheme> ThemeSource::readTheme()
    {
        // The flag is a local, but it outlives every use, because the nested call returns before
        // it goes out of scope.
        const std::atomic<bool> neverCancelled { false };
        return readTheme (neverCancelled);
    }

    std::unique_ptr<ParsedTheme> ThemeSource::readTheme (const std::atomic<bool>& cancelled)
    {
        return readTheme (juce::File::getCurrentWorkingDirectory(), getModuleFolder(), cancelled);
    }

    std::unique_ptr<ParsedTheme> ThemeSource::readTheme (const juce::File& workingDirectory, const juce::File& moduleFolder)
    {
        const std::atomic<bool> neverCancelled { false };
        return readTheme (workingDirectory, moduleFolder, neverCancelled);
    }

    std::unique_ptr<ParsedTheme> ThemeSource::readTheme (const juce::File& workingDirectory, const juce::File& moduleFolder,
                                                         const std::atomic<bool>& cancelled)
    {
        const auto themeFile = findThemeFile (workingDirectory, moduleFolder);
        // A null file means no candidate exists, so the embedded text becomes the only source.
        if (themeFile != juce::File())
        {
            // The embedded attempt below builds its own budget object, so nothing this one
            // accumulates is shared with it.
            ThemeLoadBudget budget (cancelled);
            if (auto theme = ParsedTheme::fromFile (themeFile, budget))
                return theme;
        }

        const auto text = getEmbeddedThemeText();
        // Checking the flag here stops a cancelled load from starting the second parse. Empty text
        // means the resource is missing.
        if (text.isEmpty() || cancelled.load())
            return nullptr;
        ThemeLoadBudget budget (cancelled);
        return ParsedTheme::fromText (text, budget);
    }

    bool initializeThemeSystem()
    {
        auto& manager = ThemeManager::getInstance();
        auto theme = ThemeSource::readTheme();
        if (theme == nullptr)
            return false;
        // The theme is moved into the manager only on success; on failure this function leaves the
        // manager untouched.
        manager.commit (std::move (*theme));
        return true;
    }
}
