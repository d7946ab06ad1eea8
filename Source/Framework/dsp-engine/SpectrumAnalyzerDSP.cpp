#include "SpectrumAnalyzerDSP.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace
{
    // Numbers analysers across every plug-in instance in the process; never reset.
    std::atomic<int> analyserCounter { 0 };
}

SpectrumAnalyzerDSP::SpectrumAnalyzerDSP()
    : instanceNumber (analyserCounter.fetch_add (1) + 1),
      settings(),
      engine (settings),
      leftBuffer ((size_t) maxBlockSize, 0.0f),
      rightBuffer ((size_t) maxBlockSize, 0.0f)
{
}

void SpectrumAnalyzerDSP::buildUserInterface (UI* ui)
{
    const std::string label = instanceNumber > 1 ? "SpectrumAnalyzer" + std::to_string (instanceNumber)
                                                 : std::string ("SpectrumAnalyzer");
    ui->openVerticalBox (label.c_str());
    ui->closeBox();
}

// init may run on the audio thread (an oversampling change re-prepares the graphs between
// two blocks): the engine only records the request there and prepares on the message thread.
void SpectrumAnalyzerDSP::init (int sample_rate)
{
    sampleRate = sample_rate;
    engine.requestPrepare (sample_rate);
}

void SpectrumAnalyzerDSP::instanceInit (int sample_rate)
{
    init (sample_rate);
}

void SpectrumAnalyzerDSP::instanceConstants (int sample_rate)
{
    sampleRate = sample_rate;
}

void SpectrumAnalyzerDSP::instanceClear()
{
    engine.requestPrepare (sampleRate);
}

dsp* SpectrumAnalyzerDSP::clone()
{
    return new SpectrumAnalyzerDSP();
}

void SpectrumAnalyzerDSP::metadata (Meta* m)
{
    m->declare ("name", "SpectrumAnalyzerDSP");
    m->declare ("author", "Tobrin Framework");
    m->declare ("version", "1.0");
    m->declare ("description", "High-performance FFT spectrum analyzer using KFR library");
}

void SpectrumAnalyzerDSP::compute (int count, double** inputs, double** outputs)
{
    if (count < 1)
        return;

    for (int ch = 0; ch < 2; ++ch)
        if (outputs[ch] != inputs[ch])
            std::copy (inputs[ch], inputs[ch] + count, outputs[ch]);

    const int n = std::min (count, maxBlockSize);
    for (int i = 0; i < n; ++i)
    {
        leftBuffer[(size_t) i] = (float) inputs[0][i];
        rightBuffer[(size_t) i] = (float) inputs[1][i];
    }
    engine.getRing().pushMonoMix (leftBuffer.data(), rightBuffer.data(), n);
}
