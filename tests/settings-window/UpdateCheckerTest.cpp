// The update checker against a real HTTPS server on loopback (its own certificate authority,
// trusted by the test's fetcher only), its due dates, its settings element in settings.xml and
// the safety of the download address it may open.

#include "CannedFetcher.h"
#include "LoopbackHttpsServer.h"
#include "editor/BrowserLauncher.h"
#include "processor/GlobalSettingsStore.h"
#include "settings-window/CurlHttpsFetcher.h"
#include "settings-window/UpdateChecker.h"
#include "support/FileSizeLimit.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <filesystem>
#include <limits>

namespace
{
    struct Outcome
    {
        std::vector<Updates::CheckResult> results;
        Updates::UpdateInfo info;

        bool finished() const { return ! results.empty() && results.back() != Updates::CheckResult::Checking; }
    };

    UpdateChecker::Callback recordInto (Outcome& outcome)
    {
        return [&outcome] (Updates::CheckResult result, Updates::UpdateInfo info)
        {
            outcome.results.push_back (result);
            outcome.info = info;
        };
    }

    void writeFrequency (const juce::File& settingsFile, int frequency)
    {
        settingsFile.replaceWithText ("<GlobalSettings><UpdateSettings updateCheckFrequency=\"" + juce::String (frequency)
                                      + "\"/></GlobalSettings>");
    }
}

TEST (UpdateChecker, ResultsFromARealHttpsServer)
{
    LoopbackHttpsServer server;
    ASSERT_TRUE (server.isRunning()) << "python3 and openssl run the test server (scripts/setup.sh installs them)";
    const auto trustingFetcher = std::make_shared<CurlHttpsFetcher> (server.certificateAuthority());

    const struct
    {
        const char* path;
        Updates::CheckResult result;
        const char* latestVersion;
        const char* downloadUrl;
        bool recordsTheCheck;
    } cases[] = {
        { "/update/vyr.txt", Updates::CheckResult::UpdateAvailable, "1.2.0", "https://orvane.audio/download/vyr-1.2.0", true },
        { "/same/vyr.txt", Updates::CheckResult::UpToDate, "1.1.2", "", true },
        { "/older/vyr.txt", Updates::CheckResult::UpToDate, "1.1", "", true },
        { "/no-dot/vyr.txt", Updates::CheckResult::Error, "2", "", false },
        { "/html/vyr.txt", Updates::CheckResult::Error, "", "", false },
        { "/error/vyr.txt", Updates::CheckResult::Error, "", "", false },        // status 500
        { "/missing/vyr.txt", Updates::CheckResult::Error, "", "", false },      // status 404
        { "/redirect-http/vyr.txt", Updates::CheckResult::Error, "", "", false }, // no way down to http
        { "/redirect-https/vyr.txt", Updates::CheckResult::UpdateAvailable, "1.2.0", "https://orvane.audio/download/vyr-1.2.0", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        TempFolder settings;
        const auto settingsFile = settings.root.getChildFile ("settings.xml");
        Outcome outcome;
        {
            UpdateChecker checker ("1.1.2", server.url (c.path), settingsFile, trustingFetcher);
            checker.performCheck (recordInto (outcome));
            ASSERT_TRUE (MessagePump::until ([&] { return outcome.finished(); }));
        }
        ASSERT_EQ (outcome.results.size(), 2u);
        EXPECT_EQ (outcome.results.front(), Updates::CheckResult::Checking);
        EXPECT_EQ (outcome.results.back(), c.result);
        EXPECT_EQ (outcome.info.latestVersion, c.latestVersion);
        EXPECT_EQ (outcome.info.downloadUrl, c.downloadUrl);
        EXPECT_EQ (outcome.info.updateAvailable, c.result == Updates::CheckResult::UpdateAvailable);

        const auto lastCheck = settings.root.getChildFile (".lastUpdateCheck");
        EXPECT_EQ (lastCheck.existsAsFile(), c.recordsTheCheck);
        if (c.recordsTheCheck)
            EXPECT_NEAR ((double) lastCheck.loadFileAsString().getLargeIntValue(), (double) juce::Time::currentTimeMillis(), 60000.0);
    }

    // The server's certificate is trusted by nobody else: the system's authorities refuse it.
    TempFolder settings;
    Outcome outcome;
    UpdateChecker checker ("1.1.2", server.url ("/update/vyr.txt"), settings.root.getChildFile ("settings.xml"));
    checker.performCheck (recordInto (outcome));
    ASSERT_TRUE (MessagePump::until ([&] { return outcome.finished(); }));
    EXPECT_EQ (outcome.results.back(), Updates::CheckResult::Error);
}

TEST (UpdateChecker, AStalledCheckEndsAtOnceAndANewerCheckSilencesIt)
{
    LoopbackHttpsServer server;
    ASSERT_TRUE (server.isRunning());
    const auto fetcher = std::make_shared<CurlHttpsFetcher> (server.certificateAuthority());
    TempFolder settings;
    const auto settingsFile = settings.root.getChildFile ("settings.xml");

    Outcome stalled, second;
    auto checker = std::make_unique<UpdateChecker> ("1.1.2", server.url ("/stall/vyr.txt"), settingsFile, fetcher);
    checker->performCheck (recordInto (stalled));
    ASSERT_TRUE (MessagePump::until ([&] { return ! stalled.results.empty(); }));
    juce::Thread::sleep (300); // well inside the transfer now

    auto started = juce::Time::getMillisecondCounterHiRes();
    checker->performCheck (recordInto (second)); // cancels the stalled check
    // Waiting on the network would take the transfer's 30 s timeout; 5 s leaves room for a loaded machine.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 5000.0);
    ASSERT_TRUE (MessagePump::until ([&] { return ! second.results.empty(); }));
    juce::Thread::sleep (300);

    // Closing the editor destroys the checker while its check is stalled too.
    started = juce::Time::getMillisecondCounterHiRes();
    checker.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 5000.0)
        << "destroying the checker must not wait on the network";

    MessagePump::until ([] { return false; }, 300);
    EXPECT_EQ (stalled.results, std::vector<Updates::CheckResult> { Updates::CheckResult::Checking });
    EXPECT_EQ (second.results, std::vector<Updates::CheckResult> { Updates::CheckResult::Checking });
    EXPECT_FALSE (settings.root.getChildFile (".lastUpdateCheck").exists());
}

namespace
{
    /** A transfer that ignores a cancel and ends only when released (or after 30 s). */
    struct UnstoppableFetcher : HttpsFetcher
    {
        Response get (const juce::String&, TransferCancel&) override
        {
            ++started;
            release.wait (30000);
            Response response;
            response.status = 200;
            response.body = "1.2.0\nhttps://orvane.audio/download";
            return response;
        }

        juce::WaitableEvent release { true };
        std::atomic<int> started { 0 };
    };
}

// However many checks still run, closing waits for them a few seconds in all, never for the
// network; what is left running later reports nothing, records nothing and is released.
TEST (UpdateChecker, ClosingWaitsBrieflyForAllChecksTogether)
{
    TempFolder settings;
    const auto fetcher = std::make_shared<UnstoppableFetcher>();
    auto checker = std::make_unique<UpdateChecker> ("1.1.2", "https://updates.invalid/vyr.txt",
                                                    settings.root.getChildFile ("settings.xml"), fetcher);
    Outcome outcomes[4];
    for (auto& outcome : outcomes)
    {
        const auto before = juce::Time::getMillisecondCounterHiRes();
        checker->performCheck (recordInto (outcome));
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, 1000.0) << "a newer check never waits";
    }
    ASSERT_TRUE (MessagePump::until ([&] { return fetcher->started.load() == 4; }));

    const auto closing = juce::Time::getMillisecondCounterHiRes();
    checker.reset();
    // Three seconds for all four together; four times three would be twelve.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - closing, 10000.0);

    fetcher->release.signal();
    EXPECT_TRUE (MessagePump::until ([&] { return fetcher.use_count() == 1; }, 30000)) << "the finished checks were not released";
    MessagePump::until ([] { return false; }, 200);
    for (const auto& outcome : outcomes)
        for (auto result : outcome.results)
            EXPECT_EQ (result, Updates::CheckResult::Checking);
    EXPECT_FALSE (settings.root.getChildFile (".lastUpdateCheck").exists());
}

namespace
{
    /** The priority a juce::Thread was started with (JUCE keeps it to itself). */
    struct StartedPriority : juce::Thread
    {
        static int of (const juce::Thread& thread) { return (int) (thread.*(&StartedPriority::getPriority)) (); }
    };

    /** Answers at once and notes how the thread the check runs on is scheduled. */
    struct SchedulingNotingFetcher : CannedFetcher
    {
        Response get (const juce::String& url, TransferCancel& cancel) override
        {
            policy = ::sched_getscheduler (0); // the calling thread's
            if (auto* thread = juce::Thread::getCurrentThread())
                priority = StartedPriority::of (*thread);
            return CannedFetcher::get (url, cancel);
        }

        std::atomic<int> policy { -1 }, priority { -100 };
    };
}

// A check runs at the host's ordinary priority, never below: on a busy machine (an offline
// bounce on every core) a low or idle thread can wait seconds for a CPU while it holds a lock
// the host's thread then waits for (JUCE's message queue, a transfer's cancel), and an editor
// close waits out the whole stop timeout for a check that was cancelled long before.
// On Linux JUCE 7.0.5 starts every thread with SCHED_OTHER, ignoring the priority it is given;
// on Windows and macOS that priority is what the system schedules the thread by (background:
// THREAD_PRIORITY_IDLE and QOS_CLASS_BACKGROUND).
TEST (UpdateChecker, ChecksRunAtOrdinaryScheduling)
{
    TempFolder settings;
    const auto fetcher = std::make_shared<SchedulingNotingFetcher>();
    fetcher->answer (200, "1.1.2");
    Outcome outcome;
    UpdateChecker checker ("1.1.2", "https://updates.invalid/vyr.txt", settings.root.getChildFile ("settings.xml"), fetcher);
    checker.performCheck (recordInto (outcome));
    ASSERT_TRUE (MessagePump::until ([&] { return outcome.finished(); }));
    EXPECT_EQ (fetcher->policy.load(), SCHED_OTHER) << "SCHED_IDLE is " << SCHED_IDLE;
    EXPECT_EQ (fetcher->priority.load(), (int) juce::Thread::Priority::normal)
        << "background is " << (int) juce::Thread::Priority::background << ", low " << (int) juce::Thread::Priority::low;
}

TEST (UpdateChecker, DueDatesFollowTheFrequency)
{
    TempFolder settings;
    const auto settingsFile = settings.root.getChildFile ("settings.xml");
    const auto lastCheck = settings.root.getChildFile (".lastUpdateCheck");
    const juce::int64 now = 1'800'000'000'000;

    const struct
    {
        int frequency;
        juce::int64 secondsAgo; // -1: no successful check yet
        bool due;
    } cases[] = {
        { 0, -1, false },      { 0, 10'000'000, false }, { 1, -1, true },         { 2, -1, true },
        { 1, 604799, false },  { 1, 604800, true },      { 2, 604800, false },    { 2, 2591999, false },
        { 2, 2592000, true },  { 3, 99'999'999, false }, { 3, -1, true },
    };
    for (const auto& c : cases)
    {
        writeFrequency (settingsFile, c.frequency);
        lastCheck.deleteFile();
        if (c.secondsAgo >= 0)
            UpdateSettings::writeLastCheckTime (lastCheck, now - c.secondsAgo * 1000);
        UpdateChecker checker ("1.1.2", "https://127.0.0.1:9/vyr.txt", settingsFile);
        EXPECT_EQ (checker.isCheckDue (now), c.due) << "frequency " << c.frequency << ", " << c.secondsAgo << " s ago";
    }

    // No "UpdateSettings" element at all reads as "never"; an empty or folder ".lastUpdateCheck" as no check yet.
    settingsFile.replaceWithText ("<GlobalSettings/>");
    EXPECT_FALSE (UpdateChecker ("1.1.2", "", settingsFile).isCheckDue (now));
    lastCheck.deleteFile();
    lastCheck.createDirectory();
    EXPECT_EQ (UpdateSettings (settingsFile).getLastCheckTime(), 0);
}

TEST (UpdateChecker, FrequencyIsWrittenBesideTheSettingsStoresSections)
{
    TempFolder folder;
    GlobalSettingsStore store (folder.root, "Vyr");
    store.ballisticsPreset = "VU";
    store.defaultZoom = 1.5f;
    ASSERT_TRUE (store.save());
    const auto before = juce::parseXML (store.settingsFile);

    UpdateSettings settings (store.settingsFile);
    EXPECT_EQ (settings.getCheckFrequency(), 0);
    settings.setCheckFrequency (2);
    settings.setCheckFrequency (1);

    const auto after = juce::parseXML (store.settingsFile);
    ASSERT_NE (after, nullptr);
    EXPECT_EQ (after->getNumChildElements(), before->getNumChildElements() + 1);
    for (int i = 0; i < before->getNumChildElements(); ++i)
        EXPECT_TRUE (after->getChildElement (i)->isEquivalentTo (before->getChildElement (i), false));
    auto* last = after->getChildElement (after->getNumChildElements() - 1);
    EXPECT_EQ (last->getTagName(), "UpdateSettings");
    EXPECT_EQ (last->getIntAttribute ("updateCheckFrequency"), 1);

    // The store keeps the element when it saves; a new reader sees the frequency.
    store.peakBehavior = "Hold";
    ASSERT_TRUE (store.save());
    EXPECT_EQ (UpdateSettings (store.settingsFile).getCheckFrequency(), 1);

    // An unreadable file reads as "never" and is replaced by the element alone.
    store.settingsFile.replaceWithText ("<GlobalSettings><broken");
    UpdateSettings fromBroken (store.settingsFile);
    EXPECT_EQ (fromBroken.getCheckFrequency(), 0);
    fromBroken.setCheckFrequency (2);
    const auto replaced = juce::parseXML (store.settingsFile);
    ASSERT_NE (replaced, nullptr);
    EXPECT_EQ (replaced->getTagName(), "GlobalSettings");
    EXPECT_EQ (replaced->getNumChildElements(), 1);
}

// The frequency and the time of the last check are replaced whole or not at all (here a file
// size limit stands in for a full disk), and a settings.xml that is a link stays one.
TEST (UpdateChecker, SettingsWritesAreWholeOrNoneAndFollowLinks)
{
    TempFolder folder;
    const auto settingsFile = folder.root.getChildFile ("settings.xml");
    const auto lastCheck = folder.root.getChildFile (".lastUpdateCheck");
    writeFrequency (settingsFile, 1);
    UpdateSettings::writeLastCheckTime (lastCheck, 1'700'000'000'000);
    const auto settingsBefore = settingsFile.loadFileAsString(), lastCheckBefore = lastCheck.loadFileAsString();

    UpdateSettings settings (settingsFile);
    {
        FileSizeLimit limit (5);
        ASSERT_TRUE (limit.isActive());
        EXPECT_FALSE (settings.setCheckFrequency (2));
        EXPECT_FALSE (UpdateSettings::writeLastCheckTime (lastCheck, 1'800'000'000'000));
    }
    EXPECT_EQ (settingsFile.loadFileAsString(), settingsBefore);
    EXPECT_EQ (lastCheck.loadFileAsString(), lastCheckBefore);
    EXPECT_EQ (folder.root.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2) << "a temporary file was left";

    const auto synced = folder.root.getChildFile ("Synced/settings.xml");
    synced.getParentDirectory().createDirectory();
    ASSERT_TRUE (settingsFile.moveFileTo (synced));
    std::filesystem::create_symlink (synced.getFullPathName().toStdString(), settingsFile.getFullPathName().toStdString());
    EXPECT_TRUE (UpdateSettings (settingsFile).setCheckFrequency (2));
    EXPECT_TRUE (std::filesystem::is_symlink (settingsFile.getFullPathName().toStdString()));
    EXPECT_EQ (UpdateSettings (synced).getCheckFrequency(), 2);
}

TEST (UpdateChecker, UpdateFileParsingAndVersionOrder)
{
    Updates::UpdateInfo info;
    const struct
    {
        const char* body;
        Updates::CheckResult result;
    } bodies[] = {
        { "1.2.0\nhttps://x.example/d", Updates::CheckResult::UpdateAvailable },
        { "  1.1.2  \r\n", Updates::CheckResult::UpToDate },
        { "1.1", Updates::CheckResult::UpToDate },
        { "1.1.3\rhttps://x.example/d\rdetails", Updates::CheckResult::UpdateAvailable },
        { "2", Updates::CheckResult::Error },
        { "", Updates::CheckResult::Error },
        { "1.2.0\n<html><body>", Updates::CheckResult::Error },
        { "<HTML>\n1.2.0", Updates::CheckResult::Error },
    };
    for (const auto& b : bodies)
        EXPECT_EQ (UpdateChecker::evaluateUpdateFile (b.body, "1.1.2", info), b.result) << juce::String (b.body).quoted();

    UpdateChecker::evaluateUpdateFile ("1.1.3\rhttps://x.example/d\rdetails\rmore", "1.1.2", info);
    EXPECT_EQ (info.downloadUrl, "https://x.example/d");
    EXPECT_EQ (info.details, "details");

    using V = std::array<int, 3>;
    EXPECT_GT (UpdateChecker::parseVersion ("1.10.0"), UpdateChecker::parseVersion ("1.9.9"));
    EXPECT_EQ (UpdateChecker::parseVersion ("2.x.7"), (V { 2, 0, 7 }));
    EXPECT_EQ (UpdateChecker::parseVersion ("1..3.9"), (V { 1, 0, 3 }));
    EXPECT_EQ (UpdateChecker::parseVersion (" 4.5rc1"), (V { 4, 5, 0 }));
}

// The update file comes from the network: a version piece too large for an int reads as the
// largest int (and a negative one as the smallest), never as whatever wraps around.
TEST (UpdateChecker, VersionPiecesSaturate)
{
    using V = std::array<int, 3>;
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    const std::pair<const char*, V> versions[] = {
        { "4294967295.0.0", { most, 0, 0 } },
        { "99999999999.2147483648.2147483647", { most, most, most } },
        { "18446744073709551617.1.1", { most, 1, 1 } },
        { "-99999999999.-2147483648.-2147483649", { least, least, least } },
        { " \t+12.\n-3.+x", { 12, -3, 0 } },
        { "1.2", { 1, 2, 0 } },
        { "+-1.--2.0x10", { 0, 0, 0 } },
    };
    for (const auto& [text, expected] : versions)
        EXPECT_EQ (UpdateChecker::parseVersion (text), expected) << juce::String (text).quoted();

    Updates::UpdateInfo info;
    EXPECT_EQ (UpdateChecker::evaluateUpdateFile ("4294967295.0.0\nhttps://x.example/d", "1.1.2", info),
               Updates::CheckResult::UpdateAvailable);
    EXPECT_EQ (UpdateChecker::evaluateUpdateFile ("-4294967295.0.0", "1.1.2", info), Updates::CheckResult::UpToDate);
}

TEST (BrowserLauncher, OnlyPlainHttpsAddressesAreOpened)
{
    const std::pair<const char*, bool> addresses[] = {
        { "https://orvane.audio/download/vyr-1.2.0?os=linux#notes", true },
        { "http://orvane.audio/download", false },
        { "https://orvane.audio/\"; rm -rf ~; \"", false },
        { "https://orvane.audio/$(reboot)", false },
        { "https://orvane.audio/`id`", false },
        { "https://orvane.audio/a b", false },
        { "https://orvane.audio/a'b", false },
        { "https://orvane.audio/a\tb", false },
        { "https://orvane.audio/a\x01" "b", false },
        { "https://-oProxyCommand=evil/", false },
        { "https:///nohost", false },
        { "javascript:alert(1)", false },
        { "file:///etc/passwd", false },
        { "", false },
    };
    for (const auto& [address, safe] : addresses)
        EXPECT_EQ (BrowserLauncher::isSafeWebAddress (address), safe) << address;
}
