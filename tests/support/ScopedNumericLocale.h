#pragma once

// Sets the C library's LC_NUMERIC for one test, as a host does for the whole process (hosts
// built on Qt take it from the user's locale), and puts the previous one back afterwards.

#include <clocale>
#include <string>

struct ScopedNumericLocale
{
    explicit ScopedNumericLocale (const char* name)
    {
        if (const char* current = std::setlocale (LC_NUMERIC, nullptr))
            previous = current;
        active = std::setlocale (LC_NUMERIC, name) != nullptr;
    }

    ~ScopedNumericLocale() { std::setlocale (LC_NUMERIC, previous.c_str()); }

    /** False when the locale is not installed (nothing was changed). */
    bool active = false;

private:
    std::string previous = "C";
};
