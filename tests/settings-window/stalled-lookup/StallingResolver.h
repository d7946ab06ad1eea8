#pragma once

/** The stalling name lookup this test executable carries (see StallingResolver.cpp). */
namespace StallingResolver
{
    constexpr int stallSeconds = 30;

    /** How many lookups of a "*.stall.invalid" name have begun. */
    int lookupsStalled();
    /** How many of them have ended (after stallSeconds). */
    int stalledLookupsEnded();
}
