#pragma once

#include <atomic>
#include <cstddef>

/** Counts heap allocations (global operator new and the malloc family) made by the calling
    thread while armed. Defined in AllocationCounter.cpp, which replaces the allocators of
    the whole test executable. */
namespace AllocationCounter
{
    void arm();
    /** Disarms and returns the allocations counted since arm(). */
    std::size_t disarm();
}
