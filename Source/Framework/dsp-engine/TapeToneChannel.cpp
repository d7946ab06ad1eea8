#include "TapeToneChannel.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double twoPiTimesTenHz = 62.83185307179586; // DC-blocker corner
    constexpr double butterworthQ = 0.7071;
    constexpr double shelfFrequency = 2000.0;
    constexpr double shelfQ = 0.4;

    // Q of each section of a Butterworth cascade of n = 1..4 sections.
    constexpr double cascadeQ[4][4] = { { 0.7071 },
                                        { 0.5412, 1.3065 },
                                        { 0.5176, 0.7071, 1.9319 },
                                        { 0.5098, 0.6013, 0.9, 2.5628 } };
}

TapeToneChannel::TapeToneChannel()
{
    updateDetectorCoefficients();
    dcCoef = 1.0 - twoPiTimesTenHz / rate;
}

double TapeToneChannel::smoothingCoefficient (double ms, double sampleRate)
{
    return std::exp (-1.0 / (ms * 0.001 * sampleRate));
}

void TapeToneChannel::prepare (double sampleRate)
{
    // The graph host never prepares at a rate of zero or below; should it happen, the
    // whole engine runs as if at 48 kHz instead of producing undefined coefficients.
    const double r = sampleRate > 0.0 ? sampleRate : 48000.0;

    rate = detectorRate = r;
    envelope = meanSquare = 0.0;
    updateDetectorCoefficients();

    dcState = 0.0;
    dcCoef = 1.0 - twoPiTimesTenHz / r;
    compressor.reset();
    compressor.setSampleRate (r);

    auto prepareSection = [r] (StateVariableFilter& s)
    {
        s.setSampleRate (r);
        s.reset();
        s.design (0.49 * r, butterworthQ, StateVariableFilter::Response::lowPass, 0.0);
    };
    for (auto& s : bells)
        prepareSection (s);
    prepareSection (highPass);
    prepareSection (highShelf);
    for (auto& s : lowPass)
        prepareSection (s);

    onePoleRate = r;
    onePoleState = 0.0;
    glideCoef = 1.0 - std::exp (-200.0 / r);

    setCharacter (halfInch);
}

void TapeToneChannel::reset()
{
    envelope = meanSquare = 0.0;
    dcState = 0.0;
    compressor.reset();
    for (auto& s : bells)
        s.reset();
    highPass.reset();
    highShelf.reset();
    for (auto& s : lowPass)
        s.reset();
    onePoleState = 0.0;
}

void TapeToneChannel::setCharacter (int32_t formatIndex)
{
    selectedFormat = std::clamp (formatIndex, (int32_t) halfInch, (int32_t) micro);
    lowPassOrder = format().lowPassOrder;
    detectorReleaseTime = std::clamp (format().detectorRelease, 10.0, 1000.0);
    updateDetectorCoefficients();
    updateSaturation();
    updateCompressor();
}

void TapeToneChannel::setCalibration (double calibrationDb)
{
    calibration = calibrationDb;
    inputGainTarget = std::pow (10.0, -calibration / 20.0);
    outputGainTarget = 1.0 / inputGainTarget;
}

void TapeToneChannel::updateDetectorCoefficients()
{
    detectorReleaseCoef = smoothingCoefficient (detectorReleaseTime, detectorRate);
    detectorAveragingCoef = smoothingCoefficient (detectorAveragingTime, detectorRate);
}

void TapeToneChannel::updateSaturation()
{
    saturationAmount = std::clamp ((1.8 * saturation + 0.2) * format().saturationScale, 0.0, 1.0);
    drive = 1.0 + 5.0 * saturationAmount;
    outputCompensation = 1.0 / (0.7 + 0.3 * saturationAmount);
}

void TapeToneChannel::updateCompressor()
{
    const auto& f = format();
    TapeToneCompressor::Settings s;
    s.threshold = std::clamp (f.threshold * 1.5 * compression, -24.0, 0.0);
    s.kneeWidth = std::clamp (f.kneeWidth, 0.0, 48.0);
    s.ratio = std::clamp (f.ratio, 1.5, 20.0);
    s.attack = std::clamp (f.attack, 0.1, 30.0);
    s.release = std::clamp (f.release, 10.0, 500.0);
    s.amount = std::clamp (compression, 0.0, 1.0);
    compressor.configure (s);
}

double TapeToneChannel::detect (double u)
{
    const double g = std::abs (u) * sensitivity;
    meanSquare = g * g * (1.0 - detectorAveragingCoef) + detectorAveragingCoef * meanSquare;
    if (g > envelope)
        envelope = g;
    else
        envelope = std::sqrt (meanSquare) * (1.0 - detectorReleaseCoef) + detectorReleaseCoef * envelope;
    return std::clamp (envelope / (envelope + 1.0), 0.0, 1.0);
}

double TapeToneChannel::saturate (double u) const
{
    const double d = u * drive;
    const double d2 = d * d;
    const double symmetric = d > 3.0 ? 1.0 : (d < -3.0 ? -1.0 : d * (27.0 + d2) / (27.0 + 9.0 * d2));
    const double asymmetric = d * (27.0 + (d >= 0.0 ? 0.8 : 1.2) * d2) / (27.0 + 9.0 * d2);
    const double a = 0.1 + 0.4 * level;
    const double wet = 0.05 + 0.95 * saturationAmount;
    return outputCompensation * (wet * ((1.0 - a) * symmetric + a * asymmetric) + (1.0 - wet) * u);
}

double TapeToneChannel::blockDc (double y)
{
    const double o = y - dcState;
    dcState = y - o * dcCoef;
    return o;
}

void TapeToneChannel::designFilters()
{
    using Response = StateVariableFilter::Response;
    const auto& f = format();

    for (int i = 0; i < numBells; ++i)
    {
        const auto& band = f.bands[(size_t) i];
        bells[(size_t) i].design (band.frequency, band.q, Response::bell, 2.0 * intensity * band.gain * level);
    }

    const double depth = 2.0 * intensity;
    const double highPassTarget = f.highPassBase + (std::max (f.highPassBase, depth * f.highPassIntensityTarget) - f.highPassBase) * level;
    const double lowPassTarget = depth >= 0.01
                                     ? f.lowPassBase + (std::min (f.lowPassBase, f.lowPassIntensityTarget / depth) - f.lowPassBase) * level
                                     : f.lowPassBase;
    const double highPassCutoff = std::clamp (highPassTarget, 10.0, 0.4 * rate);
    const double lowPassCutoff = std::min (std::max (lowPassTarget, highPassCutoff + 100.0), 0.49 * rate);
    highPass.design (highPassCutoff, butterworthQ, Response::highPass, 0.0);

    if (lowPassOrder == 1)
    {
        onePole = true;
        activeLowPassSections = 0;
        onePoleCoef = std::clamp (1.0 - std::exp (-2.0 * M_PI * lowPassCutoff / onePoleRate), 0.0, 1.0);
    }
    else
    {
        onePole = false;
        activeLowPassSections = std::clamp (lowPassOrder / 2, 1, maxLowPassSections);
        for (int j = 0; j < activeLowPassSections; ++j)
            lowPass[(size_t) j].design (lowPassCutoff, cascadeQ[activeLowPassSections - 1][j], Response::lowPass, 0.0);
    }

    highShelf.design (std::min (shelfFrequency, StateVariableFilter::maxFrequencyRatio * highShelf.getSampleRate()), shelfQ,
                      Response::highShelf, f.highShelfGain * ((1.0 + depth) * level - 1.0));
}

double TapeToneChannel::filter (double o)
{
    for (auto& s : bells)
        o = s.processSample (o);
    o = highShelf.processSample (o);
    o = highPass.processSample (o);
    if (onePole)
        return onePoleState += (o - onePoleState) * onePoleCoef;
    for (int j = 0; j < activeLowPassSections; ++j)
        o = lowPass[(size_t) j].processSample (o);
    return o;
}

double TapeToneChannel::processSample (double x)
{
    inputGain += (inputGainTarget - inputGain) * glideCoef;
    outputGain += (outputGainTarget - outputGain) * glideCoef;
    const double u = x * inputGain;

    level = detect (u);
    double o = blockDc (saturate (u));
    o = compressor.processSample (o);
    designFilters();
    return filter (o) * outputGain;
}
