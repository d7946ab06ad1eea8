#pragma once

// The soft descriptor limit raised to the hard one while it lives, as hosts such as Ardour
// raise theirs, at most to the kernel's default ceiling (2^20). The limit is the process's.

#include <sys/resource.h>

#include <algorithm>

struct RaisedDescriptorLimit
{
    static constexpr rlim_t ceiling = 1 << 20;

    RaisedDescriptorLimit()
    {
        ::getrlimit (RLIMIT_NOFILE, &previous);
        rlimit raised = previous;
        raised.rlim_cur = std::min (previous.rlim_max, ceiling);
        ::setrlimit (RLIMIT_NOFILE, &raised);
    }

    ~RaisedDescriptorLimit() { ::setrlimit (RLIMIT_NOFILE, &previous); }

    RaisedDescriptorLimit (const RaisedDescriptorLimit&) = delete;
    RaisedDescriptorLimit& operator= (const RaisedDescriptorLimit&) = delete;

    /** The limit now in force. */
    static rlim_t current()
    {
        rlimit limit {};
        ::getrlimit (RLIMIT_NOFILE, &limit);
        return limit.rlim_cur;
    }

    rlimit previous {};
};
