/*
 * Keeps the auto-gain engine's fields in step with three host parameters. bind registers this
 * object as a listener on each non-null parameter, records its index and pushes its current value.
 * Each later change pushes the matching value again. unbind removes the listeners and clears every
 * pointer and index, so bind always starts from nothing.
 */
#include "LUFSAutoGainParamSync.h"

#include "dsp-engine/LUFSAutoGainAdvancedDSP.h"

LUFSAutoGainParamSync::~LUFSAutoGainParamSync()
{
    unbind();
}

void LUFSAutoGainParamSync::bind (LUFSAutoGainEngine* target,
                                  juce::AudioParameterFloat* manual,
                                  juce::AudioParameterFloat* automatic,
                                  juce::AudioParameterChoice* speedChoice)
{
    // Rebinding first detaches from any earlier parameters, so no listener stays registered on
    // them.
    unbind();
    if (target == nullptr)
        return;

    engine = target;
    manualGain = manual;
    autoGain = automatic;
    speed = speedChoice;

    auto listenTo = [this] (juce::AudioProcessorParameter* parameter, int& index)
    {
        if (parameter == nullptr)
            return;
        // The stored index is what parameterValueChanged compares against to tell the three
        // parameters apart.
        index = parameter->getParameterIndex();
        parameter->addListener (this);
    };
    listenTo (manualGain, manualGainIndex);
    listenTo (autoGain, autoGainIndex);
    listenTo (speed, speedIndex);

    pushManualGain();
    pushAutoGain();
    pushSpeed();
}

void LUFSAutoGainParamSync::unbind()
{
    for (juce::AudioProcessorParameter* parameter : { (juce::AudioProcessorParameter*) manualGain,
                                                      (juce::AudioProcessorParameter*) autoGain,
                                                      (juce::AudioProcessorParameter*) speed })
        if (parameter != nullptr)
            parameter->removeListener (this);

    engine = nullptr;
    manualGain = autoGain = nullptr;
    speed = nullptr;
    // -1 never matches a real parameter index, so callbacks arriving after unbind do nothing.
    manualGainIndex = autoGainIndex = speedIndex = -1;
}

void LUFSAutoGainParamSync::parameterValueChanged (int parameterIndex, float)
{
    // Callbacks arriving while unbound are ignored; the push helpers dereference engine without
    // checking it and rely on this test.
    if (engine == nullptr)
        return;

    // The parameter's current plain value is read, not the normalised argument.
    if (parameterIndex == manualGainIndex && manualGain != nullptr)
        pushManualGain();
    else if (parameterIndex == autoGainIndex && autoGain != nullptr)
        pushAutoGain();
    else if (parameterIndex == speedIndex && speed != nullptr)
        pushSpeed();
}

void LUFSAutoGainParamSync::pushManualGain()
{
    if (manualGain != nullptr)
        engine->manualGainDb = manualGain->get();
}

void LUFSAutoGainParamSync::pushAutoGain()
{
    if (autoGain != nullptr)
        engine->setAutoGainCorrection (autoGain->get());
}

void LUFSAutoGainParamSync::pushSpeed()
{
    if (speed != nullptr)
        engine->measurementMode = speed->getIndex();
}
