// A name lookup that does not answer: getaddrinfo, defined in this executable, takes the place
// of the C library's for every caller in the process (libcurl's resolver thread included). Names
// under "stall.invalid" stall for 30 s, as a resolver that never replies until its timeout;
// every other name goes to the C library.

#include "StallingResolver.h"

#include <dlfcn.h>
#include <netdb.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace
{
    std::atomic<int> stalled { 0 }, ended { 0 };

    bool isStalledName (const char* node)
    {
        static constexpr char suffix[] = ".stall.invalid";
        const auto length = node != nullptr ? std::strlen (node) : 0;
        return length >= sizeof (suffix) - 1 && std::strcmp (node + length - (sizeof (suffix) - 1), suffix) == 0;
    }
}

int StallingResolver::lookupsStalled() { return stalled.load(); }
int StallingResolver::stalledLookupsEnded() { return ended.load(); }

extern "C" __attribute__ ((visibility ("default"))) int getaddrinfo (const char* node, const char* service,
                                                                     const struct addrinfo* hints, struct addrinfo** result)
{
    if (isStalledName (node))
    {
        ++stalled;
        std::this_thread::sleep_for (std::chrono::seconds (StallingResolver::stallSeconds));
        ++ended;
        return EAI_AGAIN;
    }
    using Lookup = int (*) (const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static const auto next = reinterpret_cast<Lookup> (dlsym (RTLD_NEXT, "getaddrinfo"));
    return next != nullptr ? next (node, service, hints, result) : EAI_FAIL;
}
