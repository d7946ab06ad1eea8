#include "UpdateChecker.h"

#include "CurlHttpsFetcher.h"
#include "processor/NumberText.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <thread>

/** One check: fetches, evaluates, records a successful check and posts its messages, each
    only while its check has not been cancelled. A check owns itself while it runs, so one the
    checker stopped waiting for can finish on its own time; whoever lets go of it last deletes
    it, and when that is the check's own thread, another thread does (a juce::Thread cannot be
    deleted from its own thread). */
class UpdateChecker::UpdateCheckThread : public juce::Thread
{
public:
    static std::shared_ptr<UpdateCheckThread> start (std::shared_ptr<HttpsFetcher> fetcher, juce::String url,
                                                     juce::String version, juce::File lastCheck, Callback callback)
    {
        std::shared_ptr<UpdateCheckThread> thread (new UpdateCheckThread (std::move (fetcher), std::move (url), std::move (version),
                                                                          std::move (lastCheck), std::move (callback)),
                                                   &release);
        thread->self = thread;
        // At the priority of the host's own threads, never below: a check briefly holds locks
        // the host's message thread takes (JUCE's message queue while it posts, the transfer's
        // cancel while it sets its waker), and a closing editor waits for it to end. Below
        // normal, a busy machine can keep it from a CPU for seconds while it holds one (Windows
        // runs threads strictly by priority; background means idle scheduling on Windows,
        // macOS and, in JUCE versions that apply it there, Linux). A check takes a few
        // milliseconds of CPU.
        if (! thread->startThread (juce::Thread::Priority::normal))
            thread->self.reset();
        return thread;
    }

    ~UpdateCheckThread() override { jassert (! isThreadRunning()); }

    void cancel() { cancelSignal->cancel(); }

    void run() override
    {
        check();
        self.reset(); // may be the last reference: see release
    }

private:
    UpdateCheckThread (std::shared_ptr<HttpsFetcher> fetcherToUse, juce::String url, juce::String version,
                       juce::File lastCheck, Callback resultCallback)
        : juce::Thread ("UpdateCheckThread"),
          fetcher (std::move (fetcherToUse)),
          updateUrl (std::move (url)),
          currentVersion (std::move (version)),
          lastCheckFile (std::move (lastCheck)),
          callback (std::move (resultCallback))
    {
    }

    static void release (UpdateCheckThread* thread)
    {
        if (juce::Thread::getCurrentThread() == thread)
        {
            std::thread ([thread]
            {
                thread->waitForThreadToExit (-1);
                delete thread;
            }).detach();
            return;
        }
        // Released elsewhere only once its run has ended: this waits for the last instants
        // of its thread at most.
        thread->waitForThreadToExit (-1);
        delete thread;
    }

    void check()
    {
        post (Updates::CheckResult::Checking, {});

        Updates::UpdateInfo info;
        auto result = Updates::CheckResult::Error;
        try
        {
            const auto response = fetcher->get (updateUrl, *cancelSignal);
            if (cancelSignal->isCancelled())
                return;
            if (response.isOk())
            {
                result = evaluateUpdateFile (response.body, currentVersion, info);
                if (result != Updates::CheckResult::Error && ! cancelSignal->isCancelled())
                    UpdateSettings::writeLastCheckTime (lastCheckFile, juce::Time::currentTimeMillis());
            }
        }
        catch (const std::exception&)
        {
            result = Updates::CheckResult::Error;
        }
        post (result, info);
    }

    void post (Updates::CheckResult result, Updates::UpdateInfo info)
    {
        if (cancelSignal->isCancelled() || ! callback)
            return;
        // Checked again when the message runs: a check cancelled in between reports nothing.
        juce::MessageManager::callAsync ([signal = cancelSignal, cb = callback, result, info]
        {
            if (! signal->isCancelled())
                cb (result, info);
        });
    }

    std::shared_ptr<HttpsFetcher> fetcher;
    const juce::String updateUrl, currentVersion;
    const juce::File lastCheckFile;
    const Callback callback;
    const std::shared_ptr<TransferCancel> cancelSignal = std::make_shared<TransferCancel>();
    std::shared_ptr<UpdateCheckThread> self;
};

UpdateChecker::UpdateChecker (const juce::String& version, const juce::String& url, const juce::File& settingsFile,
                              std::shared_ptr<HttpsFetcher> fetcherToUse)
    : currentVersion (version),
      updateUrl (url),
      settings (std::make_unique<UpdateSettings> (settingsFile)),
      fetcher (fetcherToUse != nullptr ? std::move (fetcherToUse) : std::make_shared<CurlHttpsFetcher>())
{
}

UpdateChecker::~UpdateChecker()
{
    for (auto& thread : threads)
        thread->cancel();

    // One wait for all of them together: the host's thread is blocked meanwhile. A cancelled
    // transfer normally ends at once; one that does not is left to end on its own, reporting
    // and recording nothing, and deletes itself then.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + stopTimeoutMs;
    for (auto& thread : threads)
        thread->waitForThreadToExit (juce::jmax (0, (int) (deadline - juce::Time::getMillisecondCounterHiRes())));
}

bool UpdateChecker::isCheckDue (juce::int64 now) const
{
    const int frequency = settings->getCheckFrequency();
    if (frequency == 0)
        return false;
    const auto last = settings->getLastCheckTime();
    if (last == 0)
        return true;
    const auto elapsedSeconds = (now - last) / 1000;
    return (frequency == 1 && elapsedSeconds >= weekSeconds) || (frequency == 2 && elapsedSeconds >= monthSeconds);
}

void UpdateChecker::checkForUpdatesIfDue (Callback callback)
{
    if (isCheckDue (juce::Time::currentTimeMillis()))
        performCheck (std::move (callback));
}

void UpdateChecker::performCheck (Callback callback)
{
    // The earlier checks report nothing more; those that have ended are let go of now.
    for (auto& thread : threads)
        thread->cancel();
    threads.erase (std::remove_if (threads.begin(), threads.end(),
                                   [] (const std::shared_ptr<UpdateCheckThread>& t) { return ! t->isThreadRunning(); }),
                   threads.end());

    threads.push_back (UpdateCheckThread::start (fetcher, updateUrl, currentVersion, settings->getLastCheckFile(),
                                                 std::move (callback)));
}

Updates::UpdateInfo UpdateChecker::parseUpdateFile (const juce::String& text)
{
    const auto lines = juce::StringArray::fromLines (text);
    Updates::UpdateInfo info;
    info.latestVersion = lines.size() > 0 ? lines[0].trim() : juce::String();
    info.downloadUrl = lines.size() > 1 ? lines[1].trim() : juce::String();
    info.details = lines.size() > 2 ? lines[2].trim() : juce::String();
    return info;
}

int UpdateChecker::parseVersionPiece (const juce::String& piece)
{
    // Read as atoi reads, but held at the int's limits: the text comes from the network.
    return NumberText::toInt (piece);
}

std::array<int, 3> UpdateChecker::parseVersion (const juce::String& version)
{
    juce::StringArray pieces;
    pieces.addTokens (version, ".", {});
    std::array<int, 3> numbers { 0, 0, 0 };
    for (int i = 0; i < 3 && i < pieces.size(); ++i)
        numbers[(size_t) i] = parseVersionPiece (pieces[i]);
    return numbers;
}

Updates::CheckResult UpdateChecker::evaluateUpdateFile (const juce::String& body, const juce::String& version,
                                                        Updates::UpdateInfo& info)
{
    info = {};
    // A captive portal or an error page is not an update file.
    if (body.isEmpty() || body.contains ("<html>") || body.contains ("<!DOCTYPE") || body.contains ("<HTML>"))
        return Updates::CheckResult::Error;

    info = parseUpdateFile (body);
    if (info.latestVersion.isEmpty() || ! info.latestVersion.contains ("."))
        return Updates::CheckResult::Error;

    info.updateAvailable = parseVersion (info.latestVersion) > parseVersion (version);
    return info.updateAvailable ? Updates::CheckResult::UpdateAvailable : Updates::CheckResult::UpToDate;
}
