#pragma once

// The sanitizer test programs have no test framework: each check that fails prints what it
// expected and counts, and main returns non-zero when any did.

#include <cstdio>

namespace TsanCheck
{
    inline int failures = 0;

    inline void check (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "FAILED: %s\n", what);
            ++failures;
        }
    }
}
