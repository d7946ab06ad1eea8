#pragma once

// A bargraph's zone is a plain double that the audio thread writes and editor timers read.
// Both sides go through these relaxed atomic accesses: no lock, no torn value, and on x86-64
// the same single move a plain access compiles to.

namespace BargraphZone
{
    inline void store (double& zone, double value) noexcept
    {
        __atomic_store (&zone, &value, __ATOMIC_RELAXED);
    }

    inline double load (const double& zone) noexcept
    {
        double value;
        __atomic_load (&zone, &value, __ATOMIC_RELAXED);
        return value;
    }

    /** The zone a repointable slot output currently points to, or null. */
    inline double* loadPointer (double* const& pointer) noexcept
    {
        return __atomic_load_n (&pointer, __ATOMIC_ACQUIRE);
    }
}
