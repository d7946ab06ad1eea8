#pragma once

#include "AsyncThemeLoader.h"
#include "ThemeDebugReport.h"
#include "ThemeManager.h"

#include <functional>
#include <memory>

/** The editor's handle on which theme is in use: load a theme from a chosen folder, reload
    it after editing, re-lay-out the editor on every theme change (auto-refresh), and write
    the debug report. Message thread only. Themes are read on a loader task, never on the
    message thread (a theme from anywhere may be slow to read); their outcome arrives later on
    the message thread. One load at a time: a new one cancels the one in progress. */
class ThemeController : public Theme::ThemeManager::Listener
{
public:
    using SizeCallback = std::function<void (int width, int height)>;
    using ReloadedCallback = std::function<void()>;

    ThemeController();
    ~ThemeController() override;

    /** Opens a folder chooser and returns; the chosen folder goes to loadThemeFolder. */
    void loadThemeFromFile (SizeCallback onSize, ReloadedCallback onReloaded);

    /** Starts loading <folder>/<folder name>.json; false (and nothing changes) when the folder
        has no such file. Once it has loaded, the editor gets the canvas size and a refresh, and
        auto-refresh turns on; a theme that fails to load changes nothing. */
    bool loadThemeFolder (const juce::File& folder, SizeCallback onSize, ReloadedCallback onReloaded);

    /** Starts reloading the chosen file, or the usual theme sources when there is none (or it
        fails), then refreshes the editor either way. */
    void reloadTheme (SizeCallback onSize, ReloadedCallback onReloaded);

    /** True from the start of a load until its outcome has been handled. */
    bool isLoading() const noexcept { return loader != nullptr; }

    void setAutoRefresh (bool enabled, SizeCallback onSize, ReloadedCallback onReloaded);

    /** Writes the report (Desktop, else documents folder) and tells the user where it went,
        or that it could not be written. */
    ThemeDebugReport::Outcome writeDebugInfo (const std::vector<juce::Component*>& sliders,
                                              ThemeDebugReport::ActionSectionWriter appendActionSection = {});

    void themeChanged() override;

    juce::String themeFilePath;
    juce::String themeName { "Vyr" };
    bool autoRefresh = false;
    SizeCallback onThemeSize;
    ReloadedCallback onThemeReloaded;

private:
    static void sendCanvasSize (const SizeCallback& onSize);

    /** Reads a theme on a loader task; on the message thread afterwards, commits it when it
        loaded and calls onDone with whether it did. */
    void startLoad (AsyncThemeLoader::CancellableThemeReader reader, std::function<void (bool committed)> onDone);

    std::unique_ptr<AsyncThemeLoader> loader;

    /** Cleared on destruction, so a chooser that completes after the editor closed does nothing. */
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};
