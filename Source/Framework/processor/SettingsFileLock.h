#pragma once

#include <mutex>

/** Held by every writer of settings.xml in this process (the settings stores, the update
    checker) while it reads the file, changes it and writes it back: no writer's change is lost
    between another one's read and write. */
inline std::mutex& settingsFileLock()
{
    static std::mutex lock;
    return lock;
}
