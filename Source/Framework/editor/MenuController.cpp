/*
 * Builds and shows the editor's popup menus (settings with zoom, the preset tree and the preset
 * functions) and carries out their preset actions through the processor's preset manager. The
 * menus open asynchronously, so every action checks a weak_ptr to the controller's alive token
 * before it touches this, and holds the preset bar as a SafePointer. Saving runs through a chain:
 * saveCurrentPreset chooses between overwriting, a named save and the Save dialog;
 * askBeforeReplacing goes through the confirmReplace hook; reportCurrentSave and report turn
 * failures into onError calls. Launching programs and the clipboard go through function members
 * that the constructor fills.
 */
#include "MenuController.h"

#include "DetachedProcess.h"
#include "PresetFileName.h"
#include "PresetTreeOrder.h"
#include "processor/FrameworkProcessor.h"
#include "theme/ThemeManager.h"

namespace
{
    // Prefix of the failure details; the path that could not be written is appended to it.
    const juce::String notWritable ("The file may be read-only or the directory is not writable.\n\nPath: ");

    // The bar may have been deleted while a dialog or menu was open, so it is checked through the
    // SafePointer first.
    void refreshName (const juce::Component::SafePointer<PresetBar>& bar)
    {
        if (bar != nullptr)
            bar->refreshPresetName();
    }

    // With no callback from the editor, errors are dropped silently.
    void report (const ErrorCallback& onError, const juce::String& title, const juce::String& message, const juce::String& details)
    {
        if (onError)
            onError (title, message, details);
    }
}

MenuController::MenuController (FrameworkProcessor& p, TopBarButtonLookAndFeel& laf)
    : processor (p), lookAndFeel (laf)
{
    // Default hooks, kept in members so a caller can replace them before any menu action runs.
    launchProgram = &DetachedProcess::start;
    readClipboard = [] { return juce::SystemClipboard::getTextFromClipboard(); };
    writeClipboard = [] (const juce::String& text) { juce::SystemClipboard::copyTextToClipboard (text); };
}

PresetManager& MenuController::presets() const
{
    // Dereferenced unchecked: the processor must have a preset manager whenever a menu action
    // runs.
    return *processor.getPresetManager();
}

juce::PopupMenu::Options MenuController::menuOptions()
{
    // The item height comes from the theme's top bar, and is 24 when the theme sets none.
    return juce::PopupMenu::Options().withStandardItemHeight (
        Theme::ThemeManager::getInstance().topBar.dropdownItemHeight.value_or (24));
}

//==============================================================================
juce::PopupMenu MenuController::buildSettingsMenu (std::function<void (float)> zoomCallback, std::function<void()> aboutCallback,
                                                   std::function<void()> globalSettingsCallback, float currentZoom)
{
    // JUCE runs a chosen item's action from the message queue after the menu has closed: by
    // then the editor that handed in the callbacks may be gone, and with it this controller.
    const auto guarded = [weakAlive = std::weak_ptr<bool> (alive)] (std::function<void()> body) -> std::function<void()>
    {
        // The wrapper owns the callback. It runs the callback only while the controller's alive
        // token exists, and skips an empty callback.
        return [weakAlive, body = std::move (body)]
        {
            if (! weakAlive.expired() && body)
                body();
        };
    };

    juce::PopupMenu zoomMenu;
    zoomMenu.setLookAndFeel (&lookAndFeel);
    // A disabled label showing the zoom truncated to a whole percent, e.g. 1.234 gives "Current:
    // 123%".
    zoomMenu.addItem ("Current: " + juce::String ((int) (currentZoom * 100.0f)) + "%", false, false, [] {});
    zoomMenu.addSeparator();
    const std::pair<const char*, float> zooms[] = { { "50%", 0.5f },   { "75%", 0.75f }, { "100%", 1.0f }, { "125%", 1.25f },
                                                    { "150%", 1.5f }, { "175%", 1.75f }, { "200%", 2.0f } };
    // Each item's action copies zoomCallback and its own factor; factor is captured as factor =
    // factor because C++17 cannot capture a structured binding directly.
    for (const auto& [text, factor] : zooms)
        // Only "100%" is ever ticked: the other steps rarely match a zoom reached by dragging.
        zoomMenu.addItem (text, true, factor == 1.0f && currentZoom == 1.0f, guarded ([zoomCallback, factor = factor]
        {
            if (zoomCallback)
                zoomCallback (factor);
        }));

    juce::PopupMenu menu;
    menu.addSubMenu ("Zoom", zoomMenu);
    menu.addSeparator();
    // The callbacks are moved into their guarded wrappers, leaving these parameters empty
    // afterwards.
    menu.addItem ("Global Settings...", guarded (std::move (globalSettingsCallback)));
    menu.addSeparator();
    menu.addItem ("About", guarded (std::move (aboutCallback)));
    menu.setLookAndFeel (&lookAndFeel);
    return menu;
}

void MenuController::showSettingsMenu (juce::TextButton* settingsButton, std::function<void (float)> zoomCallback,
                                       std::function<void()> aboutCallback, std::function<void()> globalSettingsCallback,
                                       float currentZoom)
{
    auto menu = buildSettingsMenu (std::move (zoomCallback), std::move (aboutCallback), std::move (globalSettingsCallback), currentZoom);
    // lookAndFeel is shared by every menu this controller opens, so its per-menu state is reset
    // before each show and cleared again when this menu closes.
    lookAndFeel.clearUntickedSubmenuNames();
    lookAndFeel.untickedSubmenuNames.insert ("Zoom");

    auto options = menuOptions();
    if (settingsButton != nullptr)
    {
        // The "menuOpen" mark is set here and cleared in the close callback, which first checks
        // that the button still exists.
        settingsButton->getProperties().set ("menuOpen", true);
        settingsButton->repaint();
        // Anchors the menu to the button and makes it at least as wide as the button.
        options = options.withTargetComponent (settingsButton).withMinimumWidth (settingsButton->getWidth());
    }
    // The callback captures this but uses lookAndFeel only while alive is unexpired; the button is
    // reset first, because it has its own SafePointer check.
    menu.showMenuAsync (options, [button = juce::Component::SafePointer<juce::TextButton> (settingsButton),
                                  weakAlive = std::weak_ptr<bool> (alive), this] (int)
    {
        if (button != nullptr)
        {
            button->getProperties().set ("menuOpen", false);
            button->repaint();
        }
        if (! weakAlive.expired())
            lookAndFeel.clearUntickedSubmenuNames();
    });
}

//==============================================================================
bool MenuController::buildPresetMenu (juce::PopupMenu& menu, const PresetFolder& folder, const juce::String& currentName,
                                      PresetBar* bar, ErrorCallback onError)
{
    // Returns whether anything was added, so a folder with no presets anywhere below it adds no
    // empty submenu.
    bool added = false;
    for (const auto& subfolder : PresetTreeOrder::sortedSubfolders (folder))
    {
        juce::PopupMenu submenu;
        // Subfolders are built recursively and come before the folder's own presets, each group in
        // PresetTreeOrder's order.
        if (buildPresetMenu (submenu, subfolder, currentName, bar, onError))
        {
            menu.addSubMenu (subfolder.name, submenu);
            added = true;
        }
    }
    for (const auto& file : PresetTreeOrder::sortedPresets (folder))
    {
        const auto name = file.getFileNameWithoutExtension();
        // The tick compares names only, so a preset with the current name in another folder is
        // ticked too.
        menu.addItem (name, true, name == currentName,
                      [this, file, safeBar = juce::Component::SafePointer<PresetBar> (bar), onError, weakAlive = std::weak_ptr<bool> (alive)]
                      {
                          // The file is copied into the action; if the bar has been deleted,
                          // loadPresetFile receives null.
                          if (! weakAlive.expired())
                              loadPresetFile (file, safeBar.getComponent(), onError);
                      });
        added = true;
    }
    return added;
}

void MenuController::showPresetMenu (PresetBar* bar, ErrorCallback onError)
{
    juce::PopupMenu menu;
    // Built fresh on each show from scanPresets and the current preset name.
    buildPresetMenu (menu, presets().scanPresets(), presets().getCurrentPresetName(), bar, onError);
    menu.setLookAndFeel (&lookAndFeel);

    juce::Component::SafePointer<PresetBar> safeBar (bar);
    // Clears the name button's "menuOpen" mark; both the empty-tree exit and the close callback
    // use it.
    const auto clearMark = [safeBar]
    {
        if (safeBar != nullptr)
        {
            safeBar->nameButton.getProperties().set ("menuOpen", false);
            safeBar->nameButton.repaint();
        }
    };
    // An empty tree opens no menu window, so nothing would ever close it.
    if (menu.getNumItems() == 0)
    {
        clearMark();
        return;
    }

    // Without a bar, the menu is at least 170 pixels wide and opens without a target component.
    auto options = menuOptions().withMinimumWidth (bar != nullptr ? bar->nameButton.getWidth() : 170);
    if (bar != nullptr)
        options = options.withTargetComponent (&bar->nameButton);
    menu.showMenuAsync (options, [clearMark] (int) { clearMark(); });
}

juce::PopupMenu MenuController::buildPresetFunctionsMenu (PresetBar* bar, ErrorCallback onError)
{
    juce::Component::SafePointer<PresetBar> safeBar (bar);
    std::weak_ptr<bool> weakAlive (alive);
    // Each action holds its own copies of the bar and the callback, and does nothing once the
    // editor has gone.
    const auto action = [this, weakAlive] (std::function<void (MenuController&)> body)
    {
        // Copies this, the token and the body; the body receives the controller as a parameter
        // instead of capturing it.
        return [this, weakAlive, body]
        {
            if (! weakAlive.expired())
                body (*this);
        };
    };

    juce::PopupMenu menu;
    // Actions call through m and read the bar only when they run, getting null if it has been
    // deleted.
    menu.addItem ("Save Preset", action ([safeBar, onError] (MenuController& m) { m.saveCurrentPreset (false, safeBar.getComponent(), onError); }));
    menu.addItem ("Save Preset As...", action ([safeBar, onError] (MenuController& m) { m.saveCurrentPreset (true, safeBar.getComponent(), onError); }));
    menu.addItem ("Save Current As Default", action ([safeBar, onError] (MenuController& m) { m.saveCurrentAsDefault (safeBar.getComponent(), onError); }));
    menu.addSeparator();
    menu.addItem ("Open Preset...", action ([safeBar, onError] (MenuController& m) { m.showOpenPresetDialog (safeBar.getComponent(), onError); }));
    menu.addItem ("Show Preset Folder", action ([] (MenuController& m) { m.showPresetFolder(); }));
    menu.addItem ("Refresh Preset List", action ([safeBar] (MenuController& m) { m.refreshPresetMenu (safeBar.getComponent()); }));
    menu.addSeparator();
    menu.addItem ("Copy Preset to Clipboard", action ([] (MenuController& m) { m.copyPresetToClipboard(); }));
    menu.addItem ("Paste Preset from Clipboard", action ([safeBar, onError] (MenuController& m) { m.pastePresetFromClipboard (safeBar.getComponent(), onError); }));
    menu.setLookAndFeel (&lookAndFeel);
    return menu;
}

void MenuController::showPresetFunctionsMenu (PresetBar* bar, ErrorCallback onError)
{
    auto menu = buildPresetFunctionsMenu (bar, onError);
    // compactPopupItems on the shared look-and-feel stays true while this menu is open. The close
    // callback resets it, but only if the controller still exists.
    lookAndFeel.compactPopupItems = true;

    auto options = menuOptions();
    if (bar != nullptr)
    {
        // The bar's open mark is set here and cleared on close through the SafePointer.
        bar->setFunctionsMenuOpen (true);
        options = options.withTargetComponent (&bar->functionsButton);
    }
    menu.showMenuAsync (options, [safeBar = juce::Component::SafePointer<PresetBar> (bar),
                                  weakAlive = std::weak_ptr<bool> (alive), this] (int)
    {
        if (! weakAlive.expired())
            lookAndFeel.compactPopupItems = false;
        if (safeBar != nullptr)
            safeBar->setFunctionsMenuOpen (false);
    });
}

void MenuController::refreshPresetMenu (PresetBar* bar)
{
    if (bar == nullptr)
        return;
    // The bar's onShowPresetMenu runs 100 ms later from a timer, and only if the bar still exists
    // and has a handler.
    juce::Timer::callAfterDelay (100, [safeBar = juce::Component::SafePointer<PresetBar> (bar)]
    {
        if (safeBar != nullptr && safeBar->onShowPresetMenu)
            safeBar->onShowPresetMenu();
    });
}

//==============================================================================
void MenuController::saveCurrentPreset (bool saveAs, PresetBar* bar, ErrorCallback onError)
{
    const auto name = presets().getCurrentPresetName();
    // Example: with the current name "Default", the dialog opens with an empty suggestion, so
    // "Save Preset" never overwrites Default.preset; saveCurrentAsDefault writes it instead.
    if (saveAs || name == "Default")
    {
        showSavePresetDialog (name == "Default" ? juce::String() : name, bar, onError);
        return;
    }

    const auto currentFile = presets().getCurrentPresetFile();
    // An empty File means there is no current file.
    if (currentFile != juce::File() && currentFile.existsAsFile())
    {
        // A file a host's project named may be anything of the user's: it is replaced unasked
        // only when it is one of our presets in the preset folder, or the user chose it here.
        if (presets().maySaveOverCurrentFileUnasked())
        {
            reportCurrentSave (presets().savePreset (currentFile), name, bar, onError);
            return;
        }
        // The save runs only after confirmReplace calls back; the captured bar may be gone by
        // then.
        askBeforeReplacing (currentFile, [currentFile, name, safeBar = juce::Component::SafePointer<PresetBar> (bar), onError] (MenuController& m)
        {
            m.reportCurrentSave (m.presets().savePreset (currentFile), name, safeBar.getComponent(), onError);
        });
        return;
    }

    // No file of its own (a pasted preset, a name from a host's project) or it was deleted or
    // moved: the name is not a path, so it becomes a plain file name in the preset folder, and
    // another preset of that name is replaced only when the user agrees.
    const auto target = presets().getPresetFolder().getChildFile (PresetFileName::fromPresetName (name) + ".preset");
    // exists() rather than existsAsFile(): a directory with that name also needs the user's
    // consent.
    if (target.exists())
    {
        askBeforeReplacing (target, [target, name, safeBar = juce::Component::SafePointer<PresetBar> (bar), onError] (MenuController& m)
        {
            m.saveNamedPreset (target, name, safeBar.getComponent(), onError);
        });
        return;
    }
    saveNamedPreset (target, name, bar, onError);
}

void MenuController::saveNamedPreset (const juce::File& file, const juce::String& name, PresetBar* bar, ErrorCallback onError)
{
    // The preset folder may not exist yet. The save is attempted and reported even if creating the
    // folder fails.
    PresetManager::ensureDirectoryExists (presets().getPresetFolder());
    reportCurrentSave (presets().savePresetToFile (file, name), name, bar, onError);
}

void MenuController::reportCurrentSave (bool saved, const juce::String& name, PresetBar* bar, const ErrorCallback& onError)
{
    if (saved)
    {
        refreshName (bar);
        return;
    }
    // The details name the current file when it exists, and otherwise the preset folder.
    const auto currentFile = presets().getCurrentPresetFile();
    report (onError, "Preset Save Failed", "Could not save the preset \"" + name + "\".",
            notWritable + (currentFile.existsAsFile() ? currentFile : presets().getPresetFolder()).getFullPathName());
}

void MenuController::askBeforeReplacing (const juce::File& existing, std::function<void (MenuController&)> save)
{
    // Without a confirmReplace hook the save does not happen and no error is reported.
    if (! confirmReplace)
        return;
    // The save runs if the hook calls this continuation, and only while the controller's alive
    // token exists.
    confirmReplace (existing, [this, weakAlive = std::weak_ptr<bool> (alive), save = std::move (save)]
    {
        if (! weakAlive.expired())
            save (*this);
    });
}

void MenuController::showSavePresetDialog (const juce::String& suggestedName, PresetBar* bar, ErrorCallback onError)
{
    // The chooser captures a shared pointer to itself in its callback, which keeps it alive until
    // the dialog finishes.
    auto chooser = std::make_shared<juce::FileChooser> ("Save Preset", saveDialogStartFile (suggestedName), "*.preset");
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting,
                          [this, chooser, safeBar = juce::Component::SafePointer<PresetBar> (bar), onError,
                           weakAlive = std::weak_ptr<bool> (alive)] (const juce::FileChooser& finished)
                          {
                              if (! weakAlive.expired())
                                  savePresetToFile (finished.getResult(), safeBar.getComponent(), onError);
                          });
}

juce::File MenuController::saveDialogStartFile (const juce::String& suggestedName) const
{
    // The suggestion is the current preset's name: a plain name in the preset folder, as for
    // "Save Preset".
    return presets().getPresetFolder().getChildFile (PresetFileName::fromPresetName (suggestedName) + ".preset");
}

// Example: "Pad.txt" becomes "Pad.preset" beside it, and "Pad" also becomes "Pad.preset".
juce::File MenuController::withPresetExtension (const juce::File& chosen)
{
    if (chosen.getFileExtension() == ".preset")
        return chosen;
    // A long name typed in the dialog still gets its extension within the name's limit.
    const auto stem = PresetFileName::fitWithExtension (chosen.getFileNameWithoutExtension());
    return chosen.getSiblingFile (stem + ".preset");
}

void MenuController::savePresetToFile (const juce::File& chosen, PresetBar* bar, ErrorCallback onError)
{
    // A cancelled dialog gives the empty File, and the save ends here.
    if (chosen == juce::File())
        return;
    const auto file = withPresetExtension (chosen);
    // The dialog warned about the name as typed; a renamed file that exists is another one.
    if (file != chosen && file.exists())
    {
        askBeforeReplacing (file, [file, safeBar = juce::Component::SafePointer<PresetBar> (bar), onError] (MenuController& m)
        {
            m.saveChosenPreset (file, safeBar.getComponent(), onError);
        });
        return;
    }
    saveChosenPreset (file, bar, onError);
}

void MenuController::saveChosenPreset (const juce::File& file, PresetBar* bar, const ErrorCallback& onError)
{
    if (presets().savePreset (file))
        refreshName (bar);
    else
        report (onError, "Preset Save Failed", "Could not save the preset to the selected location.",
                notWritable + file.getFullPathName());
}

void MenuController::saveCurrentAsDefault (PresetBar* bar, ErrorCallback onError)
{
    const auto folder = presets().getPresetFolder();
    PresetManager::ensureDirectoryExists (folder);
    // Always writes Default.preset in the preset folder under the name "Default", replacing any
    // existing file without asking.
    if (presets().savePresetToFile (folder.getChildFile ("Default.preset"), "Default"))
        refreshName (bar);
    else
        report (onError, "Preset Save Failed", "Could not save the default preset.", notWritable + folder.getFullPathName());
}

void MenuController::showOpenPresetDialog (PresetBar* bar, ErrorCallback onError)
{
    // The dialog starts in the preset folder and filters for *.preset, but openPresetFile checks
    // the extension again.
    auto chooser = std::make_shared<juce::FileChooser> ("Open Preset", presets().getPresetFolder(), "*.preset");
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [this, chooser, safeBar = juce::Component::SafePointer<PresetBar> (bar), onError,
                           weakAlive = std::weak_ptr<bool> (alive)] (const juce::FileChooser& finished)
                          {
                              if (! weakAlive.expired())
                                  openPresetFile (finished.getResult(), safeBar.getComponent(), onError);
                          });
}

void MenuController::openPresetFile (const juce::File& chosen, PresetBar* bar, ErrorCallback onError)
{
    if (chosen == juce::File())
        return;
    // Example: choosing "Pad.xml" reports "Found: .xml"; a file with no extension shows an empty
    // Found.
    if (chosen.getFileExtension() != ".preset")
    {
        report (onError, "Invalid File Type", "Please select a valid preset file.",
                "Expected: .preset file\nFound: " + chosen.getFileExtension());
        return;
    }
    loadPresetFile (chosen, bar, onError);
}

void MenuController::loadPresetFile (const juce::File& file, PresetBar* bar, ErrorCallback onError)
{
    // When loading fails, the result carries the title, message and details for the error report.
    const auto result = presets().loadPreset (file);
    if (result.success)
        refreshName (bar);
    else
        report (onError, result.title, result.message, result.details);
}

bool MenuController::revealFolder (const juce::File& folder, const std::function<bool (const juce::StringArray&)>& launch)
{
    // Example: the folder /x gives the command "xdg-open /x". Returns false when no launcher is
    // set or the launch fails.
    return launch != nullptr && launch (juce::StringArray { "xdg-open", folder.getFullPathName() });
}

void MenuController::showPresetFolder()
{
    const auto folder = presets().getPresetFolder();
    // The folder is created first so that there is a folder to open.
    if (! folder.isDirectory())
        folder.createDirectory();
    revealFolder (folder, launchProgram);
}

void MenuController::copyPresetToClipboard()
{
    const auto text = presets().getPresetAsXmlText();
    // An empty preset text leaves the clipboard as it was.
    if (text.isNotEmpty() && writeClipboard)
        writeClipboard (text);
}

void MenuController::pastePresetFromClipboard (PresetBar* bar, ErrorCallback onError)
{
    // Without a reader hook the clipboard counts as empty, and the user is told so.
    const auto text = readClipboard ? readClipboard() : juce::String();
    if (text.isEmpty())
    {
        report (onError, "Empty Clipboard", "The clipboard is empty.", "Copy a preset first using 'Copy Preset to Clipboard'");
        return;
    }
    // A pasted preset has no file of its own, so a later "Save Preset" takes the named-file path
    // in saveCurrentPreset.
    const auto result = presets().loadPresetFromXmlText (text);
    if (result.success)
        refreshName (bar);
    else
        report (onError, result.title, result.message, result.details);
}
