// The Updates tab: the stored frequency, the status texts of each outcome, the download link
// (made once, opened only through the safe launcher) and a result for a closed tab.

#include "CannedFetcher.h"
#include "settings-window/UpdatesTab.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
    // Each test gets a fresh folder whose settings.xml holds frequency 2, and a checker whose
    // canned fetcher answers every request, so nothing leaves the machine.
    struct UpdatesTabFixture : ::testing::Test
    {
        UpdatesTabFixture()
        {
            settingsFile.replaceWithText ("<GlobalSettings><UpdateSettings updateCheckFrequency=\"2\"/></GlobalSettings>");
            checker = std::make_unique<UpdateChecker> ("1.1.2", "https://updates.invalid/vyr.txt", settingsFile, fetcher);
            // The width of 300 is what the expected link bounds below rely on.
            tab.setSize (300, 316);
            tab.connectUpdateChecker (checker.get());
        }

        /** Runs a check by the button and waits for its outcome. */
        void check (int status, const juce::String& body)
        {
            fetcher->answer (status, body);
            // Pressing the button must show the checking text and disable the button before any
            // message is pumped; the button is enabled again once a result replaces that text.
            tab.checkButton.onClick();
            EXPECT_EQ (tab.status.getText(), "Checking for updates...");
            EXPECT_FALSE (tab.checkButton.isEnabled());
            ASSERT_TRUE (MessagePump::until ([&] { return tab.status.getText() != "Checking for updates..."; }));
            EXPECT_TRUE (tab.checkButton.isEnabled());
        }

        TempFolder folder;
        juce::File settingsFile = folder.root.getChildFile ("settings.xml");
        std::shared_ptr<CannedFetcher> fetcher = std::make_shared<CannedFetcher>();
        std::unique_ptr<UpdateChecker> checker;
        GlobalSettingsLAF::ComboBoxLookAndFeel combo;
        GlobalSettingsLAF::ButtonLookAndFeel button;
        // The tab is declared after the look-and-feels it is given, so members, destroyed in
        // reverse order, remove the tab first.
        UpdatesTab tab { combo, button };
    };
}

TEST_F (UpdatesTabFixture, StoredFrequencyIsShownAndAChoiceStoredAtOnce)
{
    // Combo ids are the frequency plus one: the stored 2 shows as "Monthly", and choosing id 2
    // stores 1.
    EXPECT_EQ (tab.frequencyBox.getText(), "Monthly");
    tab.frequencyBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (UpdateSettings (settingsFile).getCheckFrequency(), 1);
    EXPECT_EQ (tab.status.getText(), "");

    // A choice that could not be saved (here a write-protected file) says so.
    ASSERT_TRUE (settingsFile.setReadOnly (true));
    // Id 3 would store 2, but the write fails, so the stored value stays 1 and the status reports
    // it.
    tab.frequencyBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (UpdateSettings (settingsFile).getCheckFrequency(), 1);
    EXPECT_EQ (tab.status.getText(), "Could not save the check frequency.");
    EXPECT_EQ (tab.privacyNote.getText(),
               "Privacy Note:\nNo personal information or telemetry\nis transmitted when checking for updates.");
}

TEST_F (UpdatesTabFixture, StatusTextsAndTheDownloadLink)
{
    // One tab and checker serve every check here, so each outcome replaces the state left by the
    // previous one.
    check (200, "1.1.2\n");
    EXPECT_EQ (tab.status.getText(), "You have the latest version.");
    EXPECT_EQ (tab.downloadLink, nullptr);

    check (200, "1.2.0\n");
    EXPECT_EQ (tab.status.getText(), "New version available: 1.2.0");
    // A version line with no second line gives UpdateAvailable but no address, so no link is made.
    EXPECT_EQ (tab.downloadLink, nullptr) << "no link without a download address";

    check (200, "1.2.0\nhttps://orvane.audio/download/one\n");
    ASSERT_NE (tab.downloadLink, nullptr);
    auto* link = tab.downloadLink.get();
    EXPECT_TRUE (link->isVisible());
    EXPECT_EQ (link->getButtonText(), "Download Update");
    EXPECT_EQ (link->getBounds(), juce::Rectangle<int> (0, 188, 300, 25));

    // A second available update keeps the same link object and only changes its address.
    check (200, "1.3.0\nhttps://orvane.audio/download/two\n");
    EXPECT_EQ (tab.downloadLink.get(), link) << "one link, reused";
    EXPECT_EQ (link->getAddress(), "https://orvane.audio/download/two");

    // A status of 500 is an error whatever the body says, and the existing link is hidden rather
    // than destroyed.
    check (500, "1.4.0\nhttps://orvane.audio/download/three\n");
    EXPECT_EQ (tab.status.getText(), "Connection error. Unable to check for updates.");
    EXPECT_FALSE (link->isVisible());

    check (200, "<!DOCTYPE html>\n1.4.0");
    EXPECT_EQ (tab.status.getText(), "Connection error. Unable to check for updates.");
}

TEST_F (UpdatesTabFixture, TheLinkOpensOnlyASafeAddressWithoutAShell)
{
    const std::pair<const char*, bool> addresses[] = {
        { "https://orvane.audio/download/vyr", true },
        { "https://orvane.audio/$(touch /tmp/owned)", false },
        { "https://orvane.audio/`id`", false },
        { "https://orvane.audio/a\"b", false },
        { "http://orvane.audio/download", false },
    };
    for (const auto& [address, opened] : addresses)
    {
        check (200, juce::String ("1.2.0\n") + address);
        ASSERT_NE (tab.downloadLink, nullptr);
        juce::StringArray launched;
        // Replacing launch records the address instead of opening a browser, and returning true
        // reports success.
        tab.downloadLink->launch = [&] (const juce::String& url) { launched.add (url); return true; };
        tab.downloadLink->triggerClick();
        // A safe address gets two seconds to arrive; an unsafe one should never arrive, so only
        // 100 ms is spent confirming that.
        MessagePump::until ([&] { return ! launched.isEmpty(); }, opened ? 2000 : 100);
        EXPECT_EQ (launched.size(), opened ? 1 : 0) << address;
        if (opened)
            EXPECT_EQ (launched[0], address);
    }
}

TEST_F (UpdatesTabFixture, AResultForAClosedTabIsDropped)
{
    int delivered = 0;
    {
        GlobalSettingsLAF::ComboBoxLookAndFeel c;
        GlobalSettingsLAF::ButtonLookAndFeel b;
        // The tab is destroyed right after starting its check, while the result is still
        // undelivered.
        auto closing = std::make_unique<UpdatesTab> (c, b);
        closing->connectUpdateChecker (checker.get());
        fetcher->answer (200, "1.2.0\nhttps://orvane.audio/d\n");
        closing->performUpdateCheck();
    }
    // The tab is gone; a check of the same checker still delivers to whoever asks next.
    checker->performCheck ([&] (Updates::CheckResult r, Updates::UpdateInfo) { delivered += r != Updates::CheckResult::Checking; });
    EXPECT_TRUE (MessagePump::until ([&] { return delivered == 1; }));
}
