// The settings window: tab order, ids and titles, tab selection, geometry and placement.

#include "settings-window/GeneralSettingsTab.h"
#include "settings-window/GlobalSettingsWindow.h"
#include "settings-window/OversamplingSettingsTab.h"
#include "settings-window/SorbelSettingsTab.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
    // The content is given the window's 500 by 400 size, so the layout bounds checked below are
    // fixed. onTabChanged records each title the content reports.
    struct ContentFixture : ::testing::Test
    {
        ContentFixture()
        {
            content.setSize (500, 400);
            content.onTabChanged = [this] (const juce::String& title) { reported.add (title); };
        }


        GlobalSettingsWindow::GlobalSettingsContent content;
        // Stays empty after construction, so the initial selection of the first tab is not
        // reported.
        juce::StringArray reported;
    };
}

TEST_F (ContentFixture, TabsInSidebarOrderWithTheirIdsTitlesAndButtons)
{
    const struct
    {
        const char* button;
        const char* id;
        const char* title;
    } expected[] = {
        { "General", "general", "General Settings" },       { "Color Palette", "color palette", "Color Palette" },
        { "Meters", "meters", "Meter Settings" },           { "Oversampling", "oversampling", "Oversampling Settings" },
        { "Display", "display", "Display Settings" },       { "Updates", "updates", "Updates" },
        { "Help", "help", "Help" },                         { "About", "about", "About" },
    };

    // There are eight entries in sidebar order. Each tab's name equals its button text, and the
    // title is what the header shows when the tab is selected.
    const auto& entries = content.getTabEntries();
    ASSERT_EQ (entries.size(), std::size (expected));
    for (size_t i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE (expected[i].button);
        EXPECT_EQ (entries[i].button->getButtonText(), expected[i].button);
        EXPECT_EQ (entries[i].tab->getTabName(), expected[i].button);
        EXPECT_EQ (entries[i].id, expected[i].id);
        EXPECT_EQ (entries[i].title, expected[i].title);
        // Buttons at (0, 20 + 36 i, 150, 36), the tab at (180, 64, 300, 316).
        EXPECT_EQ (entries[i].button->getBounds(), juce::Rectangle<int> (0, 20 + 36 * (int) i, 150, 36));
        EXPECT_EQ (entries[i].tab->getBounds(), juce::Rectangle<int> (180, 64, 300, 316));
        // At first only the first tab is visible, and the General tab's button is toggled on.
        EXPECT_EQ (entries[i].tab->isVisible(), i == 0);
    }
    EXPECT_EQ (content.getTitleText(), "General Settings");
    EXPECT_TRUE (entries[0].button->getToggleState());
    EXPECT_NE (content.getGeneralTab(), nullptr);
    EXPECT_NE (content.getSorbelTab(), nullptr);
}

TEST_F (ContentFixture, ShowTabFindsTabsByIdOrNameIgnoringCase)
{
    // Each case pairs an id with the tab index it must select. Ids and button names match ignoring
    // case, so "GPU" and "display" both select the Display tab at 4. Empty and unknown ids fall
    // back to index 0.
    const std::pair<const char*, int> cases[] = {
        { "", 0 },        { "general", 0 },     { "GPU", 4 },    { "gpu", 4 },          { "display", 4 },
        { "Display", 4 }, { "COLOR PALETTE", 1 }, { "color palette", 1 }, { "about", 7 }, { "nothing", 0 },
        { "updates", 5 },
    };
    for (const auto& [id, index] : cases)
    {
        // Starting each case from the last tab makes a fallback to 0 a real change of tab rather
        // than the tab left over from the previous case.
        content.showTab ("about"); // from somewhere else each time
        content.showTab (id);
        EXPECT_EQ (content.getActiveTabIndex(), index) << "id \"" << id << "\"";
    }
}

TEST_F (ContentFixture, SelectingATabShowsOnlyItAndReportsItsTitle)
{
    // Selecting by index shows only that tab and toggles only its button. It reports the title
    // exactly once, which proves the change callback fires for a direct selection.
    content.selectTab (3);
    const auto& entries = content.getTabEntries();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ (entries[i].tab->isVisible(), i == 3);
        EXPECT_EQ (entries[i].button->getToggleState(), i == 3);
    }
    EXPECT_EQ (content.getTitleText(), "Oversampling Settings");
    EXPECT_EQ (reported.joinIntoString ("|"), "Oversampling Settings");
    EXPECT_NE (dynamic_cast<OversamplingSettingsTab*> (entries[3].tab), nullptr);
}

TEST_F (ContentFixture, ClickingASidebarButtonSwitchesTabs)
{
    // Entry 1 is the Color Palette button. Clicking it shows the tab returned by getSorbelTab.
    auto* paletteButton = content.getTabEntries()[1].button;
    // The click is delivered through the message loop, so the test waits until a title has been
    // reported.
    paletteButton->triggerClick();
    ASSERT_TRUE (MessagePump::until ([&] { return reported.size() > 0; }));
    EXPECT_EQ (reported.joinIntoString ("|"), "Color Palette");
    EXPECT_TRUE (content.getSorbelTab()->isVisible());
    EXPECT_FALSE (content.getGeneralTab()->isVisible());
    EXPECT_TRUE (paletteButton->getToggleState());
    EXPECT_FALSE (content.getTabEntries()[0].button->getToggleState());
}

TEST (GlobalSettingsWindow, NativeTitledFixedSizeWindowWithOnlyAClose)
{
    // The window is created but not put on the desktop. Its content has the same 500 by 400 size
    // the content fixture uses.
    auto window = GlobalSettingsWindow::create();
    EXPECT_EQ (window->getName(), "Global Settings");
    EXPECT_TRUE (window->isUsingNativeTitleBar());
    EXPECT_FALSE (window->isResizable());
    const int flags = window->getDesktopWindowStyleFlags();
    EXPECT_NE (flags & juce::ComponentPeer::windowHasCloseButton, 0);
    EXPECT_EQ (flags & (juce::ComponentPeer::windowHasMinimiseButton | juce::ComponentPeer::windowHasMaximiseButton
                        | juce::ComponentPeer::windowIsResizable), 0);
    EXPECT_FALSE (window->isOnDesktop());
    ASSERT_NE (window->getContent(), nullptr);
    EXPECT_EQ (window->getContent()->getBounds().getWidth(), 500);
    EXPECT_EQ (window->getContent()->getBounds().getHeight(), 400);

    int requests = 0;
    window->closeButtonPressed(); // no handler: nothing happens
    window->onCloseRequested = [&] { ++requests; };
    // Once a handler is set, each close press calls it once.
    window->closeButtonPressed();
    EXPECT_EQ (requests, 1);
}

TEST (GlobalSettingsWindow, PlacedOverItsTargetInsideTheUserArea)
{
    // placeOver takes the target, the user area and the window size. For the centred case, 500 +
    // 836 / 2 − 250 = 668 and 300 + 450 / 2 − 200 = 325.
    const juce::Rectangle<int> user (0, 0, 1920, 1040);
    const juce::Point<int> size (500, 400);
    // Centred over an editor in the middle.
    EXPECT_EQ (GlobalSettingsWindow::placeOver ({ 500, 300, 836, 450 }, user, size), juce::Rectangle<int> (668, 325, 500, 400));
    // Near the right edge: pushed left to end at the user area's right edge.
    EXPECT_EQ (GlobalSettingsWindow::placeOver ({ 1700, 300, 400, 300 }, user, size).getRight(), 1920);
    // Larger than the user area: starts at its left and top edges.
    EXPECT_EQ (GlobalSettingsWindow::placeOver ({ 0, 0, 300, 200 }, { 10, 20, 400, 300 }, size).getPosition(),
               juce::Point<int> (10, 20));
}

TEST (GlobalSettingsWindow, FirstPaintBringsItToTheFrontOnce)
{
    auto window = GlobalSettingsWindow::create();
    auto paintOnce = [&]
    {
        juce::Image image (juce::Image::ARGB, window->getWidth(), window->getHeight(), true);
        juce::Graphics g (image);
        window->paintEntireComponent (g, false);
        // The predicate never holds, so this waits out the 50 timeout and lets any message posted
        // by the paint run.
        MessagePump::until ([] { return false; }, 50);
    };

    EXPECT_FALSE (window->isAlwaysOnTop());
    paintOnce();
    EXPECT_TRUE (window->isAlwaysOnTop());
    // After the flag is cleared by hand, a second paint leaves it off, so the bring-to-front
    // happens only on the first paint.
    window->setAlwaysOnTop (false);
    paintOnce();
    EXPECT_FALSE (window->isAlwaysOnTop());
}
