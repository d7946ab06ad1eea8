// The update checker's threads, under ThreadSanitizer: checks that end at once and report,
// checks replaced by newer ones, checks cancelled in the middle of a transfer, and checks that
// ignore the cancel and outlive their checker, ending and deleting themselves later.
// ThreadSanitizer fails the run on any data race; the checks at the end catch a result
// delivered after a cancel.

#include "settings-window/UpdateChecker.h"
#include "TsanCheck.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdio>
#include <memory>

namespace
{
    using TsanCheck::check;
    using TsanCheck::failures;

    /** Answers at once, or waits for a cancel (as libcurl does, woken by the cancel), or
        ignores the cancel and waits for a release. */
    struct ScriptedFetcher : HttpsFetcher
    {
        enum class Mode { answer, untilCancelled, untilReleased };

        explicit ScriptedFetcher (Mode m) : mode (m) {}

        Response get (const juce::String&, TransferCancel& cancel) override
        {
            ++started;
            if (mode == Mode::untilCancelled)
            {
                juce::WaitableEvent woken;
                cancel.setWaker ([&woken] { woken.signal(); });
                while (! cancel.isCancelled())
                    woken.wait (50);
                cancel.setWaker ({});
            }
            else if (mode == Mode::untilReleased)
            {
                release.wait (30000);
            }
            Response response;
            response.status = 200;
            response.body = "1.2.0\nhttps://orvane.audio/download";
            return response;
        }

        const Mode mode;
        juce::WaitableEvent release { true };
        std::atomic<int> started { 0 };
    };

    struct Tally
    {
        int checking = 0, results = 0;
        UpdateChecker::Callback callback()
        {
            return [this] (Updates::CheckResult result, Updates::UpdateInfo)
            {
                (result == Updates::CheckResult::Checking ? checking : results) += 1;
            };
        }
    };

    void pump (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    template <typename Condition>
    bool pumpUntil (Condition condition, int timeoutMs = 30000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            pump (2);
        }
        return true;
    }

    juce::File settingsFile (const juce::File& folder) { return folder.getChildFile ("settings.xml"); }
}

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vyr-test-tsan-" + juce::Uuid().toString());
    folder.createDirectory();

    // Checks that answer at once, one after the other while the earlier ones still end: only
    // the last may report a result.
    {
        auto fetcher = std::make_shared<ScriptedFetcher> (ScriptedFetcher::Mode::answer);
        Tally last;
        {
            UpdateChecker checker ("1.1.2", "https://updates.invalid/vyr.txt", settingsFile (folder), fetcher);
            Tally earlier;
            for (int i = 0; i < 40; ++i)
            {
                checker.performCheck (earlier.callback());
                pump (1);
            }
            checker.performCheck (last.callback());
            check (pumpUntil ([&] { return last.results == 1; }), "the last check reports");
        }
        check (pumpUntil ([&] { return fetcher.use_count() == 1; }), "every answered check is released");
    }

    // Checks cancelled in the middle of their transfers by newer ones and by the checker's end.
    {
        auto fetcher = std::make_shared<ScriptedFetcher> (ScriptedFetcher::Mode::untilCancelled);
        Tally tally;
        {
            UpdateChecker checker ("1.1.2", "https://updates.invalid/vyr.txt", settingsFile (folder), fetcher);
            for (int i = 0; i < 10; ++i)
            {
                checker.performCheck (tally.callback());
                pumpUntil ([&] { return fetcher->started.load() == i + 1; });
            }
        }
        check (pumpUntil ([&] { return fetcher.use_count() == 1; }), "every cancelled check is released");
        pump (50);
        check (tally.results == 0, "a cancelled check reports no result");
    }

    // Checks that ignore the cancel outlive their checker, then end and delete themselves.
    {
        folder.getChildFile (".lastUpdateCheck").deleteFile(); // the first checks recorded theirs
        auto fetcher = std::make_shared<ScriptedFetcher> (ScriptedFetcher::Mode::untilReleased);
        Tally tally;
        {
            UpdateChecker checker ("1.1.2", "https://updates.invalid/vyr.txt", settingsFile (folder), fetcher);
            for (int i = 0; i < 3; ++i)
                checker.performCheck (tally.callback());
            pumpUntil ([&] { return fetcher->started.load() == 3; });
        }
        fetcher->release.signal();
        check (pumpUntil ([&] { return fetcher.use_count() == 1; }), "the checks left running are released");
        pump (50);
        check (tally.results == 0, "a check left running reports no result");
        check (! folder.getChildFile (".lastUpdateCheck").exists(), "a check left running records nothing");
    }

    folder.deleteRecursively();
    if (failures == 0)
        std::printf ("update check threads: clean\n");
    return failures == 0 ? 0 : 1;
}
