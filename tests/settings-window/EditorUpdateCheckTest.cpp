// The editor's own update check: once, 2 s after the interface is built, only when due; a newer
// version shows the update modal; closing the editor ends a check stalled in the network at once.

#include "CannedFetcher.h"
#include "LoopbackHttpsServer.h"
#include "editor/FrameworkEditor.h"
#include "processor/FrameworkProcessor.h"
#include "settings-window/CurlHttpsFetcher.h"
#include "support/MessagePump.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace
{
    void storeFrequency (const TempHome& home, int frequency)
    {
        home.settingsFolder().createDirectory();
        home.settingsFolder().getChildFile ("settings.xml")
            .replaceWithText ("<GlobalSettings pluginName=\"Vyr\"><UpdateSettings updateCheckFrequency=\""
                              + juce::String (frequency) + "\"/></GlobalSettings>");
    }

    /** An editor whose checker asks the given fetcher. */
    std::unique_ptr<FrameworkEditor> openEditor (FrameworkProcessor& processor, const TempHome& home,
                                                 std::shared_ptr<HttpsFetcher> fetcher, const juce::String& url)
    {
        auto editor = std::make_unique<FrameworkEditor> (processor);
        editor->getContent()->makeUpdateChecker = [=, &home]
        {
            return std::make_unique<UpdateChecker> ("1.1.2", url, home.settingsFolder().getChildFile ("settings.xml"), fetcher);
        };
        return editor;
    }

    /** A fetcher that says when a transfer has begun. */
    struct ObservedFetcher : HttpsFetcher
    {
        explicit ObservedFetcher (std::shared_ptr<HttpsFetcher> inner) : real (std::move (inner)) {}
        Response get (const juce::String& url, TransferCancel& cancel) override
        {
            started = true;
            return real->get (url, cancel);
        }
        std::shared_ptr<HttpsFetcher> real;
        std::atomic<bool> started { false };
    };
}

TEST (EditorUpdateCheck, ANewerVersionIsAnnouncedOnceWhenACheckIsDue)
{
    for (int frequency : { 1, 0 })
    {
        SCOPED_TRACE (frequency);
        TempHome home;
        storeFrequency (home, frequency);
        FrameworkProcessor processor;
        auto fetcher = std::make_shared<CannedFetcher>();
        fetcher->answer (200, "1.2.0\nhttps://orvane.audio/download/vyr-1.2.0\n");
        auto editor = openEditor (processor, home, fetcher, "https://updates.invalid/vyr.txt");
        auto& modals = editor->getContent()->getModalManager();

        ASSERT_TRUE (MessagePump::until ([&] { return editor->getContent()->isInterfaceBuilt(); }));
        const auto built = juce::Time::getMillisecondCounterHiRes();

        if (frequency == 0)
        {
            MessagePump::until ([] { return false; }, 3500);
            EXPECT_EQ (fetcher->requests.load(), 0);
            EXPECT_EQ (modals.updateModal, nullptr);
            continue;
        }
        // Waits on the modal itself (timers run late on a loaded machine), then checks when the
        // request went out: the build was seen here after it happened, so 1.5 s is a safe bound.
        ASSERT_TRUE (MessagePump::until ([&] { return modals.updateModal != nullptr; }));
        EXPECT_GE (fetcher->firstRequestTime.load() - built, 1500.0) << "the first check waits 2 s after the build";
        EXPECT_EQ (modals.updateModal->currentVersionLabel.getText(), "Current version: 1.1.2");
        EXPECT_EQ (modals.updateModal->newVersionLabel.getText(), "New version: 1.2.0");
        EXPECT_EQ (modals.updateModal->downloadUrl, "https://orvane.audio/download/vyr-1.2.0");
        EXPECT_TRUE (home.settingsFolder().getChildFile (".lastUpdateCheck").existsAsFile());
        MessagePump::until ([] { return false; }, 300);
        EXPECT_EQ (fetcher->requests.load(), 1);
    }
}

TEST (EditorUpdateCheck, ClosingTheEditorEndsAStalledCheckAtOnce)
{
    LoopbackHttpsServer server;
    ASSERT_TRUE (server.isRunning());
    TempHome home;
    storeFrequency (home, 1);
    FrameworkProcessor processor;
    auto fetcher = std::make_shared<ObservedFetcher> (std::make_shared<CurlHttpsFetcher> (server.certificateAuthority()));
    auto editor = openEditor (processor, home, fetcher, server.url ("/stall/vyr.txt"));

    ASSERT_TRUE (MessagePump::until ([&] { return fetcher->started.load(); }));
    juce::Thread::sleep (300);
    const auto started = juce::Time::getMillisecondCounterHiRes();
    editor.reset();
    // A close that waited on the network would take the transfer's 30 s timeout; 5 s leaves
    // room for a loaded machine.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 5000.0);
    MessagePump::until ([] { return false; }, 200);
    EXPECT_FALSE (home.settingsFolder().getChildFile (".lastUpdateCheck").exists());
}
