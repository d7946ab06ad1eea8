/*
 * Implements the host's dsp interface for a stereo tape effect. buildUserInterface binds six
 * controls and a "GR" bargraph to member fields, which the host writes between blocks. init runs
 * instanceConstants, instanceResetUserInterface and instanceClear in that order. Each compute call
 * clamps the controls, hands the same settings to both channels, processes them as a pair, then
 * publishes the deeper of the two compressors' gain reduction.
 */
#include "TapeToneDSP.h"

#include "BargraphZone.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Sets both the bargraph's lower bound and the clamp in gainReductionDb, so the two always
    // agree.
    constexpr double grFloorDb = -24.0;
}

void TapeToneDSP::buildUserInterface (UI* ui)
{
    struct Control
    {
        const char* order;
        const char* label;
        const char* themeID;
        const char* style;
        const char* unit;
        double* zone;
        double init, min, max, step;
    };
    // The init values match the defaults in instanceResetUserInterface and the header fields; keep
    // them equal so a reset looks like a fresh instance.
    const Control controls[] = {
        { "0", "Sensitivity", "tapetone_sensitivity", "knob", "%", &sensitivity, 1.0, 0.0, 4.0, 0.01 },
        { "1", "Saturation", "tapetone_saturation", "knob", "%", &saturation, 30.0, 0.0, 100.0, 1.0 },
        { "2", "Compression", "tapetone_compression", "knob", "%", &compression, 30.0, 0.0, 100.0, 1.0 },
        { "3", "Intensity", "tapetone_intensity", "knob", "%", &intensity, 0.5, 0.0, 1.0, 0.01 },
        { "4", "Calibration", "tapetone_calibration", "knob", "dB", &calibration, 0.0, -24.0, 24.0, 0.1 },
        { "5", "Character", "tapetone_character", "menu{'Half Inch':0;'Quarter Inch':1;'Consumer':2;'Micro':3}", nullptr,
          &character, 0.0, 0.0, 3.0, 1.0 },
    };

    ui->openVerticalBox ("TapeTone");
    for (const auto& c : controls)
    {
        ui->declare (c.zone, c.order, "");
        ui->declare (c.zone, "style", c.style);
        // Only the menu row has no unit, so it gets no "unit" key.
        if (c.unit != nullptr)
            ui->declare (c.zone, "unit", c.unit);
        ui->declare (c.zone, "themeID", c.themeID);
        ui->addHorizontalSlider (c.label, c.zone, c.init, c.min, c.max, c.step);
    }
    ui->declare (&gainReduction, "themeID", "tapetone_gr");
    ui->addHorizontalBargraph ("GR", &gainReduction, grFloorDb, 0.0);
    ui->closeBox();
}

void TapeToneDSP::init (int sample_rate)
{
    sampleRate = sample_rate;
    instanceInit (sample_rate);
}

// Preparing the channels first means updateParameters sends its settings to channels already set
// for the new rate, and the clear comes last.
void TapeToneDSP::instanceInit (int sample_rate)
{
    instanceConstants (sample_rate);
    instanceResetUserInterface();
    instanceClear();
}

void TapeToneDSP::instanceConstants (int sample_rate)
{
    sampleRate = sample_rate;
    left.prepare (sample_rate);
    right.prepare (sample_rate);
}

void TapeToneDSP::instanceResetUserInterface()
{
    sensitivity = 1.0;
    saturation = 30.0;
    compression = 30.0;
    intensity = 0.5;
    calibration = 0.0;
    character = 0.0;
    // Written through BargraphZone like every other write to this field, so the reset value
    // reaches the meter.
    BargraphZone::store (gainReduction, 0.0);
    updateParameters();
}

void TapeToneDSP::instanceClear()
{
    left.reset();
    right.reset();
    BargraphZone::store (gainReduction, 0.0);
}

void TapeToneDSP::metadata (Meta* m)
{
    m->declare ("name", "TapeTone");
    m->declare ("description", "Dynamic tape emulation with level-dependent saturation and frequency response");
    m->declare ("author", "Tobrin Framework");
}

// Example: 1.4 becomes 1.9 and gives index 1; -0.7 becomes -0.2 and truncates to 0; NaN fails the
// first test and gives halfInch.
int32_t TapeToneDSP::formatIndexFor (double character)
{
    // Rounds half up by truncating toward zero after adding 0.5; values far outside the
    // range (or NaN) are limited first, since converting them to an integer is undefined.
    const double shifted = character + 0.5;
    if (! (shifted > -1.0))
        return halfInch;
    if (shifted >= (double) numTapeFormats)
        return micro;
    return std::clamp ((int32_t) shifted, (int32_t) halfInch, (int32_t) micro);
}

// Example: channel gains 0.5 and 0.8 give -6.02 dB and -1.94 dB, and the deeper -6.02 dB is shown;
// a gain at or below 0.0001 reads as -60 dB and clamps to -24.
double TapeToneDSP::gainReductionDb (const TapeToneChannel& l, const TapeToneChannel& r)
{
    auto reductionDb = [] (const TapeToneChannel& c)
    {
        const double g = c.getCompressor().computeGain (c.getCompressor().getEnvelope());
        return g > 0.0001 ? 20.0 * std::log10 (g) : -60.0;
    };
    return std::clamp (std::min (reductionDb (l), reductionDb (r)), grFloorDb, 0.0);
}

// The host can write values outside each slider's range, so every control is clamped again before
// it reaches the channels.
void TapeToneDSP::updateParameters()
{
    const int32_t format = formatIndexFor (character);
    const double detectorGain = std::clamp (sensitivity, 0.0, 4.0);
    const double saturationShare = std::clamp (saturation * 0.01, 0.0, 1.0);
    const double compressionShare = std::clamp (compression * 0.01, 0.0, 1.0);
    const double depth = std::clamp (intensity, 0.0, 1.0);
    const double calibrationDb = std::clamp (calibration, -24.0, 24.0);

    for (auto* channel : { &left, &right })
    {
        channel->setCharacter (format);
        channel->setSensitivity (detectorGain);
        channel->setSaturation (saturationShare);
        channel->setCompression (compressionShare);
        channel->setIntensity (depth);
        channel->setCalibration (calibrationDb);
    }
}

void TapeToneDSP::compute (int count, double** inputs, double** outputs)
{
    // Runs every block, so a control change takes effect at the next block boundary.
    updateParameters();

    TapeToneChannel::processPair (left, right, inputs[0], inputs[1], outputs[0], outputs[1], count);

    BargraphZone::store (gainReduction, gainReductionDb (left, right));
}
