#pragma once

#include "HttpsFetcher.h"
#include "UpdateSettings.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace Updates
{
    enum class CheckResult
    {
        Checking = 0,
        UpdateAvailable = 1,
        UpToDate = 2,
        Error = 3
    };

    struct UpdateInfo
    {
        juce::String latestVersion; // line 1 of the update file
        juce::String downloadUrl;   // line 2
        juce::String details;       // line 3
        bool updateAvailable = false;
    };
}

/** Looks for a newer version: fetches the update file (latest version, download address,
    details) on a background thread and reports on the message thread. One checker per open
    editor. Every check runs on its own thread: a newer check or the checker's end cancels the
    transfer (it aborts at once) and drops whatever the old check would still report. A newer
    check never waits for an older one; the checker's end waits for all of them together at
    most stopTimeoutMs, and a check still running then ends on its own later. */
class UpdateChecker
{
public:
    using Callback = std::function<void (Updates::CheckResult, Updates::UpdateInfo)>;

    /** fetcher: how the update file is fetched; libcurl against the system's certificate
        authorities unless given. */
    UpdateChecker (const juce::String& currentVersion, const juce::String& updateUrl, const juce::File& settingsFile,
                   std::shared_ptr<HttpsFetcher> fetcher = {});
    ~UpdateChecker();

    /** Checks when the stored frequency says a check is due. */
    void checkForUpdatesIfDue (Callback callback);
    /** Checks now, cancelling a check still running. */
    void performCheck (Callback callback);

    /** Whether a check is due at the given time (milliseconds since 1970). */
    bool isCheckDue (juce::int64 nowMilliseconds) const;

    UpdateSettings& getSettings() noexcept { return *settings; }
    const juce::String& getUpdateUrl() const noexcept { return updateUrl; }

    static Updates::UpdateInfo parseUpdateFile (const juce::String& text);
    /** Major, minor and patch: the leading numbers of the first three "."-separated pieces. */
    static std::array<int, 3> parseVersion (const juce::String& version);
    /** One piece as atoi reads it (white space, a sign, then digits up to the first other
        character; 0 without digits), held at the limits of an int instead of wrapping. */
    static int parseVersionPiece (const juce::String& piece);
    /** The result a fetched body gives against the current version; fills info. */
    static Updates::CheckResult evaluateUpdateFile (const juce::String& body, const juce::String& currentVersion,
                                                    Updates::UpdateInfo& info);

    /** The longest the checker's end waits for its checks, all together. */
    static constexpr int stopTimeoutMs = 3000;

    /** Weekly and monthly intervals in seconds. */
    static constexpr juce::int64 weekSeconds = 604800;
    static constexpr juce::int64 monthSeconds = 2592000;

private:
    class UpdateCheckThread;

    juce::String currentVersion;
    juce::String updateUrl;
    std::unique_ptr<UpdateSettings> settings;
    std::shared_ptr<HttpsFetcher> fetcher;
    std::vector<std::shared_ptr<UpdateCheckThread>> threads; // the current check is the last

    JUCE_DECLARE_NON_COPYABLE (UpdateChecker)
};
