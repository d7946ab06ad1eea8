// Closing the editor while its update checks hang in a name lookup that does not answer for
// 30 s (StallingResolver.cpp): libcurl's threaded resolver, as the product uses it.

#include "StallingResolver.h"
#include "editor/FrameworkEditor.h"
#include "processor/FrameworkProcessor.h"
#include "settings-window/CurlHttpsFetcher.h"
#include "support/MessagePump.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <thread>

// A transfer cancelled while its name lookup hangs returns at once: the lookup is left to end
// by itself instead of being waited for.
TEST (StalledLookup, ACancelledTransferDoesNotWaitForTheLookup)
{
    CurlHttpsFetcher fetcher;
    TransferCancel cancel;
    const int stalledBefore = StallingResolver::lookupsStalled();
    std::thread canceller ([&]
    {
        while (StallingResolver::lookupsStalled() == stalledBefore)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        cancel.cancel();
    });
    const auto response = fetcher.get ("https://fetch.stall.invalid/vyr.txt", cancel);
    canceller.join();
    EXPECT_TRUE (response.cancelled);
    EXPECT_EQ (StallingResolver::stalledLookupsEnded(), 0) << "the transfer waited for the lookup to end";
}

TEST (StalledLookup, ClosingTheEditorDoesNotWaitForTheResolver)
{
    TempHome home;
    home.settingsFolder().createDirectory();
    const auto settingsFile = home.settingsFolder().getChildFile ("settings.xml");
    settingsFile.replaceWithText ("<GlobalSettings><UpdateSettings updateCheckFrequency=\"1\"/></GlobalSettings>");

    FrameworkProcessor processor;
    auto editor = std::make_unique<FrameworkEditor> (processor);
    editor->getContent()->makeUpdateChecker = [&]
    {
        return std::make_unique<UpdateChecker> ("1.1.2", "https://updates.stall.invalid/vyr.txt", settingsFile,
                                                std::make_shared<CurlHttpsFetcher>());
    };
    // The editor's own check, 2 s after its interface is built.
    ASSERT_TRUE (MessagePump::until ([] { return StallingResolver::lookupsStalled() >= 1; }));

    // The Updates tab's "Check Now" while the first check hangs: it does not wait for that one.
    auto* checker = editor->getContent()->getUpdateChecker();
    ASSERT_NE (checker, nullptr);
    const auto asked = juce::Time::getMillisecondCounterHiRes();
    int results = 0;
    checker->performCheck ([&] (Updates::CheckResult result, Updates::UpdateInfo)
    {
        results += result == Updates::CheckResult::Checking ? 0 : 1;
    });
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - asked, 1000.0);
    ASSERT_TRUE (MessagePump::until ([] { return StallingResolver::lookupsStalled() >= 2; }));

    const auto closing = juce::Time::getMillisecondCounterHiRes();
    editor.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - closing, 10000.0)
        << "closing waited for the name lookup (" << StallingResolver::stallSeconds << " s)";

    MessagePump::until ([] { return false; }, 200);
    EXPECT_EQ (results, 0);
}
