#pragma once

// Collects what the process writes to its standard error while it lives (a hosted plug-in's
// own copy of JUCE reports assertions and leaks only there), passing it on as it comes, so
// that a crash or hang report still reaches the test's output. JUCE-free.

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

class StderrCapture
{
public:
    StderrCapture()
    {
        int ends[2] = { -1, -1 };
        std::fflush (stderr);
        if (::pipe (ends) != 0)
            return;
        saved = ::dup (STDERR_FILENO);
        ::dup2 (ends[1], STDERR_FILENO);
        ::close (ends[1]);
        readEnd = ends[0];
        reader = std::thread ([this]
        {
            char buffer[4096];
            ssize_t count = 0;
            while ((count = ::read (readEnd, buffer, sizeof (buffer))) > 0)
            {
                [[maybe_unused]] const auto written = ::write (saved, buffer, (size_t) count);
                const std::lock_guard<std::mutex> guard (lock);
                text.append (buffer, (size_t) count);
            }
        });
    }

    ~StderrCapture() { finish(); }

    StderrCapture (const StderrCapture&) = delete;
    StderrCapture& operator= (const StderrCapture&) = delete;

    /** Restores standard error and returns what was written to it meanwhile. */
    std::string finish()
    {
        if (saved >= 0)
        {
            std::fflush (stderr);
            ::dup2 (saved, STDERR_FILENO); // closes the pipe's last writer: the reader sees its end
            reader.join();
            ::close (readEnd);
            ::close (saved);
            saved = -1;
        }
        const std::lock_guard<std::mutex> guard (lock);
        return text;
    }

private:
    int saved = -1, readEnd = -1;
    std::mutex lock;
    std::string text;
    std::thread reader;
};
