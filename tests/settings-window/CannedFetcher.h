#pragma once

// A fetcher that answers every request with the same response, as a server would, and counts
// the requests: for tests about what the update check does with an answer, not about HTTPS.

#include "settings-window/HttpsFetcher.h"

#include <atomic>
#include <mutex>

struct CannedFetcher : HttpsFetcher
{
    Response get (const juce::String&, TransferCancel&) override
    {
        double unset = 0.0;
        firstRequestTime.compare_exchange_strong (unset, juce::Time::getMillisecondCounterHiRes());
        ++requests;
        const std::lock_guard<std::mutex> lock (mutex);
        return response;
    }

    void answer (int status, const juce::String& body)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        response = {};
        response.status = status;
        response.body = body;
    }

    std::mutex mutex;
    Response response;
    std::atomic<int> requests { 0 };
    std::atomic<double> firstRequestTime { 0.0 }; // Time::getMillisecondCounterHiRes(), 0 before any request
};
