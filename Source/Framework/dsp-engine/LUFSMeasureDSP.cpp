/*
 * Measures the two-channel input and passes it through unchanged apart from float rounding.
 * compute converts the double block into float chunks through FloatChunks::run; measureChunk
 * copies each chunk to its output and feeds the meter; the three readings are published after
 * every chunk for the auto-gain engine and the editor to read.
 */
#include "LUFSMeasureDSP.h"

#include "FloatChunks.h"

#include <algorithm>
#include <cstring>

LUFSMeasureDSP::LUFSMeasureDSP()
    : meter (std::make_unique<LoudnessMeter>())
{
    // One chunk per channel, allocated here so compute never allocates.
    for (auto& buffer : workBuffers)
        buffer.assign ((size_t) maxChunkSize, 0.0f);
}

void LUFSMeasureDSP::buildUserInterface (UI* ui)
{
    ui->openVerticalBox ("LUFS Measure");
    ui->closeBox();
}

void LUFSMeasureDSP::init (int sample_rate)
{
    // Prepares the meter only: its setup at the next chunk restarts the measurement.
    sampleRate = sample_rate;
    meter->prepare (sample_rate, 2, 512);
}

void LUFSMeasureDSP::instanceInit (int sample_rate)
{
    instanceConstants (sample_rate);
    instanceResetUserInterface();
    instanceClear();
}

void LUFSMeasureDSP::metadata (Meta* m)
{
    m->declare ("name", "LUFSMeasure");
    m->declare ("author", "Tobrin Framework");
    m->declare ("description", "LUFS Loudness Measurement");
    m->declare ("version", "1.0");
}

void LUFSMeasureDSP::compute (int count, double** inputs, double** outputs)
{
    float* work[2] = { workBuffers[0].data(), workBuffers[1].data() };
    FloatChunks::run (count, inputs, outputs, work, maxChunkSize,
                      [this] (float** chunk, int n) { measureChunk (chunk, chunk, n); });
}

void LUFSMeasureDSP::measureChunk (float** in, float** out, int n)
{
    // exchange consumes the request, so one setting resets once; the -70 values are overwritten by
    // the meter's readings at the end of this same call.
    if (resetRequested.exchange (false))
    {
        meter->reset();
        integratedLufs.store (-70.0f, std::memory_order_relaxed);
        shortTermLufs.store (-70.0f, std::memory_order_relaxed);
        momentaryLufs.store (-70.0f, std::memory_order_relaxed);
    }

    n = std::min (n, maxChunkSize);
    if (n > 0)
    {
        // compute passes the same buffers for in and out, so the copy is skipped there; memmove
        // keeps overlapping buffers correct when they differ.
        for (int ch = 0; ch < 2; ++ch)
            if (out[ch] != in[ch])
                std::memmove (out[ch], in[ch], (size_t) n * sizeof (float));

        // The input is measured after the copy, which leaves it unchanged, so the order does not
        // affect the readings.
        meter->process (in, 2, n);
    }

    // Written after every call, even with no samples, so readers always see the meter's latest
    // values.
    integratedLufs.store (meter->getIntegratedLoudness(), std::memory_order_relaxed);
    shortTermLufs.store (meter->getShortTermLoudness(), std::memory_order_relaxed);
    momentaryLufs.store (meter->getMomentaryLoudness(), std::memory_order_relaxed);
}
