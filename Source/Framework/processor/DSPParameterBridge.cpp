#include "DSPParameterBridge.h"

DSPParameterBridge::DSPParameterBridge (juce::AudioProcessor& owner) : processor (owner) {}

void DSPParameterBridge::createParameters (DSPProcessor&) {}
void DSPParameterBridge::prepareModulationSources (double) {}
void DSPParameterBridge::processEnvelopeFollowers (const juce::AudioBuffer<float>&) {}
void DSPParameterBridge::processEnvelopeFollowers (const juce::AudioBuffer<double>&) {}
void DSPParameterBridge::processLFOs (int) {}
void DSPParameterBridge::pushParametersToZones() {}
