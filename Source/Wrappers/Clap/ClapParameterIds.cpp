/*
 * Gives each parameter a stable numeric id from its string ID. `assign` hashes the string IDs and
 * settles clashes by stepping to the next free value, visiting the IDs in sorted order.
 */
#include "ClapParameterIds.h"

#include <algorithm>
#include <numeric>
#include <set>

clap_id ClapParameterIds::hash (const std::string& stableID)
{
    uint32_t hash = 2166136261u;
    for (const char c : stableID)
    {
        hash ^= (uint8_t) c;
        hash *= 16777619u;
    }
    return hash == CLAP_INVALID_ID ? 0 : hash;
}

std::vector<clap_id> ClapParameterIds::assign (const std::vector<std::string>& stableIDs)
{
    std::vector<size_t> order (stableIDs.size());
    std::iota (order.begin(), order.end(), size_t { 0 });
    std::stable_sort (order.begin(), order.end(), [&] (size_t a, size_t b) { return stableIDs[a] < stableIDs[b]; });

    std::vector<clap_id> ids (stableIDs.size());
    std::set<clap_id> taken;
    for (const auto index : order)
    {
        clap_id id = hash (stableIDs[index]);
        // Stepping upward skips CLAP_INVALID_ID and any id already taken. For example, if "a" and
        // "b" both hash to h, then "a" gets h and "b" gets h+1.
        while (id == CLAP_INVALID_ID || taken.count (id) > 0)
            ++id;
        taken.insert (id);
        ids[index] = id;
    }
    return ids;
}
