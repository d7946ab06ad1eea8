/*
 * Checks the theme controller, which loads a chosen theme folder or reloads the current theme for
 * the editor, and the debug report text, file choice and writing. Folder loads and reloads start
 * in the call and finish later on the message loop. Each test therefore pumps messages until
 * isLoading turns false before checking the editor's size and reload callbacks, recorded in call
 * order. A successful folder load records the theme name and file path and turns on auto-refresh;
 * while it is on, a ThemeManager change also calls the callbacks.
 */
#include "theme/ThemeController.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace
{
    /** What the editor's two callbacks were asked, in order. */
    struct EditorCallbacks
    {
        // Each callback appends one line to calls, the size one as "size WxH", so a test can
        // compare the whole ordered sequence at once.
        ThemeController::SizeCallback size() { return [this] (int w, int h) { calls.push_back ("size " + juce::String (w) + "x" + juce::String (h)); }; }
        ThemeController::ReloadedCallback reloaded() { return [this] { calls.push_back ("reloaded"); }; }
        std::vector<juce::String> calls;
    };

    /** Runs the message loop until the controller's load has been handled. */
    void finishLoading (const ThemeController& controller)
    {
        // Fails the test if the pump gives up before the controller reports that no load is
        // running.
        EXPECT_TRUE (MessagePump::until ([&] { return ! controller.isLoading(); }));
    }

    // Writes folder/fileName with the text. A failed step is recorded as a failure, but the folder
    // is still returned.
    juce::File writeThemeFolder (const juce::File& parent, const juce::String& folderName,
                                 const juce::String& fileName, const juce::String& text)
    {
        const auto folder = parent.getChildFile (folderName);
        EXPECT_TRUE (folder.createDirectory());
        EXPECT_TRUE (folder.getChildFile (fileName).replaceWithText (text));
        return folder;
    }
}

TEST (ThemeController, AChosenFolderLoadsItsThemeSendsTheCanvasAndTurnsOnAutoRefresh)
{
    TempFolder themes;
    ThemeController controller;
    EditorCallbacks editor;

    const auto misnamed = writeThemeFolder (themes.root, "Other", "Different.json", "{}");
    // A folder whose JSON file is not named after the folder is refused at once: nothing starts
    // and no callback runs.
    EXPECT_FALSE (controller.loadThemeFolder (misnamed, editor.size(), editor.reloaded()));
    EXPECT_FALSE (controller.isLoading());
    EXPECT_TRUE (editor.calls.empty());
    // The controller's theme name keeps its default, and auto-refresh stays off.
    EXPECT_EQ (controller.themeName, "Vyr");
    EXPECT_FALSE (controller.autoRefresh);

    const auto broken = writeThemeFolder (themes.root, "Broken", "Broken.json", "{ \"global\": ");
    // Truncated JSON still starts a load, but the failed parse sends no callbacks and keeps the
    // previous name.
    EXPECT_TRUE (controller.loadThemeFolder (broken, editor.size(), editor.reloaded()));
    finishLoading (controller);
    EXPECT_TRUE (editor.calls.empty());
    EXPECT_EQ (controller.themeName, "Vyr");

    const auto mine = writeThemeFolder (themes.root, "MyTheme", "MyTheme.json",
                                        R"({ "global": { "canvasWidth": 1000, "canvasHeight": 500 } })");
    ASSERT_TRUE (controller.loadThemeFolder (mine, editor.size(), editor.reloaded()));
    finishLoading (controller);
    // The canvas size is sent before the reload notice.
    EXPECT_EQ (editor.calls, (std::vector<juce::String> { "size 1000x500", "reloaded" }));
    EXPECT_EQ (controller.themeName, "MyTheme");
    EXPECT_EQ (controller.themeFilePath, mine.getChildFile ("MyTheme.json").getFullPathName());
    EXPECT_TRUE (controller.autoRefresh);

    // Auto-refresh is on: a palette change (the settings window's colour tab) refreshes the editor.
    editor.calls.clear();
    // The palette change refreshes the editor within the call; the check runs without pumping
    // messages.
    Theme::ThemeManager::getInstance().setPaletteColour ("accentPrimary", juce::Colours::orange);
    EXPECT_EQ (editor.calls, (std::vector<juce::String> { "size 1000x500", "reloaded" }));

    // A theme without a canvas size still sends the built-in 800 x 600; with auto-refresh on,
    // the change itself and the operation both refresh.
    editor.calls.clear();
    ASSERT_TRUE (controller.loadThemeFolder (writeThemeFolder (themes.root, "Bare", "Bare.json", "{}"),
                                             editor.size(), editor.reloaded()));
    finishLoading (controller);
    // 800 x 600 is sent twice, once for the theme change under auto-refresh and once for the load
    // itself.
    EXPECT_EQ (editor.calls, (std::vector<juce::String> { "size 800x600", "reloaded", "size 800x600", "reloaded" }));
}

TEST (ThemeController, ThemesAreReadOffTheMessageThreadAndArriveLaterOnIt)
{
    // Neither a chosen folder nor a reload reads its theme while the call runs: the message
    // thread (the host's, for a plug-in) never waits for a theme from anywhere.
    TempFolder themes;
    ThemeController controller;
    EditorCallbacks editor;
    auto& manager = Theme::ThemeManager::getInstance();
    // A known starting width of 700 makes it visible whether the folder's theme has been applied
    // yet.
    ASSERT_TRUE (manager.loadThemeFromString (R"({ "global": { "canvasWidth": 700 } })"));

    const auto folder = writeThemeFolder (themes.root, "Later", "Later.json", R"({ "global": { "canvasWidth": 1100, "canvasHeight": 600 } })");
    ASSERT_TRUE (controller.loadThemeFolder (folder, editor.size(), editor.reloaded()));
    // Right after the call nothing has been read yet: the manager still holds 700 and the editor
    // has heard nothing.
    EXPECT_TRUE (controller.isLoading());
    EXPECT_EQ (manager.global.canvasWidth, 700);
    EXPECT_TRUE (editor.calls.empty());
    finishLoading (controller);
    EXPECT_EQ (manager.global.canvasWidth, 1100);
    EXPECT_EQ (editor.calls, (std::vector<juce::String> { "size 1100x600", "reloaded" }));

    // Rewriting the chosen file shows that the reload reads that file again.
    ASSERT_TRUE (folder.getChildFile ("Later.json").replaceWithText (R"({ "global": { "canvasWidth": 1200, "canvasHeight": 600 } })"));
    editor.calls.clear();
    controller.reloadTheme (editor.size(), editor.reloaded());
    EXPECT_EQ (manager.global.canvasWidth, 1100);
    EXPECT_TRUE (editor.calls.empty());
    finishLoading (controller);
    EXPECT_EQ (manager.global.canvasWidth, 1200);
    // Auto-refresh is on since the folder load: the change and the reload both refresh.
    EXPECT_EQ (editor.calls, (std::vector<juce::String> { "size 1200x600", "reloaded", "size 1200x600", "reloaded" }));
}

TEST (ThemeController, AutoRefreshNeedsAChosenThemeFile)
{
    ThemeController controller;
    EditorCallbacks editor;
    // With no theme file chosen, the request is ignored and auto-refresh stays off.
    controller.setAutoRefresh (true, editor.size(), editor.reloaded());
    EXPECT_FALSE (controller.autoRefresh);
    Theme::ThemeManager::getInstance().setPaletteColour ("accentPrimary", juce::Colours::orange);
    // With auto-refresh off, the palette change calls neither callback.
    EXPECT_TRUE (editor.calls.empty());
}

TEST (ThemeDebugReport, ListsThePluginTheThemeAndEverySlider)
{
    juce::Component gain, width;
    gain.setName ("Gain");
    // Only this component carries a theme lookup ID, so the report can show both cases.
    gain.getProperties().set ("themeLookupID", "inputGain");
    gain.setBounds (10, 20, 300, 40);
    width.setName ("Width");
    width.setBounds (0, 0, 5, 6);

    ASSERT_TRUE (Theme::ThemeManager::getInstance().loadThemeFromString (R"({ "components": {
        "slider": { "type": "slider", "lookAndFeel": "VyrHorizontalSlider" },
        "inputGain": { "type": "slider", "asset": "Knob" },
        "bypass": { "type": "button" } } })"));

    ThemeDebugReport::Content content;
    content.themeName = "Vyr";
    // A null entry is skipped in the listing but still counted, so the total is 3 and the sliders
    // are numbered 0 and 2. Each listed slider shows the "slider" kind entry's look. Gain also
    // shows its own entry's asset, which Width, with no lookup ID, lacks.
    content.sliders = { &gain, nullptr, &width };
    // The caller supplies the action section. It is inserted after the sliders and before the
    // image section.
    content.appendActionSection = [] (juce::String& text) { text << "=== ACTION SYSTEM ===\nRegistered handlers: 0\n"; };

    const juce::File reportFile ("/tmp/report.txt");
    // A fixed time makes the Generated line predictable; juce::Time counts its month argument from
    // zero.
    const auto text = ThemeDebugReport::buildText (content, reportFile, juce::Time (2026, 11, 12, 15, 4, 5));
    EXPECT_EQ (text,
               "=== Tobrin FRAMEWORK DEBUG INFO ===\n"
               "Generated: 12 Dec 2026 3:04:05pm\n\n"
               "=== PLUGIN INFO ===\n"
               "Name: Vyr\n"
               "Version: 1.1.2\n"
               "Manufacturer: Orvane\n\n"
               "=== THEME INFO ===\n"
               "Theme: Vyr\n"
               "Source: BinaryData (embedded)\n"
               "Component count: 3\n\n"
               "=== SLIDERS (3 total) ===\n"
               "\nSlider 0:\n"
               "  Name: Gain\n"
               "  Theme ID: inputGain\n"
               "  Bounds: 10 20 300 40\n"
               "  LookAndFeel: VyrHorizontalSlider\n"
               "  Asset: Knob\n"
               "\nSlider 2:\n"
               "  Name: Width\n"
               "  Theme ID: \n"
               "  Bounds: 0 0 5 6\n"
               "  LookAndFeel: VyrHorizontalSlider\n"
               "\n"
               "=== ACTION SYSTEM ===\nRegistered handlers: 0\n"
               "=== IMAGE COMPONENTS ===\n"
               "(Check console/DBG output for DrawImageHandler messages)\n\n"
               "=== DEBUG INFO SAVED ===\n"
               "File: /tmp/report.txt\n");

    TempFolder themes;
    const auto themeFile = themes.root.getChildFile ("MyTheme.json");
    ASSERT_TRUE (themeFile.replaceWithText ("{}"));
    content.themeName = "MyTheme";
    content.themeFilePath = themeFile.getFullPathName();
    // With a theme file path set, the source reads as the JSON file with its path. Without one, it
    // reads as embedded.
    EXPECT_TRUE (ThemeDebugReport::buildText (content, reportFile, juce::Time())
                     .contains ("Theme: MyTheme\nSource: JSON file\nPath: " + themeFile.getFullPathName() + "\n"));
}

TEST (ThemeDebugReport, GoesToTheDesktopElseTheDocumentsFolderAndReportsFailure)
{
    TempHome home;
    const auto desktop = home.root.getChildFile ("Desktop");
    const auto documents = home.root.getChildFile ("Documents");

    // In a temporary home with neither folder, the report goes in the home folder itself. Once
    // Documents exists it is chosen, and Desktop wins over both.
    EXPECT_EQ (ThemeDebugReport::chooseReportFile(), home.root.getChildFile (ThemeDebugReport::fileName));
    ASSERT_TRUE (documents.createDirectory());
    EXPECT_EQ (ThemeDebugReport::chooseReportFile(), documents.getChildFile (ThemeDebugReport::fileName));
    ASSERT_TRUE (desktop.createDirectory());
    const auto reportFile = ThemeDebugReport::chooseReportFile();
    EXPECT_EQ (reportFile, desktop.getChildFile (ThemeDebugReport::fileName));

    // A stale, longer report is replaced as a whole; lines end in CR LF, with no byte-order mark.
    ASSERT_TRUE (reportFile.replaceWithText (juce::String::repeatedString ("stale\n", 5000)));
    ThemeDebugReport::Content content;
    content.themeName = "Vyr";
    const auto outcome = ThemeDebugReport::write (content, reportFile);
    EXPECT_TRUE (outcome.written);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (reportFile.loadFileAsData (bytes));
    const auto written = bytes.toString();
    // The report starts with its heading, with no byte-order mark before it.
    EXPECT_TRUE (written.startsWith ("=== Tobrin FRAMEWORK DEBUG INFO ===\r\n"));
    EXPECT_FALSE (written.contains ("stale"));
    // No bare LF remains once every CR LF is removed, so each line ends in CR LF.
    EXPECT_FALSE (written.replace ("\r\n", "").containsChar ('\n'));
    EXPECT_TRUE (written.endsWith ("File: " + reportFile.getFullPathName() + "\r\n"));

    // Something that cannot be replaced by a file (here a folder of that name that is not
    // empty): not written, and said so.
    ASSERT_TRUE (reportFile.deleteFile());
    // Creating a child file turns the report's path into a folder that is not empty.
    ASSERT_TRUE (reportFile.getChildFile ("keep").create());
    EXPECT_FALSE (ThemeDebugReport::write (content, reportFile).written);
}

TEST (ThemeController, ReloadFallsBackToTheUsualSourcesAndRefreshesEitherWay)
{
    TempFolder themes;
    ThemeController controller;
    EditorCallbacks editor;

    // With no file chosen, a reload reads the usual sources.
    controller.reloadTheme (editor.size(), editor.reloaded());
    finishLoading (controller);
    EXPECT_EQ (editor.calls, (std::vector<juce::String> { "size 836x450", "reloaded" })); // the embedded theme

    const auto mine = writeThemeFolder (themes.root, "Mine", "Mine.json", R"({ "global": { "canvasWidth": 900 } })");
    // Empty callbacks are accepted for a folder load.
    ASSERT_TRUE (controller.loadThemeFolder (mine, {}, {}));
    finishLoading (controller);
    ASSERT_TRUE (mine.getChildFile ("Mine.json").replaceWithText (R"({ "global": { "canvasWidth": 901 } })"));
    // Turning auto-refresh off leaves only the reload's own pair of callbacks.
    controller.setAutoRefresh (false, {}, {});
    editor.calls.clear();
    controller.reloadTheme (editor.size(), editor.reloaded());
    finishLoading (controller);
    // The width comes from the rewritten file, and the height falls back to 600.
    EXPECT_EQ (editor.calls, (std::vector<juce::String> { "size 901x600", "reloaded" }));

    // The chosen file vanished: the usual sources again.
    ASSERT_TRUE (mine.deleteRecursively());
    editor.calls.clear();
    controller.reloadTheme (editor.size(), editor.reloaded());
    finishLoading (controller);
    // Once the chosen file is gone, the reload again gives the embedded theme's canvas size.
    EXPECT_EQ (editor.calls, (std::vector<juce::String> { "size 836x450", "reloaded" }));
}
