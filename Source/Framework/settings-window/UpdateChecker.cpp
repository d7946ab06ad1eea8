#include "UpdateChecker.h"

#include "CurlHttpsFetcher.h"

#include <juce_events/juce_events.h>

#include <cstdlib>

/** One check: fetches, evaluates, records a successful check and posts its messages, each
    only while its check has not been cancelled. */
class UpdateChecker::UpdateCheckThread : public juce::Thread
{
public:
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

    ~UpdateCheckThread() override
    {
        cancel();
        // The transfer aborts at once on cancel, so joining does not wait on the network.
        waitForThreadToExit (-1);
    }

    void cancel() { cancelSignal->cancel(); }

    void run() override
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

private:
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
    threads.clear(); // joins each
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
    for (auto& thread : threads)
        thread->cancel();
    joinFinishedThreads();

    threads.push_back (std::make_unique<UpdateCheckThread> (fetcher, updateUrl, currentVersion,
                                                            settings->getLastCheckFile(), std::move (callback)));
    threads.back()->startThread (juce::Thread::Priority::background);
}

void UpdateChecker::joinFinishedThreads()
{
    threads.erase (std::remove_if (threads.begin(), threads.end(),
                                   [] (const std::unique_ptr<UpdateCheckThread>& t) { return ! t->isThreadRunning(); }),
                   threads.end());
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

std::array<int, 3> UpdateChecker::parseVersion (const juce::String& version)
{
    juce::StringArray pieces;
    pieces.addTokens (version, ".", {});
    std::array<int, 3> numbers { 0, 0, 0 };
    for (int i = 0; i < 3 && i < pieces.size(); ++i)
        numbers[(size_t) i] = std::atoi (pieces[i].toRawUTF8());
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
