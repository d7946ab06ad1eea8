#pragma once

// Collects what the process writes to its standard error while it lives (a hosted plug-in's
// own copy of JUCE reports assertions and leaks only there) and passes it on afterwards.
// JUCE-free.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

class StderrCapture
{
public:
    /** Writes into the file (which it leaves behind) until finish() or destruction. */
    explicit StderrCapture (std::string file) : path (std::move (file))
    {
        std::fflush (stderr);
        saved = ::dup (STDERR_FILENO);
        if (std::FILE* f = std::fopen (path.c_str(), "w"))
        {
            ::dup2 (::fileno (f), STDERR_FILENO);
            std::fclose (f);
        }
    }

    ~StderrCapture() { finish(); }

    StderrCapture (const StderrCapture&) = delete;
    StderrCapture& operator= (const StderrCapture&) = delete;

    /** Restores standard error, copies what was captured to it and returns it. */
    std::string finish()
    {
        if (saved < 0)
            return text;
        std::fflush (stderr);
        ::dup2 (saved, STDERR_FILENO);
        ::close (saved);
        saved = -1;
        std::ifstream in (path);
        text.assign (std::istreambuf_iterator<char> (in), {});
        std::fputs (text.c_str(), stderr);
        return text;
    }

private:
    std::string path;
    std::string text;
    int saved = -1;
};
