#pragma once

// Ends a test process whose current test has run far longer than any test of ours takes, with
// the test's name and every thread's stack on stderr, instead of leaving CTest to time it out
// minutes later with nothing to show. Install it in a test main:
//
//     HangWatchdog watchdog;
//     ::testing::UnitTest::GetInstance()->listeners().Append (&watchdog);
//     const int result = RUN_ALL_TESTS();
//     ::testing::UnitTest::GetInstance()->listeners().Release (&watchdog);

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <unistd.h>

class HangWatchdog : public ::testing::EmptyTestEventListener
{
public:
    /** The slowest tests take about a minute on a loaded machine. */
    explicit HangWatchdog (std::chrono::seconds limitToUse = std::chrono::seconds (300))
        : limit (limitToUse), watcher ([this] { watch(); })
    {
    }

    ~HangWatchdog() override
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
        }
        changed.notify_all();
        watcher.join();
    }

    void OnTestStart (const ::testing::TestInfo& test) override
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            current = std::string (test.test_suite_name()) + "." + test.name();
            started = std::chrono::steady_clock::now();
        }
        changed.notify_all();
    }

    void OnTestEnd (const ::testing::TestInfo&) override
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            current.clear();
        }
        changed.notify_all();
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock (mutex);
        while (! stopping)
        {
            if (current.empty())
            {
                changed.wait (lock);
                continue;
            }
            const auto deadline = started + limit;
            if (std::chrono::steady_clock::now() < deadline)
            {
                changed.wait_until (lock, deadline);
                continue;
            }
            reportAndEnd();
        }
    }

    [[noreturn]] void reportAndEnd()
    {
        std::fflush (stdout);
        std::fprintf (stderr, "\nHANG: %s has run for more than %d s; the stacks of its threads follow.\n",
                      current.c_str(), (int) limit.count());
        std::fflush (stderr);
        const auto command = "gdb -batch -nx -p " + std::to_string (::getpid())
                             + " -ex 'thread apply all bt' 1>&2 2>/dev/null";
        if (std::system (command.c_str()) != 0)
            std::fprintf (stderr, "(gdb could not show the stacks)\n");
        std::fflush (stderr);
        std::_Exit (1); // no exit handlers: a hung thread may hold what they need
    }

    const std::chrono::seconds limit;
    std::mutex mutex;
    std::condition_variable changed;
    std::string current;
    std::chrono::steady_clock::time_point started;
    bool stopping = false;
    std::thread watcher;
};
