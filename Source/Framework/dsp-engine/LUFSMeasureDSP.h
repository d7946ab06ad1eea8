#pragma once

#include "FaustInterfaces.h"
#include "LoudnessMeter.h"

#include <atomic>
#include <memory>
#include <vector>

/** Measures the loudness of the plug-in's input (the PRE graph's only unit) and passes the
    audio through, rounded to float. Declares no controls and no meters.

    The three readings are read without a lock by the auto-gain engine (same thread, later in
    the block, through pointers the graph host wires once) and by the editor's timer; they are
    -70 until the first chunk is measured. The editor restarts the measurement by setting
    resetRequested. */
class LUFSMeasureDSP : public dsp
{
public:
    /** Largest chunk converted to float and measured at once. */
    static constexpr int maxChunkSize = 8192;

    LUFSMeasureDSP();

    std::atomic<float> integratedLufs { -70.0f };
    std::atomic<float> shortTermLufs { -70.0f };
    std::atomic<float> momentaryLufs { -70.0f };
    std::atomic<bool> resetRequested { false };

    int getNumInputs() override { return 2; }
    int getNumOutputs() override { return 2; }
    void buildUserInterface (UI* ui) override;
    int getSampleRate() override { return sampleRate; }
    void init (int sample_rate) override;
    void instanceInit (int sample_rate) override;
    void instanceConstants (int sample_rate) override { sampleRate = sample_rate; }
    void instanceResetUserInterface() override {}
    void instanceClear() override { resetRequested.store (true); }
    dsp* clone() override { return new LUFSMeasureDSP(); }
    void metadata (Meta* m) override;
    void compute (int count, double** inputs, double** outputs) override;

    /** Measures one chunk of two channels (n <= maxChunkSize is measured; more is cut) and
        copies in to out, which may be the same memory. */
    void measureChunk (float** in, float** out, int n);

private:
    std::unique_ptr<LoudnessMeter> meter;
    int sampleRate = 44100;
    std::vector<float> workBuffers[2];
};
