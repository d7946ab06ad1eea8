/*
 * Checks how ThemeSource picks a theme file: a development theme under the working directory's
 * source tree wins over a shared theme beside it, and that one wins over a theme installed under
 * the module folder. A directory at a candidate path is skipped. The first existing candidate that
 * fails to parse falls back to the embedded theme, not to the next candidate, and with no
 * candidate at all the embedded theme loads. ThemeFolders lays out both roots inside a temporary
 * folder and writes minimal themes told apart by their canvasWidth.
 */
#include "theme/ThemeSource.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using Theme::ThemeSource;

namespace
{
    /** A working directory and a module folder, each with the places themes are looked for. */
    struct ThemeFolders : TempFolder
    {
        // Neither folder exists until write creates it as the parent of a theme file.
        juce::File workingDirectory = root.getChildFile ("work");
        juce::File moduleFolder = root.getChildFile ("module");

        juce::File developmentTheme() const { return workingDirectory.getChildFile ("Source/Framework/Styles/Themes/Vyr/Vyr.json"); }
        juce::File sharedTheme() const { return workingDirectory.getChildFile ("Source/Framework/Styles/Themes/Vyr.json"); }
        juce::File installedTheme() const { return moduleFolder.getChildFile ("Resources/Themes/Vyr/Vyr.json"); }

        // createDirectory also makes any missing parents, so one call builds the whole candidate
        // path.
        static void write (const juce::File& file, const juce::String& text)
        {
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            ASSERT_TRUE (file.replaceWithText (text));
        }

        // themeWithWidth (2) gives { "global": { "canvasWidth": 2 } }; the width tells which
        // candidate was read.
        static juce::String themeWithWidth (int width)
        {
            return "{ \"global\": { \"canvasWidth\": " + juce::String (width) + " } }";
        }

        // Both roots are passed explicitly, so the process working directory plays no part.
        std::unique_ptr<Theme::ParsedTheme> read() const { return ThemeSource::readTheme (workingDirectory, moduleFolder); }
    };

    /** Runs the test from another working directory, as a host may. */
    struct ScopedWorkingDirectory
    {
        explicit ScopedWorkingDirectory (const juce::File& directory) { directory.setAsCurrentWorkingDirectory(); }
        ~ScopedWorkingDirectory() { previous.setAsCurrentWorkingDirectory(); }
        // Member initialisers run before the constructor body, so previous holds the old directory
        // before the body changes it.
        juce::File previous = juce::File::getCurrentWorkingDirectory();
    };

    // The canvasWidth the tests expect from the embedded theme. None of the written themes uses
    // it, so it marks the fallback.
    constexpr int embeddedCanvasWidth = 836;
}

TEST (ThemeSource, TheFirstExistingCandidateWins)
{
    ThemeFolders folders;
    // Candidates are added from lowest to highest priority and the earlier files stay, so each
    // read shows the newest, higher-priority file taking over.
    folders.write (folders.installedTheme(), folders.themeWithWidth (3));
    EXPECT_EQ (folders.read()->sourceFile, folders.installedTheme().getFullPathName());

    folders.write (folders.sharedTheme(), folders.themeWithWidth (2));
    EXPECT_EQ (folders.read()->sourceFile, folders.sharedTheme().getFullPathName());

    folders.write (folders.developmentTheme(), folders.themeWithWidth (1));
    const auto theme = folders.read();
    EXPECT_EQ (theme->sourceFile, folders.developmentTheme().getFullPathName());
    EXPECT_EQ (theme->sections.global.canvasWidth, 1);

    // The real working directory is where the source tree is looked for.
    const ScopedWorkingDirectory inWork (folders.workingDirectory);
    // The no-argument overload finds the development theme through the current working directory.
    EXPECT_EQ (ThemeSource::readTheme()->sections.global.canvasWidth, 1);
}

TEST (ThemeSource, AFolderNamedLikeTheThemeIsNoCandidate)
{
    ThemeFolders folders;
    // A directory sits where the development theme would be; the lookup passes over it to the
    // shared theme.
    ASSERT_TRUE (folders.developmentTheme().createDirectory());
    folders.write (folders.sharedTheme(), folders.themeWithWidth (2));
    EXPECT_EQ (ThemeSource::findThemeFile (folders.workingDirectory, folders.moduleFolder), folders.sharedTheme());
}

TEST (ThemeSource, ABrokenCandidateFallsBackToTheEmbeddedThemeNotToTheNextCandidate)
{
    ThemeFolders folders;
    // Truncated JSON: this candidate exists but does not parse, and the valid shared theme behind
    // it is still ignored.
    folders.write (folders.developmentTheme(), "{ \"global\": { \"canvasWidth\": ");
    folders.write (folders.sharedTheme(), folders.themeWithWidth (2));

    const auto theme = folders.read();
    ASSERT_NE (theme, nullptr);
    EXPECT_TRUE (theme->sourceFile.isEmpty());
    EXPECT_EQ (theme->sections.global.canvasWidth, embeddedCanvasWidth);
}

TEST (ThemeSource, WithNoCandidateTheEmbeddedThemeLoads)
{
    ThemeFolders folders;
    const auto theme = folders.read();
    ASSERT_NE (theme, nullptr);
    EXPECT_TRUE (theme->sourceFile.isEmpty());
    EXPECT_EQ (theme->sections.global.canvasWidth, embeddedCanvasWidth);
    EXPECT_EQ (theme->sections.global.canvasHeight, 450);
}
