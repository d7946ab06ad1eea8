/*
 * Adapts the peak engine to the double-precision dsp interface. Each block's first samples, up to
 * 8192, are rounded to float in preallocated buffers, passed through the engine in place and
 * written back, and each channel's peak in dB is stored in a bargraph zone that the UI and the
 * getters read. A process-wide counter gives each meter constructed after a reset the next number,
 * which goes into its box label and theme identifiers.
 */
#include "LevelMeterDSP.h"

#include "BargraphZone.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace
{
    // Shared by every plug-in instance in the process, so it must be safe to touch from
    // several hosts' construction threads at once.
    std::atomic<int> levelMeterCounter { 0 };
}

LevelMeterDSP::LevelMeterDSP()
    : instanceNumber (levelMeterCounter.fetch_add (1) + 1),
      engineInputs (LevelMeterEngine::numChannels, nullptr),
      engineOutputs (LevelMeterEngine::numChannels, nullptr),
      conversionBuffers (LevelMeterEngine::numChannels, std::vector<float> ((size_t) maxBlockSize, 0.0f))
{
}

void LevelMeterDSP::resetInstanceCounter()
{
    levelMeterCounter.store (0);
}

void LevelMeterDSP::buildUserInterface (UI* ui)
{
    // Instance 2 yields the box "Level Meter 2" and the theme identifiers "meter2_left" and
    // "meter2_right".
    const std::string number = std::to_string (instanceNumber);
    const std::string boxLabel = "Level Meter " + number;
    const std::string leftID = "meter" + number + "_left";
    const std::string rightID = "meter" + number + "_right";

    ui->openVerticalBox (boxLabel.c_str());
    ui->declare (&leftLevel, "themeID", leftID.c_str());
    ui->declare (&leftLevel, "unit", "dB");
    // The bargraph spans -60 to 0 dB, while the stored level can go down to the engine floor of
    // -100.
    ui->addVerticalBargraph ("[1]Left", &leftLevel, -60.0, 0.0);
    ui->declare (&rightLevel, "themeID", rightID.c_str());
    ui->declare (&rightLevel, "unit", "dB");
    ui->addVerticalBargraph ("[2]Right", &rightLevel, -60.0, 0.0);
    ui->closeBox();
}

void LevelMeterDSP::init (int sample_rate)
{
    // Deliberately not instanceInit: the published levels survive a re-preparation.
    sampleRate = sample_rate;
    engine.prepare();
}

void LevelMeterDSP::instanceInit (int sample_rate)
{
    instanceConstants (sample_rate);
    instanceResetUserInterface();
    instanceClear();
}

void LevelMeterDSP::instanceConstants (int sample_rate)
{
    sampleRate = sample_rate;
}

void LevelMeterDSP::instanceResetUserInterface()
{
    // Back to -100 dB, the same floor the engine reports for silence.
    BargraphZone::store (leftLevel, LevelMeterEngine::floorDb);
    BargraphZone::store (rightLevel, LevelMeterEngine::floorDb);
}

void LevelMeterDSP::instanceClear()
{
    // Resets only the engine's peaks; the published bargraph values stay until the next compute or
    // instanceResetUserInterface.
    engine.reset();
}

dsp* LevelMeterDSP::clone()
{
    return new LevelMeterDSP();
}

void LevelMeterDSP::metadata (Meta* m)
{
    m->declare ("name", "LevelMeterDSP");
    m->declare ("author", "Tobrin Framework");
    m->declare ("description", "Peak/RMS Level Meter");
    m->declare ("version", "1.0");
}

void LevelMeterDSP::compute (int count, double** inputs, double** outputs)
{
    // A count above 8192 is cut to 8192; a count below 1 skips both loops, and the engine returns
    // at once.
    const int n = std::min (count, maxBlockSize);

    for (int ch = 0; ch < LevelMeterEngine::numChannels; ++ch)
    {
        float* buffer = conversionBuffers[(size_t) ch].data();
        // Input and output point at the same buffer, so the engine's copy happens in place.
        engineInputs[(size_t) ch] = buffer;
        engineOutputs[(size_t) ch] = buffer;
        for (int i = 0; i < n; ++i)
            buffer[i] = (float) inputs[ch][i];
    }

    engine.process (engineInputs.data(), engineOutputs.data(), n);

    for (int ch = 0; ch < LevelMeterEngine::numChannels; ++ch)
    {
        const float* buffer = conversionBuffers[(size_t) ch].data();
        for (int i = 0; i < n; ++i)
            outputs[ch][i] = (double) buffer[i];
    }

    // Published on every call, so an empty block repeats the previous levels.
    BargraphZone::store (leftLevel, (double) engine.channel (0).peakLevel);
    BargraphZone::store (rightLevel, (double) engine.channel (1).peakLevel);
}
