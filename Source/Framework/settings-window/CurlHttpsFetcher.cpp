/*
 * Fetches one https address per call with libcurl's multi interface, so the caller's
 * TransferCancel can interrupt the transfer. get refuses other schemes and sets up verification,
 * timeouts, redirects and a write callback that collects the body into a BodySink capped at
 * maxBodyBytes. It then drives the transfer in a loop that polls for at most a second at a time; a
 * waker registered on the cancel object calls curl_multi_wakeup to end a poll early. Afterwards
 * the completion message, status code, cancel state and sink decide whether the Response holds a
 * body or an error.
 */
#include "CurlHttpsFetcher.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>

namespace
{
    // curl_global_init must run once before any handle is made; call_once keeps that true when
    // several threads fetch at the same time.
    void initialiseCurlOnce()
    {
        static std::once_flag once;
        std::call_once (once, [] { curl_global_init (CURL_GLOBAL_DEFAULT); });
    }

    struct BodySink
    {
        std::string bytes;
        bool tooLarge = false;
    };

    size_t appendBody (char* data, size_t size, size_t count, void* user)
    {
        auto& sink = *static_cast<BodySink*> (user);
        const size_t length = size * count;
        // Checked before appending, so the body never passes the cap: with 60 KiB held, an 8 KiB
        // chunk is refused whole.
        if (sink.bytes.size() + length > CurlHttpsFetcher::maxBodyBytes)
        {
            sink.tooLarge = true;
            return 0; // makes libcurl stop with a write error
        }
        sink.bytes.append (data, length);
        return length;
    }

    struct EasyDeleter { void operator() (CURL* c) const { curl_easy_cleanup (c); } };
    struct MultiDeleter { void operator() (CURLM* m) const { curl_multi_cleanup (m); } };
}

CurlHttpsFetcher::CurlHttpsFetcher (juce::File authorities) : caFile (std::move (authorities)) {}

HttpsFetcher::Response CurlHttpsFetcher::get (const juce::String& url, TransferCancel& cancel)
{
    Response response;
    if (! url.startsWithIgnoreCase ("https://"))
    {
        response.error = "only https addresses are fetched";
        return response;
    }

    initialiseCurlOnce();
    std::unique_ptr<CURL, EasyDeleter> easy (curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi (curl_multi_init());
    if (easy == nullptr || multi == nullptr)
    {
        response.error = "libcurl could not be initialised";
        return response;
    }

    BodySink sink;
    const auto address = url.toStdString();
    const auto authorities = caFile.getFullPathName().toStdString();
    auto* e = easy.get();
    curl_easy_setopt (e, CURLOPT_URL, address.c_str());
    curl_easy_setopt (e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt (e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt (e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt (e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt (e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt (e, CURLOPT_SSL_VERIFYHOST, 2L);
    // An empty File means the default constructor was used, so libcurl's default authority store
    // stays in place.
    if (caFile != juce::File())
        curl_easy_setopt (e, CURLOPT_CAINFO, authorities.c_str());
    curl_easy_setopt (e, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    curl_easy_setopt (e, CURLOPT_TIMEOUT_MS, transferTimeoutMs);
    // Keeps libcurl from using process-wide signals for its timeouts.
    curl_easy_setopt (e, CURLOPT_NOSIGNAL, 1L);
    // Without it, ending a transfer during a name lookup waits for the lookup to finish (the
    // threaded resolver's thread is joined), which can take as long as the resolver does; with
    // it, that thread is left to end by itself.
    curl_easy_setopt (e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt (e, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt (e, CURLOPT_WRITEDATA, &sink);
    curl_multi_add_handle (multi.get(), e);

    // The waker holds the raw multi handle; it is cleared right after the loop, before the handle
    // is destroyed.
    cancel.setWaker ([m = multi.get()] { curl_multi_wakeup (m); });
    int running = 1;
    // Each round lets libcurl advance and leaves when the transfer ends (running 0) or on a multi
    // error. Otherwise it waits up to 1000 ms for activity or a wakeup, then checks the cancel
    // flag again.
    while (! cancel.isCancelled())
    {
        if (curl_multi_perform (multi.get(), &running) != CURLM_OK || running == 0)
            break;
        curl_multi_poll (multi.get(), nullptr, 0, 1000, nullptr);
    }
    cancel.setWaker ({});

    CURLcode result = CURLE_OK;
    bool finished = false;
    int queued = 0;
    // Only a CURLMSG_DONE message marks the transfer finished; a loop left by cancelling or by a
    // multi error has none.
    while (auto* message = curl_multi_info_read (multi.get(), &queued))
        if (message->msg == CURLMSG_DONE)
        {
            result = message->data.result;
            finished = true;
        }

    long status = 0;
    // Read before the handle is removed; it stays 0 when no response arrived.
    curl_easy_getinfo (e, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle (multi.get(), e);

    response.status = (int) status;
    response.cancelled = cancel.isCancelled();
    // Cancelling is reported first, then the size cap (whose write error would otherwise read as a
    // libcurl error), then an unfinished transfer, then any libcurl error. Only a clean finish
    // fills the body, and the status is set in every case.
    if (response.cancelled)
        response.error = "cancelled";
    else if (sink.tooLarge)
        response.error = "the response is larger than an update file can be";
    else if (! finished)
        response.error = "the transfer did not complete";
    else if (result != CURLE_OK)
        response.error = curl_easy_strerror (result);
    else
        response.body = juce::String::fromUTF8 (sink.bytes.data(), (int) sink.bytes.size());
    return response;
}
