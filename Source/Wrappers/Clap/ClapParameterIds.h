#pragma once

#include "ClapAbi.h"

#include <string>
#include <vector>

/** The parameter ids a host stores in its sessions and automation. Each is a hash of the
    parameter's own string ID, so ids survive new parameters and a reordering of the list in
    later versions. Hash collisions are settled in the order of the string IDs, never in the
    order of the list, so even colliding ids do not move when the list is reordered. */
struct ClapParameterIds
{
    /** 32-bit FNV-1a of the UTF-8 text, never CLAP_INVALID_ID. */
    static clap_id hash (const std::string& stableID);

    /** One distinct id per string ID, in the order given. */
    static std::vector<clap_id> assign (const std::vector<std::string>& stableIDs);
};
