#pragma once

// Guards one call that must return: while the guard lives, a watcher thread waits; if the
// guarded call has not returned within the limit, the process ends with a failure naming it.
// The call runs on the test's own thread, so exceptions and JUCE's thread checks stay as they
// are; a call that loops forever cannot be stopped, so the process cannot go on:
//
//     { const ReturnsWithin guard ("loading the preset"); presets.loadPreset (file); }

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class ReturnsWithin
{
public:
    /** Generous: the guarded calls take milliseconds, a loaded machine may slow them down. */
    explicit ReturnsWithin (std::string whatToUse, std::chrono::seconds limit = std::chrono::seconds (60))
        : what (std::move (whatToUse)),
          watcher ([this, limit] {
              std::unique_lock<std::mutex> lock (mutex);
              if (! changed.wait_for (lock, limit, [this] { return returned; }))
              {
                  std::fprintf (stderr, "\nHANG: %s did not return within %d s\n", what.c_str(), (int) limit.count());
                  std::fflush (stderr);
                  std::_Exit (1);
              }
          })
    {
    }

    ~ReturnsWithin()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            returned = true;
        }
        changed.notify_all();
        watcher.join();
    }

    ReturnsWithin (const ReturnsWithin&) = delete;
    ReturnsWithin& operator= (const ReturnsWithin&) = delete;

private:
    const std::string what;
    std::mutex mutex;
    std::condition_variable changed;
    bool returned = false;
    std::thread watcher;
};
