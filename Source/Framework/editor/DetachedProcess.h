#pragma once

#include <juce_core/juce_core.h>

/** Starts a program that runs on by itself, detached from the calling process: the host that
    loaded the plug-in never becomes its parent, so nothing is left behind for it to reap
    (JUCE's ChildProcess leaves every child it lets go of a zombie until the host exits), and
    it holds none of the host's descriptors, only its standard streams (on /dev/null). The
    host's memory is not copied to start it. The arguments go to the program as they are; no
    shell sees them. */
namespace DetachedProcess
{
    /** Starts arguments[0] (a path, or a name looked up on PATH) with the whole array as its
        argument vector. True once the program has been executed; false when it could not be
        found or started. Returns as soon as the program runs, without waiting for it. */
    bool start (const juce::StringArray& arguments);
}
