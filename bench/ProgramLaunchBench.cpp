// Time the calling thread waits while a link or "Show Preset Folder" starts a program, in a
// host that raised its descriptor limit as far as the system lets it (hosts such as Ardour
// raise the soft limit to the hard one): with close_range, and where it is missing or
// refused by a sandbox, when the started process must find out itself what to close.
// The program is /bin/true; run as root with `ulimit -Hn 1048576` for the worst case.
#include "editor/DetachedProcess.h"

#include "support/CloseRangeRefusal.h"
#include "support/RaisedDescriptorLimit.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace
{
    /** Raised for the whole run (the benchmark ends with the process). */
    void raiseDescriptorLimit (benchmark::State& state)
    {
        static const RaisedDescriptorLimit raised;
        state.counters["descriptorLimit"] = (double) RaisedDescriptorLimit::current();
    }

    void launchLoop (benchmark::State& state)
    {
        for (auto _ : state)
            if (! DetachedProcess::start ({ "/bin/true" }))
                state.SkipWithError ("/bin/true could not be started");
    }

    void BM_LaunchWithCloseRange (benchmark::State& state)
    {
        raiseDescriptorLimit (state);
        launchLoop (state);
    }

    void BM_LaunchWithoutCloseRange (benchmark::State& state)
    {
        raiseDescriptorLimit (state);
        bool filtered = false;
        // The filter stays with the thread that sets it: a thread of its own for this run.
        std::thread ([&]
        {
            filtered = refuseCloseRangeOnThisThread();
            if (filtered)
                launchLoop (state);
        }).join();
        if (! filtered)
            state.SkipWithError ("this system does not let a program refuse close_range (seccomp)");
    }
}

BENCHMARK (BM_LaunchWithCloseRange)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_LaunchWithoutCloseRange)->Unit (benchmark::kMillisecond)->UseRealTime();
