#pragma once

#include <atomic>
#include <functional>
#include <mutex>

/** Cancels one network transfer from another thread. The transfer registers a waker while
    it waits, so that a cancel interrupts the wait at once instead of at the next timeout. */
class TransferCancel
{
public:
    void cancel()
    {
        cancelled.store (true);
        const std::lock_guard<std::mutex> lock (mutex);
        if (waker)
            waker();
    }

    bool isCancelled() const noexcept { return cancelled.load(); }

    /** Set by the transfer while it runs and cleared (empty function) before it ends. */
    void setWaker (std::function<void()> newWaker)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        waker = std::move (newWaker);
    }

private:
    std::atomic<bool> cancelled { false };
    std::mutex mutex;
    std::function<void()> waker;
};
