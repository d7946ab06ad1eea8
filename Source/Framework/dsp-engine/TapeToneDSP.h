#pragma once

#include "FaustInterfaces.h"
#include "TapeToneChannel.h"

/** Level-dependent saturation, compression and frequency response of analogue tape,
    one TapeToneChannel per side. Runs in place; reports its compressors' gain
    reduction through the "GR" bargraph. */
class TapeToneDSP : public dsp
{
public:
    int getNumInputs() override { return 2; }
    int getNumOutputs() override { return 2; }
    void buildUserInterface (UI* ui) override;
    int getSampleRate() override { return sampleRate; }
    void init (int sample_rate) override;
    void instanceInit (int sample_rate) override;
    void instanceConstants (int sample_rate) override;
    void instanceResetUserInterface() override;
    void instanceClear() override;
    dsp* clone() override { return new TapeToneDSP(); }
    void metadata (Meta* m) override;
    void compute (int count, double** inputs, double** outputs) override;

    /** Tape format index for a "Character" value: rounded half up, then limited to the four formats. */
    static int32_t formatIndexFor (double character);

    /** The gain reduction in dB (-24..0) that the "GR" bargraph shows for the given channels. */
    static double gainReductionDb (const TapeToneChannel& left, const TapeToneChannel& right);

private:
    void updateParameters();

    TapeToneChannel left, right;
    int sampleRate = 44100;

    double sensitivity = 1.0;
    double saturation = 30.0;
    double compression = 30.0;
    double intensity = 0.5;
    double calibration = 0.0;
    double character = 0.0;
    double gainReduction = 0.0;
};
