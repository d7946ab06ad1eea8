#pragma once

// A Meta visitor that keeps every declaration in call order, repeats included.

#include "dsp-engine/FaustInterfaces.h"

#include <string>
#include <utility>
#include <vector>

struct RecordingMeta : Meta
{
    std::vector<std::pair<std::string, std::string>> declared;

    void declare (const char* key, const char* value) override { declared.emplace_back (key, value); }
};
