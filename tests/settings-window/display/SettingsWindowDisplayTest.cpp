// The settings window on a real display over a real editor: it opens over the dimmed editor,
// every sidebar button switches its tab by a real click, a click on a control stores the
// setting in settings.xml at once, and a click on the dimmed editor closes it.

#include "editor/FrameworkEditor.h"
#include "processor/FrameworkProcessor.h"
#include "processor/GlobalSettingsStore.h"
#include "settings-window/GeneralSettingsTab.h"
#include "settings-window/SorbelSettingsTab.h"
#include "settings-window/PaletteGuard.h"
#include "support/MessagePump.h"
#include "support/ScreenPointer.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace
{
    using ScreenPointer::clickAt;

    /** Clicks the middle of the component once its window shows where JUCE put it, and waits
        until done() holds. */
    template <typename Condition>
    bool clickAndWait (juce::Component& target, Condition done)
    {
        if (! ScreenPointer::waitUntilPlaced (target))
            return false;
        clickAt (target.getScreenBounds().getCentre());
        return MessagePump::until (done);
    }

    struct EditorOnScreen
    {
        explicit EditorOnScreen (FrameworkProcessor& processor) : editor (processor)
        {
            editor.setTopLeftPosition (200, 150);
            editor.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            editor.setVisible (true);
        }

        FrameworkEditor editor;
    };
}

TEST (SettingsWindowOnScreen, OpensSwitchesEveryTabStoresAClickAndCloses)
{
    TempHome home;
    FrameworkProcessor processor;
    EditorOnScreen screen (processor);
    auto& content = *screen.editor.getContent();
    ASSERT_TRUE (MessagePump::until ([&] { return content.isInterfaceBuilt(); }));

    auto& dialog = content.getSettingsDialog();
    dialog.showDialog ("general");
    ASSERT_NE (dialog.overlay, nullptr);
    EXPECT_FLOAT_EQ (dialog.overlay->dimAmount, 1.0f);
    ASSERT_TRUE (MessagePump::until ([&] { return dialog.window != nullptr && dialog.window->isShowing(); }));

    auto& window = *dialog.window;
    EXPECT_TRUE (window.isOnDesktop());
    EXPECT_TRUE (window.isAlwaysOnTop());
    EXPECT_EQ (window.getContent()->getWidth(), 500);
    EXPECT_EQ (window.getContent()->getHeight(), 400);
    // Centred over the editor.
    EXPECT_NEAR (window.getScreenBounds().getCentreX(), content.getScreenBounds().getCentreX(), 2);
    dialog.showDialog ("about"); // already open: stays where it is
    EXPECT_EQ (window.getContent()->getTitleText(), "General Settings");

    // Every sidebar button by a real click.
    auto* settings = window.getContent();
    const auto& entries = settings->getTabEntries();
    for (int i = (int) entries.size() - 1; i >= 0; --i)
    {
        ASSERT_TRUE (clickAndWait (*entries[(size_t) i].button, [&] { return settings->getActiveTabIndex() == i; }))
            << entries[(size_t) i].title;
        EXPECT_EQ (settings->getTitleText(), entries[(size_t) i].title);
        EXPECT_TRUE (entries[(size_t) i].tab->isShowing());
        // The editor shows undimmed while its colours are edited.
        EXPECT_FLOAT_EQ (dialog.overlay->dimAmount, entries[(size_t) i].title == "Color Palette" ? 0.0f : 1.0f);
    }

    // A click on the "Reset Auto Gain" toggle is stored in settings.xml at once.
    auto* general = settings->getGeneralTab();
    ASSERT_TRUE (general->isShowing());
    ASSERT_TRUE (general->resetAutoGainToggle.getToggleState());
    ASSERT_TRUE (clickAndWait (general->resetAutoGainToggle, [&] { return ! general->resetAutoGainToggle.getToggleState(); }));
    EXPECT_FALSE (GlobalSettingsStore (home.settingsFolder(), "Vyr").resetAutoGainOnPresetLoad);

    // A click on the dimmed editor beside the window closes the dialog.
    auto* overlay = dialog.overlay.get();
    const auto overlayArea = overlay->getScreenBounds();
    const juce::Point<int> besideTheWindow (overlayArea.getX() + 40, overlayArea.getCentreY());
    ASSERT_TRUE (ScreenPointer::waitUntilPlaced (*overlay));
    clickAt (besideTheWindow);
    EXPECT_TRUE (MessagePump::until ([&] { return ! dialog.isOpen(); }));

    // Hiding the editor (the host closing it) closes an open dialog too.
    dialog.showDialog ("display");
    ASSERT_TRUE (MessagePump::until ([&] { return dialog.window != nullptr; }));
    content.setVisible (false);
    EXPECT_FALSE (dialog.isOpen());
    MessagePump::until ([] { return false; }, 200);
}

namespace
{
    juce::CallOutBox* findCallOutBox()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* box = dynamic_cast<juce::CallOutBox*> (desktop.getComponent (i)))
                return box;
        return nullptr;
    }

    template <typename Type>
    Type* findChild (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* found = dynamic_cast<Type*> (child))
                return found;
            if (auto* deeper = findChild<Type> (*child))
                return deeper;
        }
        return nullptr;
    }
}

TEST (SettingsWindowOnScreen, ColourPickerChangesTheColourLiveAndCopiesSixHexDigits)
{
    PaletteGuard palette;
    TempHome home;
    FrameworkProcessor processor;
    EditorOnScreen screen (processor);
    auto& content = *screen.editor.getContent();
    ASSERT_TRUE (MessagePump::until ([&] { return content.isInterfaceBuilt(); }));

    auto& dialog = content.getSettingsDialog();
    dialog.showDialog ("general");
    ASSERT_TRUE (MessagePump::until ([&] { return dialog.window != nullptr && dialog.window->isShowing(); }));
    auto* settings = dialog.window->getContent();
    auto* tab = settings->getSorbelTab();
    ASSERT_TRUE (clickAndWait (*settings->getTabEntries()[1].button, [&] { return tab->isShowing(); }));
    EXPECT_FLOAT_EQ (dialog.overlay->dimAmount, 0.0f);

    ASSERT_TRUE (clickAndWait (tab->swatches[0], [] { return findCallOutBox() != nullptr; }));
    auto* box = findCallOutBox();
    auto* selector = findChild<juce::ColourSelector> (*box);
    ASSERT_NE (selector, nullptr);

    // A drag in the picker sets the colour: swatch, theme and settings follow at once.
    selector->setCurrentColour (juce::Colour (0xff2a7f3c), juce::sendNotificationSync);
    const auto picked = selector->getCurrentColour(); // as the selector's hue and saturation give it back
    ASSERT_TRUE (MessagePump::until ([&] { return tab->getColour (0) == picked; }));
    EXPECT_EQ (Theme::ThemeManager::getInstance().global.palette["accentPrimary"], picked);
    EXPECT_EQ (GlobalSettingsStore (home.settingsFolder(), "Vyr").accentPrimary, picked.getARGB());

    // The area over the colour preview copies the colour as six hex digits.
    auto* copyButton = findChild<juce::TextButton> (*box);
    ASSERT_NE (copyButton, nullptr);
    juce::SystemClipboard::copyTextToClipboard ("nothing yet");
    copyButton->triggerClick();
    ASSERT_TRUE (MessagePump::until ([] { return juce::SystemClipboard::getTextFromClipboard() != "nothing yet"; }));
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), picked.toDisplayString (false));
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard().length(), 6);

    box->dismiss();
    MessagePump::until ([] { return findCallOutBox() == nullptr; });
    dialog.closeDialog();
    MessagePump::until ([] { return false; }, 200);
}
