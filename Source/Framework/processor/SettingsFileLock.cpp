#include "SettingsFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace
{
    // The writers of this copy of the code: on a file system whose locks do not tell two
    // opens in one process apart (flock over NFS is a lock of the process), they still wait
    // for each other.
    std::timed_mutex processLock;

    /** The file system keeps no locks of this kind: nothing to wait for there. */
    bool locksUnsupported (int error)
    {
        return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL || error == EBADF;
    }
}

SettingsFileLock::SettingsFileLock (const juce::File& settingsFolder)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (patienceMilliseconds);
    ownsProcessLock = processLock.try_lock_until (deadline);
    if (! ownsProcessLock)
        return;

    folderDescriptor = ::open (settingsFolder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor < 0)
        return;

    // No lock call waits with a deadline: try, and sleep a little longer each time.
    auto pause = std::chrono::milliseconds (1);
    for (;;)
    {
        if (::flock (folderDescriptor, LOCK_EX | LOCK_NB) == 0)
        {
            held = true;
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
        {
            held = locksUnsupported (errno);
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return;
        std::this_thread::sleep_for (std::min<std::chrono::steady_clock::duration> (pause, deadline - now));
        pause = std::min (pause * 2, std::chrono::milliseconds (20));
    }
}

SettingsFileLock::~SettingsFileLock()
{
    if (folderDescriptor >= 0)
        ::close (folderDescriptor); // lets go of the folder's lock
    if (ownsProcessLock)
        processLock.unlock();
}
