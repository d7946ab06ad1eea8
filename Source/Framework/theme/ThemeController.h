#pragma once

#include "ThemeDebugReport.h"
#include "ThemeManager.h"

#include <functional>
#include <memory>

/** The editor's handle on which theme is in use: load a theme from a chosen folder, reload
    it after editing, re-lay-out the editor on every theme change (auto-refresh), and write
    the debug report. Message thread only. */
class ThemeController : public Theme::ThemeManager::Listener
{
public:
    using SizeCallback = std::function<void (int width, int height)>;
    using ReloadedCallback = std::function<void()>;

    ThemeController();
    ~ThemeController() override;

    /** Opens a folder chooser and returns; the chosen folder goes to loadThemeFolder. */
    void loadThemeFromFile (SizeCallback onSize, ReloadedCallback onReloaded);

    /** Loads <folder>/<folder name>.json. On success the editor gets the canvas size and a
        refresh, and auto-refresh turns on; otherwise nothing changes. */
    bool loadThemeFolder (const juce::File& folder, SizeCallback onSize, ReloadedCallback onReloaded);

    /** Reloads the chosen file, or the usual theme sources when there is none (or it fails),
        then refreshes the editor either way. */
    void reloadTheme (SizeCallback onSize, ReloadedCallback onReloaded);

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

    /** Cleared on destruction, so a chooser that completes after the editor closed does nothing. */
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};
