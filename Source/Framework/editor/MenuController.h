#pragma once

#include "PresetBar.h"
#include "TopBarButtonLookAndFeel.h"
#include "processor/GlobalSettingsStore.h"
#include "processor/PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

class FrameworkProcessor;

/** The top bar's menus: settings (zoom, global settings, about), the preset tree, and the
    preset functions (save, save as, default, open, show folder, refresh, copy, paste) with the
    file operations behind them. Every menu is asynchronous; the button that opened it carries
    "menuOpen" while it is open. Failures go to the error callback given with each menu.
    Message thread only. */
class MenuController
{
public:
    MenuController (FrameworkProcessor& processor, TopBarButtonLookAndFeel& lookAndFeel);

    void showSettingsMenu (juce::TextButton* settingsButton, std::function<void (float)> zoomCallback,
                           std::function<void()> aboutCallback, std::function<void()> globalSettingsCallback,
                           float currentZoom);
    void showPresetMenu (PresetBar* bar, ErrorCallback onError);
    void showPresetFunctionsMenu (PresetBar* bar, ErrorCallback onError);

    // The menus as they are shown, built without showing them.
    juce::PopupMenu buildSettingsMenu (std::function<void (float)> zoomCallback, std::function<void()> aboutCallback,
                                       std::function<void()> globalSettingsCallback, float currentZoom);
    bool buildPresetMenu (juce::PopupMenu& menu, const PresetFolder& folder, const juce::String& currentName,
                          PresetBar* bar, ErrorCallback onError);
    juce::PopupMenu buildPresetFunctionsMenu (PresetBar* bar, ErrorCallback onError);

    // Preset file operations.
    /** "Save Preset" (over the current file, else into a file named after the preset in the
        preset folder) or "Save Preset As..." (the save dialog). */
    void saveCurrentPreset (bool saveAs, PresetBar* bar, ErrorCallback onError);
    void showSavePresetDialog (const juce::String& suggestedName, PresetBar* bar, ErrorCallback onError);
    /** The file the save dialog opens on: the suggested name ("Untitled" when empty) as a plain
        file name in the preset folder. */
    juce::File saveDialogStartFile (const juce::String& suggestedName) const;
    /** The save dialog's result: an empty file (cancelled) does nothing. When the ".preset"
        fix-up names another file that exists, it is replaced only after confirmReplace. */
    void savePresetToFile (const juce::File& chosen, PresetBar* bar, ErrorCallback onError);
    void saveCurrentAsDefault (PresetBar* bar, ErrorCallback onError);
    void showOpenPresetDialog (PresetBar* bar, ErrorCallback onError);
    /** The open dialog's result: an empty file (cancelled) does nothing. */
    void openPresetFile (const juce::File& chosen, PresetBar* bar, ErrorCallback onError);
    void loadPresetFile (const juce::File& file, PresetBar* bar, ErrorCallback onError);
    void showPresetFolder();
    void copyPresetToClipboard();
    void pastePresetFromClipboard (PresetBar* bar, ErrorCallback onError);

    /** ".preset" for a chosen file: any other extension (also ".PRESET") is replaced, none is added. */
    static juce::File withPresetExtension (const juce::File& chosen);

    /** Opens a folder in the file browser: xdg-open with the path as its one argument, never
        through a shell, so quotes, "$()" or ";" in a folder name stay part of the name. */
    static bool revealFolder (const juce::File& folder, const std::function<bool (const juce::StringArray&)>& launch);

    /** Asks whether an existing preset file may be replaced, and calls replace only when the
        user agrees; the editor shows its "Replace Preset?" modal. Without it nothing existing
        is replaced. */
    std::function<void (const juce::File& existing, std::function<void()> replace)> confirmReplace;
    /** Starts a program from an argument vector; replaceable in tests. */
    std::function<bool (const juce::StringArray&)> launchProgram;
    /** The system clipboard; replaceable in tests. */
    std::function<juce::String()> readClipboard;
    std::function<void (const juce::String&)> writeClipboard;

private:
    void refreshPresetMenu (PresetBar* bar);
    /** Saves under a preset name into a file in the preset folder ("Save Preset" without a file). */
    void saveNamedPreset (const juce::File& file, const juce::String& name, PresetBar* bar, ErrorCallback onError);
    void reportCurrentSave (bool saved, const juce::String& name, PresetBar* bar, const ErrorCallback& onError);
    /** Saves into the file the save dialog gave (its extension already fixed). */
    void saveChosenPreset (const juce::File& file, PresetBar* bar, const ErrorCallback& onError);
    /** Runs save once the user has agreed to replace the existing file; nothing otherwise. */
    void askBeforeReplacing (const juce::File& existing, std::function<void (MenuController&)> save);
    PresetManager& presets() const;
    static juce::PopupMenu::Options menuOptions();

    FrameworkProcessor& processor;
    TopBarButtonLookAndFeel& lookAndFeel;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (MenuController)
};
