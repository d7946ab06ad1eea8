#pragma once

// Counts heap allocations made on the calling thread while a measured region runs. The
// counting operator new lives in DSPGraphProcessorAllocationTest.cpp, once for the whole
// framework test binary; it counts only inside a region, so other tests are unaffected.

extern thread_local bool countingAllocations;
extern thread_local long allocationCount;

/** Runs body and returns the number of allocations it made on this thread. */
template <typename Body>
long allocationsDuring (Body&& body)
{
    allocationCount = 0;
    countingAllocations = true;
    body();
    countingAllocations = false;
    return allocationCount;
}
