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
    // The dedicated thread is gone: JUCE shuts down here, so this thread becomes the message
    // thread for it (what JUCE deletes at shutdown, such as the image cache's timer, must go
    // on the message thread).
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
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
