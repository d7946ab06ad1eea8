#pragma once

#include "FaustInterfaces.h"
#include "SpectrumAnalyzerEngine.h"

#include <vector>

/** Feeds the editor's spectrum display: passes both channels through unchanged and writes
    the mono mix of each block (at most maxBlockSize samples) into the engine's ring. The
    audio thread does nothing else; the editor drives the engine on the message thread. */
class SpectrumAnalyzerDSP : public dsp
{
public:
    static constexpr int maxBlockSize = 8192;

    SpectrumAnalyzerDSP();

    int getInstanceNumber() const { return instanceNumber; }
    SpectrumAnalyzerEngine& getEngine() { return engine; }

    int getNumInputs() override { return 2; }
    int getNumOutputs() override { return 2; }
    void buildUserInterface (UI* ui) override;
    int getSampleRate() override { return sampleRate; }
    void init (int sample_rate) override;
    void instanceInit (int sample_rate) override;
    void instanceConstants (int sample_rate) override;
    void instanceResetUserInterface() override {}
    void instanceClear() override;
    dsp* clone() override;
    void metadata (Meta* m) override;
    void compute (int count, double** inputs, double** outputs) override;

private:
    const int instanceNumber;
    const SpectrumAnalyzerSettings settings; // handed to the engine at every preparation
    SpectrumAnalyzerEngine engine;
    int sampleRate = 44100;
    std::vector<float> leftBuffer, rightBuffer;
};
