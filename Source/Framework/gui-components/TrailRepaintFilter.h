#pragma once

#include <cstddef>
#include <vector>

/** Whether a trail drawn from a ring of samples (oldest to newest) looks different after one
    more sample. It looks the same only when every sample in the ring and the new one are
    drawn at the same place, so counting the run of newest samples drawn alike answers it
    without walking the ring. Samples are given as their drawn positions (DrawnPositionGrid
    steps), so values that wander below a renderer step cost no repaint. */
class TrailRepaintFilter
{
public:
    /** The newest sample, drawn at these positions, went into a ring of ringSize samples:
        true when the trail's drawing changed. */
    bool add (const std::vector<int>& drawnPositions, size_t ringSize)
    {
        const bool same = hasPrevious && drawnPositions == previous;
        previous = drawnPositions; // keeps its capacity: no allocation once warmed up
        hasPrevious = true;
        run = same ? run + 1 : 1;
        // With more than ringSize equal samples in a row the ring held nothing else before.
        return run <= ringSize;
    }

    /** The ring was refilled, resized or re-sourced: nothing is known about it any more. */
    void restart()
    {
        hasPrevious = false;
        run = 0;
    }

private:
    std::vector<int> previous;
    bool hasPrevious = false;
    size_t run = 0;
};
