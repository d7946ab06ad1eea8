// The top bar's menus inspected before they are shown, the preset file operations with their
// error texts, the preset bar's wrap-around navigation and the oversampling control, all on a
// real processor with a real preset folder in a temporary home.

#include "editor/FrameworkEditor.h"
#include "editor/MenuController.h"
#include "editor/OversamplingControl.h"
#include "editor/PresetBar.h"
#include "editor/PresetFileName.h"
#include "processor/FrameworkProcessor.h"

#include "support/TempFolder.h"
#include "support/TempHome.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    // A flat copy of one popup menu entry's text and flags, so whole menus can be compared as
    // plain values.
    struct Item
    {
        juce::String text;
        bool ticked = false, enabled = true, submenu = false, separator = false, header = false;
    };

    // Walks only the menu's own entries, not its submenus, so a submenu appears as one entry with
    // submenu set.
    std::vector<Item> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<Item> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& i = it.getItem();
            items.push_back ({ i.text, i.isTicked, i.isEnabled, i.subMenu != nullptr, i.isSeparator, i.isSectionHeader });
        }
        return items;
    }

    // Searches the menu and every submenu and returns the first entry whose text matches exactly,
    // or null. The pointer points into the menu, so it can only be used while that menu lives
    // unchanged.
    juce::PopupMenu::Item* findItem (juce::PopupMenu& menu, const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == text)
                return &it.getItem();
        return nullptr;
    }

    // Separators have no text of their own, so they are written as "---" to keep the grouping
    // visible in comparisons.
    juce::StringArray texts (const std::vector<Item>& items)
    {
        juce::StringArray result;
        for (const auto& item : items)
            result.add (item.separator ? "---" : item.text);
        return result;
    }

    // Records every error the code under test reports instead of showing it. The callback captures
    // this, so the Errors must outlive any menu or call that holds it.
    struct Errors
    {
        struct Entry { juce::String title, message, details; };
        std::vector<Entry> entries;
        ErrorCallback callback()
        {
            return [this] (const juce::String& t, const juce::String& m, const juce::String& d) { entries.push_back ({ t, m, d }); };
        }
    };

    /** A processor with its look-and-feels, controller and preset bar, in a temporary home. */
    struct Rig
    {
        // Declared first, so the processor and its preset folder are created inside the temporary
        // home and are destroyed before it. The members after it are built in order, each from the
        // ones above.
        TempHome home;
        FrameworkProcessor processor;
        TopBarButtonLookAndFeel buttonLook;
        PresetButtonLookAndFeel presetLook;
        MenuController menus { processor, buttonLook };
        PresetBar bar { *processor.getPresetManager(), presetLook, buttonLook };
        Errors errors;

        PresetManager& presets() { return *processor.getPresetManager(); }
        juce::File folder() { return presets().getPresetFolder(); }

        // Creates any missing parent folders, then saves the current state under the file's stem
        // as the preset name, failing the test if the save fails.
        juce::File writePreset (const juce::String& relativePath)
        {
            const auto file = folder().getChildFile (relativePath);
            file.getParentDirectory().createDirectory();
            EXPECT_TRUE (presets().savePresetToFile (file, file.getFileNameWithoutExtension()));
            return file;
        }
    };
}

TEST (SettingsMenu, ZoomSubmenuTextsAndTheOneTick)
{
    Rig rig;
    struct Case
    {
        float zoom;
        const char* current;
        bool hundredTicked;
    };
    // 0.999 reads "99%", so the percentage is cut, not rounded. Only in the exact 1.0 case is any
    // step expected to be ticked, and then only "100%".
    const Case cases[] = { { 1.0f, "Current: 100%", true }, { 1.1f, "Current: 110%", false }, { 0.999f, "Current: 99%", false },
                           { 1.5f, "Current: 150%", false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.zoom);
        std::vector<float> chosen;
        auto menu = rig.menus.buildSettingsMenu ([&] (float z) { chosen.push_back (z); }, {}, {}, c.zoom);
        EXPECT_EQ (texts (itemsOf (menu)), juce::StringArray ({ "Zoom", "---", "Global Settings...", "---", "About" }));

        auto* zoom = findItem (menu, "Zoom");
        ASSERT_NE (zoom, nullptr);
        ASSERT_NE (zoom->subMenu, nullptr);
        const auto zoomItems = itemsOf (*zoom->subMenu);
        // The current-zoom row heads the submenu, above a separator and the seven steps.
        EXPECT_EQ (texts (zoomItems), juce::StringArray ({ c.current, "---", "50%", "75%", "100%", "125%", "150%", "175%", "200%" }));
        // The current-zoom row only shows the value and cannot be chosen.
        EXPECT_FALSE (zoomItems[0].enabled);
        // Starts at 2 to skip the current-zoom row and the separator.
        for (size_t i = 2; i < zoomItems.size(); ++i)
            EXPECT_EQ (zoomItems[i].ticked, zoomItems[i].text == "100%" && c.hundredTicked) << zoomItems[i].text;

        // Running the action directly calls the zoom callback with that step's factor, 0.75 for
        // "75%".
        findItem (menu, "75%")->action();
        ASSERT_EQ (chosen.size(), 1u);
        EXPECT_FLOAT_EQ (chosen[0], 0.75f);
    }
}

// JUCE runs a chosen item's action after the menu has closed, through the message queue: an
// editor deleted in between must not be called back.
TEST (SettingsMenu, ItemsChosenAfterTheEditorWentAwayDoNothing)
{
    TempHome home;
    FrameworkProcessor processor;
    TopBarButtonLookAndFeel buttonLook;
    auto menus = std::make_unique<MenuController> (processor, buttonLook);
    int calls = 0;
    auto menu = menus->buildSettingsMenu ([&] (float) { ++calls; }, [&] { ++calls; }, [&] { ++calls; }, 1.0f);
    // The controller is destroyed before any action runs, as when the editor closes while a chosen
    // item is still queued.
    menus.reset();

    for (const char* item : { "75%", "Global Settings...", "About" })
        findItem (menu, item)->action();
    // None of the zoom, settings or about callbacks may fire once their controller is gone.
    EXPECT_EQ (calls, 0);
}

// Subfolders first, then files, each ignoring case; folders without presets are left out; the
// tick compares the name case-sensitively, in every folder.
TEST (PresetMenu, FollowsTheFolderTreeInItsOrder)
{
    Rig rig;
    rig.writePreset ("b.preset");
    rig.writePreset ("A.preset");
    rig.writePreset ("zeta/Warm.preset");
    rig.writePreset ("Alpha/Warm.preset");
    rig.writePreset ("Alpha/bass.preset");
    // This folder holds only a subfolder and a text file and has no preset, so it must not appear
    // in the menu.
    rig.folder().getChildFile ("Empty/Deeper").createDirectory();
    rig.folder().getChildFile ("Empty/notes.txt").replaceWithText ("x");
    // Sets only a name and no file, so the ticks come from comparing names alone.
    rig.presets().setCurrentPreset ("Warm", {});

    juce::PopupMenu menu;
    EXPECT_TRUE (rig.menus.buildPresetMenu (menu, rig.presets().scanPresets(), "Warm", &rig.bar, rig.errors.callback()));
    const auto top = itemsOf (menu);
    // Case-insensitive order puts "Alpha" before "zeta" and "A" before "b", and "Empty" is absent.
    EXPECT_EQ (texts (top), juce::StringArray ({ "Alpha", "zeta", "A", "b" }));
    EXPECT_TRUE (top[0].submenu && top[1].submenu);
    EXPECT_FALSE (top[2].ticked || top[3].ticked);

    const auto alpha = itemsOf (*findItem (menu, "Alpha")->subMenu);
    EXPECT_EQ (texts (alpha), juce::StringArray ({ "bass", "Warm" }));
    EXPECT_TRUE (alpha[1].ticked);
    // The "Warm" in zeta is ticked as well, because the tick compares names in every folder.
    EXPECT_TRUE (itemsOf (*findItem (menu, "zeta")->subMenu)[0].ticked);

    juce::PopupMenu caseMenu;
    rig.menus.buildPresetMenu (caseMenu, rig.presets().scanPresets(), "Bass", &rig.bar, {});
    // "bass" differs from "Bass" only in case and is not ticked.
    EXPECT_FALSE (itemsOf (*findItem (caseMenu, "Alpha")->subMenu)[0].ticked);

    // Choosing an item loads it and shows its name.
    findItem (menu, "b")->action();
    EXPECT_EQ (rig.presets().getCurrentPresetName(), "b");
    EXPECT_EQ (rig.bar.nameButton.getButtonText(), "b");

    juce::PopupMenu empty;
    PresetFolder nothing;
    // An empty folder tree returns false and adds nothing. A null bar and no error callback are
    // accepted.
    EXPECT_FALSE (rig.menus.buildPresetMenu (empty, nothing, "Default", nullptr, {}));
    EXPECT_EQ (empty.getNumItems(), 0);
}

TEST (PresetFunctionsMenu, ItemsInOrder)
{
    Rig rig;
    const auto items = itemsOf (rig.menus.buildPresetFunctionsMenu (&rig.bar, {}));
    EXPECT_EQ (texts (items), juce::StringArray ({ "Save Preset", "Save Preset As...", "Save Current As Default", "---",
                                                   "Open Preset...", "Show Preset Folder", "Refresh Preset List", "---",
                                                   "Copy Preset to Clipboard", "Paste Preset from Clipboard" }));
    // Every real entry starts enabled and unticked, whatever the current preset is.
    for (const auto& item : items)
        EXPECT_TRUE (item.separator || (item.enabled && ! item.ticked));
}

// "Refresh Preset List" asks for the preset menu again 100 ms later, unless the bar is gone.
TEST (PresetFunctionsMenu, RefreshReopensThePresetMenuLater)
{
    Rig rig;
    int asked = 0;
    rig.bar.onShowPresetMenu = [&] { ++asked; };
    auto menu = rig.menus.buildPresetFunctionsMenu (&rig.bar, {});
    // The action only schedules the reopening, so nothing is asked for until the message loop has
    // run.
    findItem (menu, "Refresh Preset List")->action();
    EXPECT_EQ (asked, 0);
    EXPECT_TRUE (MessagePump::until ([&] { return asked == 1; }));

    auto bar = std::make_unique<PresetBar> (rig.presets(), rig.presetLook, rig.buttonLook);
    int askedGone = 0;
    bar->onShowPresetMenu = [&] { ++askedGone; };
    auto goneMenu = rig.menus.buildPresetFunctionsMenu (bar.get(), {});
    findItem (goneMenu, "Refresh Preset List")->action();
    // The bar is destroyed while its reopening is still pending.
    bar.reset();
    // 250 ms is well past the 100 ms delay, so a reopening that ignored the bar's deletion would
    // have happened by now.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (250);
    EXPECT_EQ (askedGone, 0);
}

TEST (PresetFiles, SavingOverTheCurrentPresetAndIntoChosenFiles)
{
    Rig rig;
    const auto warm = rig.writePreset ("Warm.preset");
    ASSERT_TRUE (rig.presets().loadPreset (warm).success);
    // Backdating the file to 2000 makes any rewrite show up as a later modification year.
    warm.setLastModificationTime (juce::Time (2000, 0, 1, 0, 0));

    rig.menus.saveCurrentPreset (false, &rig.bar, rig.errors.callback());
    EXPECT_GT (warm.getLastModificationTime().getYear(), 2000); // rewritten, no dialog
    EXPECT_EQ (rig.bar.nameButton.getButtonText(), "Warm");

    // The file went away: the preset is written under its name in the preset folder.
    rig.presets().setCurrentPreset ("Warm", rig.folder().getChildFile ("moved/Warm.preset"));
    // The recorded "moved" file was never created and the root file is now deleted, yet saving
    // must still produce Warm.preset in the root of the preset folder.
    warm.deleteFile();
    rig.menus.saveCurrentPreset (false, &rig.bar, rig.errors.callback());
    EXPECT_TRUE (warm.existsAsFile());

    // The save dialog's result gets the ".preset" extension, case-sensitively.
    const std::pair<const char*, const char*> chosen[] = {
        { "My Tape", "My Tape.preset" }, { "take.txt", "take.preset" }, { "X.PRESET", "X.preset" }, { "ok.preset", "ok.preset" } };
    // "take.txt" has its extension replaced and "X.PRESET" gets a lower-case one. Each time, the
    // current name becomes the written file's stem.
    for (const auto& [entered, written] : chosen)
    {
        rig.menus.savePresetToFile (rig.folder().getChildFile (entered), &rig.bar, rig.errors.callback());
        EXPECT_TRUE (rig.folder().getChildFile (written).existsAsFile()) << written;
        EXPECT_EQ (rig.presets().getCurrentPresetName(), juce::String (written).upToLastOccurrenceOf (".", false, false));
    }
    // An empty file stands for a cancelled dialog: nothing is written and no error is reported.
    rig.menus.savePresetToFile ({}, &rig.bar, rig.errors.callback()); // cancelled
    EXPECT_TRUE (rig.errors.entries.empty());

    // A folder under a file cannot be written.
    const auto blocker = rig.folder().getChildFile ("blocker");
    // A plain file named "blocker" cannot serve as a folder, so the save below must fail.
    blocker.replaceWithText ("x");
    const auto unwritable = blocker.getChildFile ("sub/A.preset");
    rig.menus.savePresetToFile (unwritable, &rig.bar, rig.errors.callback());
    ASSERT_EQ (rig.errors.entries.size(), 1u);
    EXPECT_EQ (rig.errors.entries[0].title, "Preset Save Failed");
    EXPECT_EQ (rig.errors.entries[0].message, "Could not save the preset to the selected location.");
    EXPECT_EQ (rig.errors.entries[0].details,
               "The file may be read-only or the directory is not writable.\n\nPath: " + unwritable.getFullPathName());
    // The last successful save wrote "ok.preset", and the failure leaves the current preset as it
    // was.
    EXPECT_EQ (rig.presets().getCurrentPresetName(), "ok"); // unchanged by the failure

    // Writes Default.preset in the root of the preset folder and shows it as the current preset on
    // the bar.
    rig.menus.saveCurrentAsDefault (&rig.bar, rig.errors.callback());
    EXPECT_TRUE (rig.folder().getChildFile ("Default.preset").existsAsFile());
    EXPECT_EQ (rig.bar.nameButton.getButtonText(), "Default");
}

// The save dialog's overwrite warning covers the name as typed; the ".preset" fix-up may then
// point at another file that exists, which is replaced only when the user says so.
TEST (PresetFiles, ARenamedSaveTargetThatExistsIsReplacedOnlyOnRequest)
{
    Rig rig;
    std::vector<juce::File> asked;
    std::function<void()> replace;
    // Stands in for the replace question: it records which file was asked about and keeps the
    // answer for later, so nothing is replaced until the test calls it.
    rig.menus.confirmReplace = [&] (const juce::File& file, std::function<void()> onReplace)
    {
        asked.push_back (file);
        replace = std::move (onReplace);
    };

    const std::pair<const char*, const char*> renamed[] = { { "Warm", "Warm.preset" }, { "take.txt", "take.preset" },
                                                             { "X.PRESET", "X.preset" } };
    for (const auto& [entered, target] : renamed)
    {
        SCOPED_TRACE (entered);
        const auto existing = rig.folder().getChildFile (target);
        existing.replaceWithText ("kept");
        asked.clear();
        replace = nullptr;
        // This name differs from every target, so switching the current preset too early would
        // show.
        rig.presets().setCurrentPreset ("Before", {});

        rig.menus.savePresetToFile (rig.folder().getChildFile (entered), &rig.bar, rig.errors.callback());
        ASSERT_EQ (asked, std::vector<juce::File> { existing });
        EXPECT_EQ (existing.loadFileAsString(), "kept"); // a cancel leaves it so
        // Before the answer, both the file and the current preset are unchanged.
        EXPECT_EQ (rig.presets().getCurrentPresetName(), "Before");

        // Answering "Replace" writes a real preset over the file and makes it the current preset
        // on the bar.
        replace();
        EXPECT_TRUE (existing.loadFileAsString().contains ("PluginState"));
        EXPECT_EQ (rig.presets().getCurrentPresetFile(), existing);
        EXPECT_EQ (rig.bar.nameButton.getButtonText(), existing.getFileNameWithoutExtension());
    }

    // The file the user picked (the dialog warned about that one) and a new name: no question.
    asked.clear();
    const auto picked = rig.writePreset ("Picked.preset");
    // An existing file picked as it is needs no second question, and neither does a new name.
    rig.menus.savePresetToFile (picked, &rig.bar, rig.errors.callback());
    rig.menus.savePresetToFile (rig.folder().getChildFile ("Fresh"), &rig.bar, rig.errors.callback());
    EXPECT_TRUE (asked.empty());
    EXPECT_TRUE (rig.folder().getChildFile ("Fresh.preset").existsAsFile());
    EXPECT_TRUE (rig.errors.entries.empty());
}

// A preset's name comes from a pasted preset or a host's project: saving it without a file of
// its own writes a plain file name inside the preset folder, wherever the name points, and
// never replaces another preset of that name unasked.
TEST (PresetFiles, SavingUnderAPastedNameStaysInThePresetFolder)
{
    Rig rig;
    juce::String clipboard;
    // Both clipboard hooks are replaced, so the test neither reads nor changes the system
    // clipboard.
    rig.menus.readClipboard = [&] { return clipboard; };
    rig.menus.writeClipboard = [&] (const juce::String& text) { clipboard = text; };
    // Copies the current preset, renames it inside its XML and pastes it back, leaving a current
    // preset with that name and no file.
    const auto pasteNamed = [&] (const juce::String& name)
    {
        rig.menus.copyPresetToClipboard();
        auto xml = juce::parseXML (clipboard);
        xml->setAttribute ("PresetName", name);
        clipboard = xml->toString();
        rig.menus.pastePresetFromClipboard (&rig.bar, rig.errors.callback());
        ASSERT_EQ (rig.presets().getCurrentPresetName(), name);
        ASSERT_EQ (rig.presets().getCurrentPresetFile(), juce::File());
    };
    // Searches the whole temporary home recursively, so a preset written anywhere outside the
    // preset folder would also be counted.
    const auto presetFiles = [&] { return rig.home.root.findChildFiles (juce::File::findFiles, true, "*.preset"); };

    pasteNamed ("../../../../Documents/mix");
    // The dialog's suggested file stays in the preset folder even for a name full of parent steps,
    // and an empty name falls back to Untitled.preset.
    EXPECT_EQ (rig.menus.saveDialogStartFile (rig.presets().getCurrentPresetName()).getParentDirectory(), rig.folder());
    EXPECT_EQ (rig.menus.saveDialogStartFile ({}), rig.folder().getChildFile ("Untitled.preset"));
    rig.menus.saveCurrentPreset (false, &rig.bar, rig.errors.callback());
    EXPECT_TRUE (rig.errors.entries.empty());
    EXPECT_FALSE (rig.home.root.getChildFile ("Documents").exists());
    auto written = presetFiles();
    ASSERT_EQ (written.size(), 1);
    EXPECT_EQ (written[0].getParentDirectory(), rig.folder());
    // The name's leading dots are gone, so the file is not hidden.
    EXPECT_FALSE (written[0].getFileName().startsWithChar ('.'));
    EXPECT_EQ (rig.presets().getCurrentPresetFile(), written[0]);
    // Deleted so that the next case again expects exactly one file.
    written[0].deleteFile();

    const auto absolute = rig.home.root.getChildFile ("elsewhere/abs");
    // An absolute path used as the name must not create its folder either.
    pasteNamed (absolute.getFullPathName());
    rig.menus.saveCurrentPreset (false, &rig.bar, rig.errors.callback());
    EXPECT_FALSE (absolute.getParentDirectory().exists());
    written = presetFiles();
    ASSERT_EQ (written.size(), 1);
    EXPECT_EQ (written[0].getParentDirectory(), rig.folder());
    written[0].deleteFile();

    // Another preset of that name is already in the folder.
    const auto other = rig.folder().getChildFile ("Warm.preset");
    other.replaceWithText ("kept");
    pasteNamed ("Warm");
    std::function<void()> replace;
    rig.menus.confirmReplace = [&] (const juce::File& file, std::function<void()> onReplace)
    {
        EXPECT_EQ (file, other);
        replace = std::move (onReplace);
    };
    // A pasted name that matches an existing file still goes through the replace question, with
    // that file as the one asked about.
    rig.menus.saveCurrentPreset (false, &rig.bar, rig.errors.callback());
    EXPECT_EQ (other.loadFileAsString(), "kept");
    ASSERT_TRUE (replace != nullptr);
    replace();
    EXPECT_TRUE (other.loadFileAsString().contains ("PluginState"));
    EXPECT_EQ (rig.presets().getCurrentPresetFile(), other);
    EXPECT_TRUE (rig.errors.entries.empty());
}

// A host's project names the current preset's file. "Save Preset" writes over it unasked only
// when it is a preset of ours in the preset folder (or one the user opened or saved here); any
// other file it names, another product's preset say, is replaced only when the user agrees.
TEST (PresetFiles, SavePresetAsksBeforeWritingAFileNamedByAHostProject)
{
    // Each case says where the file named by the project lies, whose format it holds and whether
    // saving must ask first.
    const struct Case
    {
        const char* name;
        bool inPresetFolder, ours, asks;
    } cases[] = {
        { "another product's preset elsewhere", false, false, true },
        { "another product's preset in the preset folder", true, false, true },
        { "a preset of ours elsewhere", false, true, true },
        { "a preset of ours in the preset folder", true, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh rig per case gives each case its own temporary home and preset folder.
        Rig rig;
        const auto file = (c.inPresetFolder ? rig.folder() : rig.home.root.getChildFile ("OtherProduct")).getChildFile ("Bass.preset");
        file.getParentDirectory().createDirectory();
        // A preset of ours is written by the preset manager, and any other holds XML in another
        // format.
        if (c.ours)
            ASSERT_TRUE (rig.presets().savePresetToFile (file, "Bass"));
        else
            ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\"?>\n<Patch maker=\"Other\" bass=\"deep\"/>\n"));
        const auto before = file.loadFileAsString();
        file.setLastModificationTime (juce::Time (2000, 0, 1, 0, 0));

        // The project a host hands back names "Lead" with that file.
        juce::MemoryBlock project;
        {
            // A second processor records the name "Lead" with that file and serialises it the way
            // a host stores a project. The preset's name and the file's stem differ.
            FrameworkProcessor saved;
            saved.getPresetManager()->setCurrentPreset ("Lead", file);
            saved.getStateInformation (project);
        }
        // Restoring that project into the rig's processor leaves "Lead" in that file as the
        // current preset.
        rig.processor.setStateInformation (project.getData(), (int) project.getSize());
        ASSERT_EQ (rig.presets().getCurrentPresetName(), "Lead");

        std::vector<juce::File> asked;
        std::function<void()> replace;
        rig.menus.confirmReplace = [&] (const juce::File& existing, std::function<void()> onReplace)
        {
            asked.push_back (existing);
            replace = std::move (onReplace);
        };
        rig.menus.saveCurrentPreset (false, &rig.bar, rig.errors.callback());

        // When it asks, the file keeps its content and its backdated time until the answer is
        // given.
        if (c.asks)
        {
            ASSERT_EQ (asked, std::vector<juce::File> { file });
            EXPECT_EQ (file.loadFileAsString(), before); // a cancel leaves it so
            EXPECT_EQ (file.getLastModificationTime().getYear(), 2000);
            replace();
        }
        EXPECT_TRUE (c.asks || asked.empty());
        // In every case the file ends up rewritten, directly or after the answer, with the
        // plugin's own name in it.
        EXPECT_GT (file.getLastModificationTime().getYear(), 2000);
        EXPECT_TRUE (file.loadFileAsString().contains ("PluginName=\"Vyr\""));
        EXPECT_TRUE (rig.errors.entries.empty());
    }

    // A preset the user opened from elsewhere is theirs to save over.
    Rig rig;
    const auto elsewhere = rig.home.root.getChildFile ("Mine/Own.preset");
    elsewhere.getParentDirectory().createDirectory();
    ASSERT_TRUE (rig.presets().savePresetToFile (elsewhere, "Own"));
    // Opening through the menu controller marks this file as one the user chose, so the save below
    // goes ahead without asking.
    rig.menus.openPresetFile (elsewhere, &rig.bar, rig.errors.callback());
    int asked = 0;
    rig.menus.confirmReplace = [&] (const juce::File&, std::function<void()>) { ++asked; };
    elsewhere.setLastModificationTime (juce::Time (2000, 0, 1, 0, 0));
    rig.menus.saveCurrentPreset (false, &rig.bar, rig.errors.callback());
    EXPECT_EQ (asked, 0);
    EXPECT_GT (elsewhere.getLastModificationTime().getYear(), 2000);
}

// A write-protected preset is refused with the save error, and stays as it was.
TEST (PresetFiles, AWriteProtectedPresetIsNotReplaced)
{
    Rig rig;
    const auto locked = rig.writePreset ("Locked.preset");
    ASSERT_TRUE (rig.presets().loadPreset (locked).success);
    // 0444 leaves the file readable by everyone and writable by no one.
    ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0444), 0);
    const auto before = locked.loadFileAsString();

    rig.menus.saveCurrentPreset (false, &rig.bar, rig.errors.callback());
    ASSERT_EQ (rig.errors.entries.size(), 1u);
    EXPECT_EQ (rig.errors.entries[0].title, "Preset Save Failed");
    // The message names the preset by its name, and the details carry the path.
    EXPECT_EQ (rig.errors.entries[0].message, "Could not save the preset \"Locked\".");
    EXPECT_EQ (rig.errors.entries[0].details,
               "The file may be read-only or the directory is not writable.\n\nPath: " + locked.getFullPathName());
    EXPECT_EQ (locked.loadFileAsString(), before);
    struct stat info {};
    ASSERT_EQ (::stat (locked.getFullPathName().toRawUTF8(), &info), 0);
    // Masks the permission bits to show that the failed save did not change the file's mode.
    EXPECT_EQ (info.st_mode & 07777, 0444u);
}

// File names hold at most 255 bytes: a long preset name is cut (by bytes of UTF-8, never inside
// a character) so that its file fits, and the preset keeps its whole name inside.
TEST (PresetFiles, LongPresetNamesAreCutToWhatTheFileSystemTakes)
{
    // Builds a string from one UTF-8 sequence repeated the given number of times.
    const auto repeated = [] (const char* utf8, int times)
    {
        juce::String s;
        for (int i = 0; i < times; ++i)
            s += juce::String::fromUTF8 (utf8);
        return s;
    };
    // With the 7 bytes of ".preset", a stem of at most 248 bytes keeps the file name within 255.
    // So 236 and 248 single-byte letters fit, and 300 are cut to 248. 130 two-byte letters (260
    // bytes) become 124 (248 bytes). "x" plus 90 three-byte letters (271 bytes) becomes "x" plus
    // 82 (247 bytes), because 83 would need 250.
    const struct Case
    {
        juce::String presetName, fileStem;
    } cases[] = {
        { repeated ("a", 236), repeated ("a", 236) },
        { repeated ("b", 248), repeated ("b", 248) },
        { repeated ("c", 300), repeated ("c", 248) },
        { repeated ("\xc3\xa9", 130), repeated ("\xc3\xa9", 124) },            // two bytes each
        { "x" + repeated ("\xe2\x82\xac", 90), "x" + repeated ("\xe2\x82\xac", 82) }, // three bytes each: 247 bytes
    };

    Rig rig;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.presetName.length());
        // The preset has a name but no file, so saving derives the file name from the name.
        rig.presets().setCurrentPreset (c.presetName, {});
        rig.menus.saveCurrentPreset (false, &rig.bar, rig.errors.callback());
        EXPECT_TRUE (rig.errors.entries.empty()) << (rig.errors.entries.empty() ? juce::String() : rig.errors.entries[0].details);
        // Cleared so that each case checks only its own errors.
        rig.errors.entries.clear();

        const auto file = rig.folder().getChildFile (c.fileStem + ".preset");
        EXPECT_TRUE (file.existsAsFile());
        EXPECT_EQ (rig.presets().getCurrentPresetFile(), file);
        // The preset keeps its full name both after saving and after its shortened file is loaded
        // back.
        EXPECT_EQ (rig.presets().getCurrentPresetName(), c.presetName);
        EXPECT_TRUE (rig.presets().loadPreset (file).success);
        EXPECT_EQ (rig.presets().getCurrentPresetName(), c.presetName);
    }

    // A long name typed in the save dialog gets its extension within the limit too.
    rig.menus.savePresetToFile (rig.folder().getChildFile (repeated ("d", 252)), &rig.bar, rig.errors.callback());
    EXPECT_TRUE (rig.errors.entries.empty());
    // 252 typed letters are cut to 248 so that the added ".preset" still fits in 255 bytes.
    EXPECT_TRUE (rig.folder().getChildFile (repeated ("d", 248) + ".preset").existsAsFile());
}

TEST (PresetFiles, FileNamesMadeFromPresetNames)
{
    const std::pair<juce::String, juce::String> names[] = {
        { "Warm", "Warm" },
        { "My Tape 2", "My Tape 2" },
        { "Bass, warm (old)", "Bass, warm (old)" },
        { "../../../../Documents/mix", "-.-.-.-Documents-mix" },
        { "/etc/passwd", "-etc-passwd" },
        { "..\\..\\x", "-.-x" },
        { "..", "Untitled" },
        { "...", "Untitled" },
        { ".hidden", "hidden" },
        { " . .x", "x" },
        { "a..b", "a.b" },
        { juce::String ("tab\there\nnew") + juce::String::charToString (0x7f) + juce::String::charToString (0x85), "tabherenew" },
        { juce::String::fromUTF8 ("Kl\xc3\xa4nge"), juce::String::fromUTF8 ("Kl\xc3\xa4nge") },
        { "", "Untitled" },
        { "   ", "Untitled" },
    };
    // The pairs show the rules. Path separators of either kind become "-", runs of dots shrink to
    // one and leading dots and spaces are removed. Tab, newline and the two characters after them
    // are dropped, accented letters stay, and an empty result becomes "Untitled". For
    // "../../../../Documents/mix" the leading ".." goes, each "/" becomes "-" and each later ".."
    // becomes ".".
    for (const auto& [presetName, fileName] : names)
        EXPECT_EQ (PresetFileName::fromPresetName (presetName), fileName) << presetName;
}

// The editor asks with its own modal; "Cancel" writes nothing, "Replace" writes.
TEST (PresetFiles, TheEditorAsksWithItsReplaceModal)
{
    TempHome home;
    FrameworkProcessor processor;
    FrameworkEditor editor (processor);
    auto& content = *editor.getContent();
    // The editor builds its interface through the message loop, so the test waits for it before
    // using the menu controller.
    ASSERT_TRUE (MessagePump::until ([&] { return content.isInterfaceBuilt(); }));
    const auto existing = processor.getPresetManager()->getPresetFolder().getChildFile ("Warm.preset");
    existing.replaceWithText ("kept");
    auto& modals = content.getModalManager();

    // Adding the extension to this path points it at the existing Warm.preset, which brings up the
    // replace question. No bar and no error callback are given.
    content.getMenuController().savePresetToFile (existing.withFileExtension (""), nullptr, {});
    ASSERT_NE (modals.replaceModal, nullptr);
    EXPECT_EQ (modals.replaceModal->messageLabel.getText(), "A preset named \"Warm\" already exists. Do you want to replace it?");
    // The click arrives through the message queue, so the test waits for the modal to go.
    modals.replaceModal->closeButton.triggerClick();
    ASSERT_TRUE (MessagePump::until ([&] { return modals.replaceModal == nullptr; }));
    EXPECT_EQ (existing.loadFileAsString(), "kept");

    content.getMenuController().savePresetToFile (existing.withFileExtension (""), nullptr, {});
    ASSERT_NE (modals.replaceModal, nullptr);
    modals.replaceModal->replaceButton.triggerClick();
    ASSERT_TRUE (MessagePump::until ([&] { return modals.replaceModal == nullptr; }));
    EXPECT_TRUE (existing.loadFileAsString().contains ("PluginState"));
    EXPECT_EQ (processor.getPresetManager()->getCurrentPresetFile(), existing);
}

TEST (PresetFiles, OpeningChecksTheExtensionAndPastingTheClipboard)
{
    Rig rig;
    const auto bright = rig.writePreset ("Bright.preset");
    rig.folder().getChildFile ("song.txt").replaceWithText ("x");
    rig.folder().getChildFile ("noext").replaceWithText ("x");
    // A byte-for-byte copy of a valid preset, rejected only because its extension is upper case.
    bright.copyFileTo (rig.folder().getChildFile ("A.PRESET"));

    const std::pair<const char*, const char*> rejected[] = { { "song.txt", ".txt" }, { "noext", "" }, { "A.PRESET", ".PRESET" } };
    for (const auto& [name, found] : rejected)
    {
        rig.errors.entries.clear();
        rig.menus.openPresetFile (rig.folder().getChildFile (name), &rig.bar, rig.errors.callback());
        ASSERT_EQ (rig.errors.entries.size(), 1u) << name;
        EXPECT_EQ (rig.errors.entries[0].title, "Invalid File Type");
        EXPECT_EQ (rig.errors.entries[0].message, "Please select a valid preset file.");
        // The details name the extension found, dot included, or nothing when the file has none.
        EXPECT_EQ (rig.errors.entries[0].details, juce::String ("Expected: .preset file\nFound: ") + found);
    }
    rig.errors.entries.clear();
    rig.menus.openPresetFile (bright, &rig.bar, rig.errors.callback());
    EXPECT_TRUE (rig.errors.entries.empty());
    EXPECT_EQ (rig.bar.nameButton.getButtonText(), "Bright");

    // The clipboard: empty, not a preset, then a copied preset.
    juce::String clipboard;
    rig.menus.readClipboard = [&] { return clipboard; };
    rig.menus.writeClipboard = [&] (const juce::String& text) { clipboard = text; };
    // Cleared so that canUndo below reflects only what pasting did.
    rig.processor.getUndoManager().clearUndoHistory();

    rig.menus.pastePresetFromClipboard (&rig.bar, rig.errors.callback());
    ASSERT_EQ (rig.errors.entries.size(), 1u);
    EXPECT_EQ (rig.errors.entries[0].title, "Empty Clipboard");
    EXPECT_EQ (rig.errors.entries[0].message, "The clipboard is empty.");
    EXPECT_EQ (rig.errors.entries[0].details, "Copy a preset first using 'Copy Preset to Clipboard'");
    // A failed paste leaves no undo step.
    EXPECT_FALSE (rig.processor.getUndoManager().canUndo());

    clipboard = "not a preset";
    rig.menus.pastePresetFromClipboard (&rig.bar, rig.errors.callback());
    ASSERT_EQ (rig.errors.entries.size(), 2u);
    // Parsing the same text with the preset manager gives the expected error, so the menu must
    // report that error unchanged.
    const auto expected = rig.presets().loadPresetFromXmlText ("not a preset");
    EXPECT_EQ (rig.errors.entries[1].title, expected.title);
    EXPECT_EQ (rig.errors.entries[1].details, expected.details);

    rig.menus.copyPresetToClipboard();
    EXPECT_TRUE (clipboard.contains ("PluginState"));
    rig.menus.pastePresetFromClipboard (&rig.bar, rig.errors.callback());
    EXPECT_EQ (rig.errors.entries.size(), 2u);
    // A successful paste reports no new error and can be undone.
    EXPECT_TRUE (rig.processor.getUndoManager().canUndo());
}

// The folder goes to xdg-open as one argument: no shell sees its quotes, "$()" or ";".
TEST (PresetFiles, ShowPresetFolderLaunchesWithoutAShell)
{
    TempFolder temp;
    // The folder name is full of shell quoting, substitution and command separators, and it is
    // created for real so the path exists.
    const auto folder = temp.root.getChildFile ("it's \"$(touch pwned)\"; rm -rf x `id`");
    ASSERT_TRUE (folder.createDirectory());
    juce::StringArray launched;
    // The launcher receives the arguments as a list, and exactly two entries show that the path
    // was passed whole.
    EXPECT_TRUE (MenuController::revealFolder (folder, [&] (const juce::StringArray& args) { launched = args; return true; }));
    EXPECT_EQ (launched, juce::StringArray ("xdg-open", folder.getFullPathName()));

    Rig rig;
    // With the preset folder deleted, showing it must first recreate the folder and then launch
    // through the controller's launchProgram hook.
    rig.folder().deleteRecursively();
    rig.menus.launchProgram = [&] (const juce::StringArray& args) { launched = args; return true; };
    rig.menus.showPresetFolder();
    EXPECT_TRUE (rig.folder().isDirectory());
    EXPECT_EQ (launched, juce::StringArray ("xdg-open", rig.folder().getFullPathName()));
}

TEST (PresetBar, StepsThroughTheTreeWithWrapAround)
{
    Rig rig;
    const auto rootB = rig.writePreset ("b.preset");
    const auto rootA = rig.writePreset ("A.preset");
    const auto sub = rig.writePreset ("Sub/Mid.preset");
    // Sets only a name and no file, so navigation has no position to start from.
    rig.presets().setCurrentPreset ("Default", {});

    // Files in subfolders come first, then the root's files in case-insensitive order.
    EXPECT_EQ (rig.bar.collectPresetFiles(), juce::Array<juce::File> ({ sub, rootA, rootB }));

    // No current file: next starts at the first, previous at the last.
    rig.bar.loadNextPreset();
    EXPECT_EQ (rig.presets().getCurrentPresetFile(), sub);
    rig.presets().setCurrentPreset ("Default", {});
    rig.bar.loadPreviousPreset();
    EXPECT_EQ (rig.presets().getCurrentPresetFile(), rootB);
    EXPECT_EQ (rig.bar.nameButton.getButtonText(), "b");

    rig.bar.loadNextPreset(); // last wraps to first
    EXPECT_EQ (rig.presets().getCurrentPresetFile(), sub);
    rig.bar.loadPreviousPreset(); // first wraps to last
    EXPECT_EQ (rig.presets().getCurrentPresetFile(), rootB);

    // A path differing only in letter case is found.
    rig.presets().setCurrentPreset ("A", juce::File (rootA.getFullPathName().replace ("A.preset", "a.PRESET")));
    // The current file's path differs from A.preset only in case, yet it is matched, so the next
    // step goes to b.
    rig.bar.loadNextPreset();
    EXPECT_EQ (rig.presets().getCurrentPresetFile(), rootB);

    // A file that fails to load is reported and changes nothing.
    rootA.replaceWithText ("<broken");
    std::vector<juce::String> titles;
    rig.bar.onPresetLoadError = [&] (const juce::String& t, const juce::String&, const juce::String&) { titles.push_back (t); };
    // Stepping back from b reaches the broken A, which fails once and leaves b current.
    rig.bar.loadPreviousPreset();
    EXPECT_EQ (titles.size(), 1u);
    EXPECT_EQ (rig.presets().getCurrentPresetFile(), rootB);
    EXPECT_EQ (rig.bar.nameButton.getButtonText(), "b");
}

TEST (PresetBar, EmptyTreeDoesNothingAndLayout)
{
    Rig rig;
    rig.presets().setCurrentPreset ("Default", {});
    // With no preset files, neither step changes the current name.
    rig.bar.loadNextPreset();
    rig.bar.loadPreviousPreset();
    EXPECT_EQ (rig.presets().getCurrentPresetName(), "Default");

    rig.bar.setSize (281, 40);
    // Theme-independent parts of the layout: the name is centred at 63 %, the arrows use half the height.
    EXPECT_EQ (rig.bar.nameButton.getWidth(), 177);
    // 63 % of 281 is 177.03, taken as 177, and (281 − 177) / 2 = 52 centres the name.
    EXPECT_EQ (rig.bar.nameButton.getX(), 52);
    // The arrow is half the bar's height wide, 40 / 2 = 20, and the bar's full height tall.
    EXPECT_EQ (rig.bar.nextButton.getWidth(), 20);
    EXPECT_EQ (rig.bar.nextButton.getHeight(), 40);
    EXPECT_TRUE ((bool) rig.bar.nextButton.getProperties()["rotateIcon"]);
}

TEST (OversamplingControl, RateTextsAndTheButtonFollowingTheParameter)
{
    // Each text is the factor followed by the resulting rate in thousands with any trailing ".0"
    // dropped. So 2 × 44100 = 88200 reads "88.2k", 2 × 48000 = 96000 reads "96k", and a rate of 0
    // still gives "0k".
    const std::tuple<int, double, const char*> rateTexts[] = {
        { 1, 44100.0, "1x (44.1k)" }, { 2, 44100.0, "2x (88.2k)" }, { 4, 44100.0, "4x (176.4k)" }, { 8, 44100.0, "8x (352.8k)" },
        { 16, 44100.0, "16x (705.6k)" }, { 1, 48000.0, "1x (48k)" }, { 2, 48000.0, "2x (96k)" }, { 16, 48000.0, "16x (768k)" },
        { 2, 0.0, "2x (0k)" }, { 1, 96000.0, "1x (96k)" },
    };
    for (const auto& [factor, rate, expected] : rateTexts)
        EXPECT_EQ (OversamplingControl::factorItemText (factor, rate), expected);

    Rig rig;
    auto* parameter = rig.processor.getOversamplingParameter();
    ASSERT_NE (parameter, nullptr);
    *parameter = 1;
    // The rate function gives 48000, and with the parameter at index 1 the button reads "OS: 2x".
    OversamplingControl control (parameter, rig.presetLook, rig.buttonLook, [] { return 48000.0; });
    EXPECT_EQ (control.button.getButtonText(), "OS: 2x");

    // The menu is built for an explicit rate of 48000.
    auto menu = control.buildMenu (48000.0);
    const auto items = itemsOf (menu);
    EXPECT_EQ (texts (items), juce::StringArray ({ "Oversampling Factor", "1x (48k)", "2x (96k)", "4x (192k)", "8x (384k)",
                                                   "16x (768k)", "---", "Advanced..." }));
    EXPECT_TRUE (items[0].header);
    // The ticked entry at position 2, "2x (96k)", matches parameter index 1, since the header
    // takes position 0.
    EXPECT_TRUE (items[2].ticked);
    EXPECT_FALSE (items[1].ticked || items[3].ticked || items[7].ticked);
    // The look-and-feel has "Advanced..." registered exactly once in keptTickColumnNames.
    EXPECT_EQ (rig.buttonLook.keptTickColumnNames.count ("Advanced..."), 1u);

    findItem (menu, "16x (768k)")->action();
    // The five factors map to indices 0 to 4, so 16x is index 4, and choosing it updates the
    // button at once.
    EXPECT_EQ (parameter->getIndex(), 4);
    EXPECT_EQ (control.button.getButtonText(), "OS: 16x");

    // Automation, a preset or the settings window: the text follows within a timer tick.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (2));
    // A change made outside the menu is only picked up by the control's timer, so the test waits
    // for it.
    EXPECT_TRUE (MessagePump::until ([&] { return control.button.getButtonText() == "OS: 4x"; }));

    int advanced = 0;
    control.onAdvancedClicked = [&] { ++advanced; };
    findItem (menu, "Advanced...")->action();
    EXPECT_EQ (advanced, 1);

    // With no parameter and no rate function, the control falls back to "OS: 1x".
    OversamplingControl orphan (nullptr, rig.presetLook, rig.buttonLook, {});
    EXPECT_EQ (orphan.getButtonText(), "OS: 1x");
}
