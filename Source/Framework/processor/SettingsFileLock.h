#pragma once

#include <juce_core/juce_core.h>

/** Held by every writer of settings.xml (each instance's settings store, the update checker)
    while it reads the file, changes it and writes it back: no writer's change is lost between
    another one's read and write.

    Every instance on the machine shares the file, whichever process it runs in and whichever
    format loaded it (the VST3 and the CLAP each carry a copy of this code). So the lock is an
    exclusive lock on the settings folder itself: the rename that replaces the file leaves the
    folder in place, locks on separate opens exclude each other within one process as between
    processes, and the system lets go of it when its holder ends, crashed or not.

    A writer waits for it at most `patienceMilliseconds`. A save takes milliseconds, and under
    two seconds while the disk is at its busiest (other programs flushing large files); a
    holder that keeps the lock longer is stuck (stopped in a debugger, on a hung network
    share). The host's thread must not hang with it, nor for as long as a desktop takes to call
    the host unresponsive: the writer's save then fails and its change stays unsaved.

    A file system that keeps no locks (some network shares) gets the lock of this copy of the
    code only. Plain reads take no lock: a save replaces the file whole. */
class SettingsFileLock
{
public:
    static constexpr int patienceMilliseconds = 3000;

    /** Waits for the lock on the folder, which must exist. */
    explicit SettingsFileLock (const juce::File& settingsFolder);
    ~SettingsFileLock();

    /** False when another writer held it all along the wait (or the folder cannot be opened). */
    bool isHeld() const noexcept { return held; }

private:
    int folderDescriptor = -1;
    bool ownsProcessLock = false;
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (SettingsFileLock)
};
