#pragma once

// Placeholder graph host: the interface the plug-in processor drives, with no graphs built.
// Replaced by the real graph host.

#include "dsp-engine/FaustInterfaces.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

class LUFSAutoGainAdvancedDSP;

class DSPProcessor
{
public:
    virtual ~DSPProcessor() = default;
    virtual void initialize() = 0;
    virtual void prepareToPlay (double sampleRate, int oversamplingFactor) = 0;
    virtual void processMain (double* left, double* right, int numSamples, int numChannels) = 0;
    virtual void preparePre (double sampleRate) = 0;
    virtual void processPre (double* left, double* right, int numSamples, int numChannels) = 0;
    virtual bool hasPre() = 0;
    virtual void preparePost (double sampleRate) = 0;
    virtual void processPost (double* left, double* right, int numSamples, int numChannels) = 0;
    virtual bool hasPost() = 0;
    virtual juce::String getName() = 0;
    virtual int getLatencySamples() = 0;
    virtual const std::map<std::string, std::unique_ptr<dsp>>& getDSPMap() = 0;
};

class DSPGraphProcessor : public DSPProcessor
{
public:
    void initialize() override {}
    void prepareToPlay (double, int) override {}
    void processMain (double*, double*, int, int) override {}
    void preparePre (double) override {}
    void processPre (double*, double*, int, int) override {}
    bool hasPre() override { return false; }
    void preparePost (double) override {}
    void processPost (double*, double*, int, int) override {}
    bool hasPost() override { return false; }
    juce::String getName() override { return "Audio Plugin"; }
    int getLatencySamples() override { return 0; }
    const std::map<std::string, std::unique_ptr<dsp>>& getDSPMap() override { return dspInstances; }

    std::function<void()> onGraphChanged;
    LUFSAutoGainAdvancedDSP* lufsAutoGainDSP = nullptr;

private:
    std::map<std::string, std::unique_ptr<dsp>> dspInstances;
};
