#pragma once

#include "FaustInterfaces.h"
#include "LUFSAutoGainEngine.h"

#include <vector>

class LUFSMeasureDSP;

/** The loudness auto-gain unit (first unit of the POST graph): runs its engine on float copies
    of the block in chunks of at most 8192 samples. Declares no controls and no meters; the
    processor and the editor reach the gains, mode, readings and requests through `engine`. */
class LUFSAutoGainAdvancedDSP : public dsp
{
public:
    LUFSAutoGainAdvancedDSP();

    LUFSAutoGainEngine engine;

    /** Points the engine's references at the input readings of measure: integrated,
        short-term (also the fallback) and momentary. measure must outlive every use. */
    void linkReferencesTo (const LUFSMeasureDSP& measure);

    int getNumInputs() override { return 2; }
    int getNumOutputs() override { return 2; }
    void buildUserInterface (UI* ui) override;
    int getSampleRate() override { return sampleRate; }
    void init (int sample_rate) override;
    void instanceInit (int sample_rate) override;
    void instanceConstants (int sample_rate) override { sampleRate = sample_rate; }
    void instanceResetUserInterface() override {}
    void instanceClear() override { engine.resetRequested.store (true); }
    dsp* clone() override { return new LUFSAutoGainAdvancedDSP(); }
    void metadata (Meta* m) override;
    void compute (int count, double** inputs, double** outputs) override;

private:
    int sampleRate = 44100;
    std::vector<float> workBuffers[2];
};
