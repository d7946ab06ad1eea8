#pragma once

// Counts the restores under way (state blob, preset load or paste). The count rises at once
// on the restoring thread and drops on the message thread, after the messages the restore's
// parameter changes posted before it, so code reacting to those changes still sees the
// restore as under way.

#include <atomic>
#include <memory>
#include <mutex>

class StateRestoreBracket
{
public:
    explicit StateRestoreBracket (std::atomic<int>& restoreCount);

    /** Detaches from the count: decrements still pending on the message thread touch nothing. */
    ~StateRestoreBracket();

    void begin();

    /** Posts the decrement to the message thread; decrements at once when no message loop
        will take it (none running, or shutting down), so the count never stays raised. */
    void end();

private:
    struct Target
    {
        std::mutex lock;
        std::atomic<int>* count;
    };

    std::shared_ptr<Target> target;
};
