// The settings window on a real display over a real editor: it opens over the dimmed editor,
// every sidebar button switches its tab by a real click, a click on a control stores the
// setting in settings.xml at once, and a click on the dimmed editor closes it.

#include "editor/FrameworkEditor.h"
#include "processor/FrameworkProcessor.h"
#include "processor/GlobalSettingsStore.h"
#include "settings-window/GeneralSettingsTab.h"
#include "support/MessagePump.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace
{
    void clickAt (juce::Point<int> screenPosition)
    {
        juce::ChildProcess xdotool;
        if (xdotool.start (juce::StringArray { "xdotool", "mousemove", juce::String (screenPosition.x),
                                               juce::String (screenPosition.y), "click", "1" }))
            xdotool.waitForProcessToFinish (5000);
    }

    /** Clicks the middle of the component until done() holds (a few tries: the window manager
        may still be placing the window). */
    template <typename Condition>
    bool clickUntil (juce::Component& target, Condition done)
    {
        for (int attempt = 0; attempt < 5 && ! done(); ++attempt)
        {
            clickAt (target.getScreenBounds().getCentre());
            MessagePump::until (done, 1000);
        }
        return done();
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
    MessagePump::until ([] { return false; }, 300);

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
        ASSERT_TRUE (clickUntil (*entries[(size_t) i].button, [&] { return settings->getActiveTabIndex() == i; }))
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
    ASSERT_TRUE (clickUntil (general->resetAutoGainToggle, [&] { return ! general->resetAutoGainToggle.getToggleState(); }));
    EXPECT_FALSE (GlobalSettingsStore (home.settingsFolder(), "Vyr").resetAutoGainOnPresetLoad);

    // A click on the dimmed editor beside the window closes the dialog.
    auto* overlay = dialog.overlay.get();
    const auto overlayArea = overlay->getScreenBounds();
    const juce::Point<int> besideTheWindow (overlayArea.getX() + 40, overlayArea.getCentreY());
    for (int attempt = 0; attempt < 5 && dialog.isOpen(); ++attempt)
    {
        clickAt (besideTheWindow);
        MessagePump::until ([&] { return ! dialog.isOpen(); }, 1000);
    }
    EXPECT_FALSE (dialog.isOpen());

    // Hiding the editor (the host closing it) closes an open dialog too.
    dialog.showDialog ("display");
    ASSERT_TRUE (MessagePump::until ([&] { return dialog.window != nullptr; }));
    content.setVisible (false);
    EXPECT_FALSE (dialog.isOpen());
    MessagePump::until ([] { return false; }, 200);
}
