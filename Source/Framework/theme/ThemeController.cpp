#include "ThemeController.h"

#include "ThemeSource.h"

ThemeController::ThemeController()
{
    Theme::ThemeManager::getInstance().addListener (this);
}

ThemeController::~ThemeController()
{
    *alive = false;
    Theme::ThemeManager::getInstance().removeListener (this);
}

void ThemeController::sendCanvasSize (const SizeCallback& onSize)
{
    const auto& global = Theme::ThemeManager::getInstance().global;
    if (onSize != nullptr && global.canvasWidth.has_value() && global.canvasHeight.has_value())
        onSize (*global.canvasWidth, *global.canvasHeight);
}

void ThemeController::loadThemeFromFile (SizeCallback onSize, ReloadedCallback onReloaded)
{
    auto chooser = std::make_shared<juce::FileChooser> ("Select Theme Folder",
                                                        Theme::ThemeSource::getModuleFolder(),
                                                        juce::String(),
                                                        true);
    const auto flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;
    chooser->launchAsync (flags, [this, chooser, weakAlive = std::weak_ptr<bool> (alive),
                                  onSize = std::move (onSize), onReloaded = std::move (onReloaded)] (const juce::FileChooser& completed)
    {
        const auto stillAlive = weakAlive.lock();
        if (stillAlive == nullptr || ! *stillAlive)
            return;
        const auto folder = completed.getResult();
        if (folder.isDirectory())
            loadThemeFolder (folder, onSize, onReloaded);
    });
}

bool ThemeController::loadThemeFolder (const juce::File& folder, SizeCallback onSize, ReloadedCallback onReloaded)
{
    if (! folder.isDirectory())
        return false;
    const auto themeFile = folder.getChildFile (folder.getFileName() + ".json");
    if (! themeFile.existsAsFile() || ! Theme::ThemeManager::getInstance().loadThemeFromFile (themeFile))
        return false;

    themeFilePath = themeFile.getFullPathName();
    themeName = themeFile.getFileNameWithoutExtension();
    sendCanvasSize (onSize);
    if (onReloaded != nullptr)
        onReloaded();
    autoRefresh = true;
    onThemeSize = std::move (onSize);
    onThemeReloaded = std::move (onReloaded);
    return true;
}

void ThemeController::reloadTheme (SizeCallback onSize, ReloadedCallback onReloaded)
{
    const juce::File chosen (themeFilePath.isNotEmpty() ? juce::File (themeFilePath) : juce::File());
    const bool reloadedChosen = themeFilePath.isNotEmpty() && chosen.existsAsFile()
                                && Theme::ThemeManager::getInstance().loadThemeFromFile (chosen);
    if (! reloadedChosen)
        Theme::initializeThemeSystem();

    sendCanvasSize (onSize);
    if (onReloaded != nullptr)
        onReloaded();
}

void ThemeController::setAutoRefresh (bool enabled, SizeCallback onSize, ReloadedCallback onReloaded)
{
    autoRefresh = enabled;
    if (! enabled)
        return;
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
    if (! autoRefresh || onThemeReloaded == nullptr)
        return;
    sendCanvasSize (onThemeSize);
    onThemeReloaded();
}

ThemeDebugReport::Outcome ThemeController::writeDebugInfo (const std::vector<juce::Component*>& sliders,
                                                           ThemeDebugReport::ActionSectionWriter appendActionSection)
{
    ThemeDebugReport::Content content { themeName, themeFilePath, sliders, std::move (appendActionSection) };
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
