#pragma once

#include "TransferCancel.h"

#include <juce_core/juce_core.h>

/** One HTTPS GET of a small text file. */
class HttpsFetcher
{
public:
    struct Response
    {
        int status = 0;          // the final HTTP status, 0 when none arrived
        juce::String body;
        juce::String error;      // empty when the transfer completed
        bool cancelled = false;

        bool isOk() const { return error.isEmpty() && ! cancelled && status == 200; }
    };

    virtual ~HttpsFetcher() = default;

    /** Blocks until the transfer ends, fails, times out or is cancelled. Thread-safe. */
    virtual Response get (const juce::String& url, TransferCancel& cancel) = 0;
};
