#pragma once

#include "BargraphZone.h"
#include "FaustInterfaces.h"
#include "LevelMeterEngine.h"

#include <vector>

/** Output level meter: passes both channels through (rounded to single precision) and
    publishes the peak of each block in dB on two bargraphs, "[1]Left" and "[2]Right".
    At most the first maxBlockSize samples of a block are measured and rounded; the rest
    pass untouched, so the audio thread never allocates. */
class LevelMeterDSP : public dsp
{
public:
    static constexpr int maxBlockSize = 8192;

    LevelMeterDSP();

    /** Restarts the process-wide numbering, so that the next meter constructed is number 1.
        The graph host calls it at the start of each build, which gives a freshly built
        graph's meter the theme identifiers "meter1_left" and "meter1_right". */
    static void resetInstanceCounter();

    int getInstanceNumber() const { return instanceNumber; }
    double getLeftLevel() const { return BargraphZone::load (leftLevel); }
    double getRightLevel() const { return BargraphZone::load (rightLevel); }

    int getNumInputs() override { return 2; }
    int getNumOutputs() override { return 2; }
    void buildUserInterface (UI* ui) override;
    int getSampleRate() override { return sampleRate; }
    void init (int sample_rate) override;
    void instanceInit (int sample_rate) override;
    void instanceConstants (int sample_rate) override;
    void instanceResetUserInterface() override;
    void instanceClear() override;
    dsp* clone() override;
    void metadata (Meta* m) override;
    void compute (int count, double** inputs, double** outputs) override;

private:
    const int instanceNumber;
    LevelMeterEngine engine;
    int sampleRate = 44100;
    double leftLevel = LevelMeterEngine::floorDb;
    double rightLevel = LevelMeterEngine::floorDb;
    std::vector<float*> engineInputs;
    std::vector<float*> engineOutputs;
    std::vector<std::vector<float>> conversionBuffers;
};
