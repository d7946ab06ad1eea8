#pragma once

// Points HOME at a fresh temporary folder for one test, so a processor's settings, presets
// and data folder land there and never in the real user's (or another test's) files.

#include "TempFolder.h"

#include <cstdlib>
#include <optional>
#include <string>

struct TempHome : TempFolder
{
    TempHome()
    {
        if (const char* home = std::getenv ("HOME"))
            previous = home;
        ::setenv ("HOME", root.getFullPathName().toRawUTF8(), 1);
    }

    ~TempHome()
    {
        if (previous.has_value())
            ::setenv ("HOME", previous->c_str(), 1);
        else
            ::unsetenv ("HOME");
    }

    /** Where the processor keeps its settings.xml under this HOME. */
    juce::File settingsFolder() const { return root.getChildFile (".config/Orvane/Vyr/Settings"); }

    std::optional<std::string> previous;
};
