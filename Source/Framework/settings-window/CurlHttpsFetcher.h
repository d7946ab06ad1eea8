#pragma once

#include "HttpsFetcher.h"

/** HTTPS GET over libcurl: https only (redirects too, and only to https), the peer and host
    verified against the system's certificate authorities, a 5 s connection timeout and a
    30 s limit for the whole transfer, a body of at most 64 KiB, and a cancel that ends the
    transfer at once, also during a name lookup. */
class CurlHttpsFetcher : public HttpsFetcher
{
public:
    CurlHttpsFetcher() = default;

    /** Trusts only the certificate authorities in this PEM file instead of the system's
        (tests run a local server with a certificate authority of their own). */
    explicit CurlHttpsFetcher (juce::File caFile);

    Response get (const juce::String& url, TransferCancel& cancel) override;

    static constexpr size_t maxBodyBytes = 64 * 1024;
    static constexpr long connectTimeoutMs = 5000;
    static constexpr long transferTimeoutMs = 30000;

private:
    juce::File caFile;
};
