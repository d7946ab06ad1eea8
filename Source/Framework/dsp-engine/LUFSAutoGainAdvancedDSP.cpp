/*
 * Wraps the auto-gain engine as a two-in, two-out dsp unit. compute hands the double block to
 * FloatChunks::run, which converts it to float chunks of at most 8192 samples, runs engine.process
 * on them in place and widens the result back into the outputs. Until linkReferencesTo wires the
 * input meter's readings, getReferenceLoudness has no pointer to read and returns targetLoudness.
 */
#include "LUFSAutoGainAdvancedDSP.h"

#include "FloatChunks.h"
#include "LUFSMeasureDSP.h"

LUFSAutoGainAdvancedDSP::LUFSAutoGainAdvancedDSP()
{
    // Each buffer holds one full chunk and is sized here once, so compute never allocates.
    for (auto& buffer : workBuffers)
        buffer.assign ((size_t) LUFSAutoGainEngine::maxChunkSize, 0.0f);
}

void LUFSAutoGainAdvancedDSP::linkReferencesTo (const LUFSMeasureDSP& measure)
{
    engine.integratedReference = &measure.integratedLufs;
    engine.shortTermReference = &measure.shortTermLufs;
    // Short-term doubles as the fallback, so a mode outside 0 to 2 still reads the input's
    // short-term value.
    engine.fallbackReference = &measure.shortTermLufs;
    engine.momentaryReference = &measure.momentaryLufs;
}

void LUFSAutoGainAdvancedDSP::buildUserInterface (UI* ui)
{
    ui->openVerticalBox ("LUFS Auto Gain Advanced");
    ui->closeBox();
}

void LUFSAutoGainAdvancedDSP::init (int sample_rate)
{
    // Keeps the gains: only the ramp length and the measurement start afresh.
    sampleRate = sample_rate;
    engine.prepare (sample_rate);
}

void LUFSAutoGainAdvancedDSP::instanceInit (int sample_rate)
{
    instanceConstants (sample_rate);
    instanceResetUserInterface();
    instanceClear();
}

void LUFSAutoGainAdvancedDSP::metadata (Meta* m)
{
    m->declare ("name", "LUFSAutoGainAdvanced");
    m->declare ("author", "Tobrin Framework");
    m->declare ("description", "Advanced LUFS Measurement with Auto Gain and Dropdown Control");
    m->declare ("version", "1.0");
}

void LUFSAutoGainAdvancedDSP::compute (int count, double** inputs, double** outputs)
{
    float* work[2] = { workBuffers[0].data(), workBuffers[1].data() };
    // The work buffers serve as both input and output, which engine.process allows.
    FloatChunks::run (count, inputs, outputs, work, LUFSAutoGainEngine::maxChunkSize,
                      [this] (float** chunk, int n) { engine.process (chunk, chunk, n); });
}
