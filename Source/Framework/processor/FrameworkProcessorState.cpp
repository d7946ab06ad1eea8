#include "FrameworkProcessor.h"

// The state blob: nothing is stored yet beyond what the host keeps of the parameters.
void FrameworkProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    destData.reset();
}

void FrameworkProcessor::setStateInformation (const void*, int)
{
}
