/*
 * Drives theme loading for the editor. A folder choice or a reload request becomes a reader
 * function, and startLoad runs it through an AsyncThemeLoader. The loader's finish callback
 * commits the theme and calls the editor back with the canvas size and a refresh. The chosen path,
 * theme name and stored callbacks are shared with the ThemeManager listener, which replays those
 * callbacks on later theme changes while auto-refresh is on. A shared alive flag lets deferred
 * callbacks see that this object is gone.
 */
#include "ThemeController.h"

#include "ThemeSource.h"

ThemeController::ThemeController()
{
    Theme::ThemeManager::getInstance().addListener (this);
}

ThemeController::~ThemeController()
{
    *alive = false;
    loader.reset(); // cancels a load in progress
    Theme::ThemeManager::getInstance().removeListener (this);
}

void ThemeController::sendCanvasSize (const SizeCallback& onSize)
{
    const auto& global = Theme::ThemeManager::getInstance().global;
    // Nothing is sent unless the callback exists and the theme gives both width and height.
    if (onSize != nullptr && global.canvasWidth.has_value() && global.canvasHeight.has_value())
        onSize (*global.canvasWidth, *global.canvasHeight);
}

void ThemeController::loadThemeFromFile (SizeCallback onSize, ReloadedCallback onReloaded)
{
    // Held by a shared pointer that the completion lambda captures, so the chooser stays alive
    // while its dialog is open.
    auto chooser = std::make_shared<juce::FileChooser> ("Select Theme Folder",
                                                        Theme::ThemeSource::getModuleFolder(),
                                                        juce::String(),
                                                        true);
    const auto flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;
    chooser->launchAsync (flags, [this, chooser, weakAlive = std::weak_ptr<bool> (alive),
                                  onSize = std::move (onSize), onReloaded = std::move (onReloaded)] (const juce::FileChooser& completed)
    {
        const auto stillAlive = weakAlive.lock();
        // Checked before this is touched: lock fails once the shared flag is freed, and the value
        // reads false once the destructor has run.
        if (stillAlive == nullptr || ! *stillAlive)
            return;
        const auto folder = completed.getResult();
        if (folder.isDirectory())
            loadThemeFolder (folder, onSize, onReloaded);
    });
}

void ThemeController::startLoad (AsyncThemeLoader::CancellableThemeReader reader, std::function<void (bool)> onDone)
{
    // Replacing the pointer destroys any loader still running, which is how a new load supersedes
    // the old one.
    loader = std::make_unique<AsyncThemeLoader> (std::move (reader));
    loader->onFinished = [this, onDone = std::move (onDone)]
    {
        // Kept until this returns; a callback below may start the next load.
        const auto finished = std::move (loader);
        // Moving the loader out first makes isLoading false during onDone; succeeded() is checked
        // first, so a failed read is never committed.
        onDone (finished->succeeded() && finished->commitOnMessageThread());
    };
    loader->startLoading();
}

bool ThemeController::loadThemeFolder (const juce::File& folder, SizeCallback onSize, ReloadedCallback onReloaded)
{
    if (! folder.isDirectory())
        return false;
    // For example, the folder Themes/Dark is read from Themes/Dark/Dark.json.
    const auto themeFile = folder.getChildFile (folder.getFileName() + ".json");
    if (! themeFile.existsAsFile())
        return false;

    startLoad ([themeFile] (const std::atomic<bool>& cancelled)
               {
                   Theme::ThemeLoadBudget budget (cancelled);
                   // The budget is built on the loader task around the cancel flag, so the parse
                   // can see a cancellation.
                   return Theme::ParsedTheme::fromFile (themeFile, budget);
               },
               [this, themeFile, onSize = std::move (onSize), onReloaded = std::move (onReloaded)] (bool committed) mutable
               {
                   if (! committed)
                       return;
                   // Path and name change only after a commit, so a failed load leaves the
                   // previous theme's details in place.
                   themeFilePath = themeFile.getFullPathName();
                   themeName = themeFile.getFileNameWithoutExtension();
                   sendCanvasSize (onSize);
                   if (onReloaded != nullptr)
                       onReloaded();
                   // The editor is refreshed through the passed callbacks first; storing them
                   // afterwards makes them the ones themeChanged replays.
                   autoRefresh = true;
                   onThemeSize = std::move (onSize);
                   onThemeReloaded = std::move (onReloaded);
               });
    return true;
}

void ThemeController::reloadTheme (SizeCallback onSize, ReloadedCallback onReloaded)
{
    const auto chosen = themeFilePath;
    startLoad ([chosen] (const std::atomic<bool>& cancelled)
               {
                   if (chosen.isNotEmpty() && juce::File (chosen).existsAsFile())
                   {
                       Theme::ThemeLoadBudget budget (cancelled);
                       if (auto theme = Theme::ParsedTheme::fromFile (juce::File (chosen), budget))
                           return theme;
                   }
                   // Reached when no file was chosen, the file is gone, or it did not parse.
                   return Theme::ThemeSource::readTheme (cancelled);
               },
               [onSize = std::move (onSize), onReloaded = std::move (onReloaded)] (bool)
               {
                   sendCanvasSize (onSize);
                   if (onReloaded != nullptr)
                       onReloaded();
               });
}

void ThemeController::setAutoRefresh (bool enabled, SizeCallback onSize, ReloadedCallback onReloaded)
{
    autoRefresh = enabled;
    if (! enabled)
        return;
    // Auto-refresh stays off unless a chosen theme file still exists; turning it off keeps the
    // stored callbacks.
    if (themeFilePath.isEmpty() || ! juce::File (themeFilePath).existsAsFile())
    {
        autoRefresh = false;
        return;
    }
    onThemeSize = std::move (onSize);
    onThemeReloaded = std::move (onReloaded);
}

void ThemeController::themeChanged()
{
    // A commit elsewhere (a test, a tool) may tell this off the message thread; the editor
    // hears of it only there.
    if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        juce::MessageManager::callAsync ([this, weakAlive = std::weak_ptr<bool> (alive)]
        {
            const auto stillAlive = weakAlive.lock();
            if (stillAlive != nullptr && *stillAlive)
                themeChanged();
        });
        return;
    }
    if (! autoRefresh || onThemeReloaded == nullptr)
        return;
    sendCanvasSize (onThemeSize);
    onThemeReloaded();
}

ThemeDebugReport::Outcome ThemeController::writeDebugInfo (const std::vector<juce::Component*>& sliders,
                                                           ThemeDebugReport::ActionSectionWriter appendActionSection)
{
    ThemeDebugReport::Content content { themeName, themeFilePath, sliders, std::move (appendActionSection) };
    // The file is picked before writing, so the message below names the same path whether or not
    // the write succeeded.
    const auto outcome = ThemeDebugReport::write (content, ThemeDebugReport::chooseReportFile());
    const auto path = outcome.file.getFullPathName();

    if (outcome.written)
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, "Debug Info Saved",
                                                "Debug information has been saved to:\n\n" + path, "OK");
    else
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Debug Info Not Saved",
                                                "The debug information could not be written to:\n\n" + path, "OK");
    return outcome;
}
