#pragma once

#include "FaustInterfaces.h"

#include <map>
#include <string>

/** Collects a unit's metadata in byte-wise key order; a repeated key keeps its last value. */
struct MetadataExtractor : Meta
{
    std::map<std::string, std::string> values;

    void declare (const char* key, const char* value) override
    {
        values[key != nullptr ? key : ""] = value != nullptr ? value : "";
    }

    /** The value stored under key, or nullptr when the unit declared none. */
    const std::string* find (const std::string& key) const
    {
        auto it = values.find (key);
        return it != values.end() ? &it->second : nullptr;
    }
};
