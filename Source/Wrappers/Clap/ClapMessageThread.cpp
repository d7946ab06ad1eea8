#include "ClapMessageThread.h"

namespace juce
{
    // JUCE's Linux message queue: one pending message, or false when there is none.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

ClapMessageThread::ClapMessageThread() : juce::Thread ("Vyr message thread")
{
    juce::initialiseJuce_GUI();
    startThread();
    started.wait (10000);
}

ClapMessageThread::~ClapMessageThread()
{
    signalThreadShouldExit();
    stopThread (10000);
    juce::shutdownJuce_GUI();
}

void ClapMessageThread::run()
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    started.signal();
    while (! threadShouldExit())
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}
