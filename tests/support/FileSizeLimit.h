#pragma once

// A full disk, a used-up quota or a network file system that stops taking data, made real for
// the span of one test: the process may write no file beyond the given size (RLIMIT_FSIZE).
// A write that crosses the limit is cut short; the next one fails with EFBIG. The signal the
// kernel sends with it (SIGXFSZ, which would end the process) is ignored meanwhile. Both are
// restored afterwards.

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t maxBytes)
    {
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        ::getrlimit (RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = maxBytes;
        active = ::setrlimit (RLIMIT_FSIZE, &limited) == 0;
    }

    ~FileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    FileSizeLimit (const FileSizeLimit&) = delete;
    FileSizeLimit& operator= (const FileSizeLimit&) = delete;

    /** False when the limit could not be set (then the test proves nothing). */
    bool isActive() const noexcept { return active; }

private:
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
    bool active = false;
};
