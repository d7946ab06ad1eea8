#pragma once

#include <juce_events/juce_events.h>

/** JUCE's message loop on a thread of its own, for hosts that know nothing of JUCE: timers,
    async callbacks and parameter notifications run there. Shared by every instance of the
    plug-in in the process; the first instance starts it, the last one stops it. */
class ClapMessageThread : private juce::Thread
{
public:
    ClapMessageThread();
    ~ClapMessageThread() override;

private:
    void run() override;
    juce::WaitableEvent started;
};
