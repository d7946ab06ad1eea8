#include "TapeToneChannel.h"
#include "StateVariableFilter.h"
#include "VectorMath.h"
#include "oversampling/VectorLevel.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double twoPiTimesTenHz = 62.83185307179586; // DC-blocker corner
    constexpr double butterworthQ = 0.7071;
    constexpr double shelfFrequency = 2000.0;
    constexpr double ln10 = 2.302585092994046;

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

    // Every section is designed afresh for each sample before it runs; only its state persists.
    sectionRate = r;
    integrator1.fill (0.0);
    integrator2.fill (0.0);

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
    integrator1.fill (0.0);
    integrator2.fill (0.0);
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
    updateDesignConstants();
}

void TapeToneChannel::setIntensity (double newIntensity)
{
    intensity = newIntensity;
    updateDesignConstants();
}

void TapeToneChannel::updateDesignConstants()
{
    const auto& f = format();
    angleScale = M_PI / sectionRate;
    auto prewarp = [this] (double frequency)
    {
        return std::tan (angleScale * std::clamp (frequency, StateVariableFilter::minFrequency, StateVariableFilter::maxFrequencyRatio * sectionRate));
    };
    auto dampingOf = [] (double q) { return 1.0 / std::clamp (q, StateVariableFilter::minQ, StateVariableFilter::maxQ); };

    for (size_t i = 0; i < (size_t) numBells; ++i)
    {
        const auto& band = f.bands[i];
        const double g = prewarp (band.frequency);
        bellG[i] = g;
        bellOnePlusG2[i] = 1.0 + g * g;
        bellK[i] = dampingOf (band.q);
        bellGK[i] = g * bellK[i];
        // A = 10^(gain / 40) with gain = 2 x intensity x band gain x level dB.
        bellLogGainPerLevel[i] = ln10 / 40.0 * 2.0 * intensity * band.gain;
    }
    shelfG = prewarp (std::min (shelfFrequency, StateVariableFilter::maxFrequencyRatio * sectionRate));
    shelfLogRootGainScale = ln10 / 80.0 * f.highShelfGain;
    shelfLevelScale = 1.0 + 2.0 * intensity;

    // As the level rises the high-pass moves toward 2 x intensity x its target (never below
    // its base) and the low-pass toward its target / (2 x intensity) (never above its base;
    // below a depth of 0.01 it stays at the base).
    const double depth = 2.0 * intensity;
    highPassTravel = std::max (f.highPassBase, depth * f.highPassIntensityTarget) - f.highPassBase;
    lowPassTravel = depth >= 0.01 ? std::min (f.lowPassBase, f.lowPassIntensityTarget / depth) - f.lowPassBase : 0.0;
    onePoleExponentPerHz = -2.0 * M_PI / onePoleRate;

    // Order 1 is the one-pole filter, any other a cascade of order / 2 sections.
    onePole = lowPassOrder == 1;
    activeLowPassSections = onePole ? 0 : std::clamp (lowPassOrder / 2, 1, maxLowPassSections);
    const int sections = std::max (activeLowPassSections, 1);
    const int chainLength = firstLowPassLane + activeLowPassSections; // the one-pole runs after the chain
    for (int i = 0; i < numLanes; ++i)
        laneInChain[(size_t) i] = i < chainLength ? -1 : 0;
    for (int j = 0; j < maxLowPassSections; ++j)
        lowPassK[(size_t) j] = j < sections ? dampingOf (cascadeQ[sections - 1][j]) : 1.0;
    lastVectorInUse = chainLength > 12;
    for (int j = 0; j < 4; ++j)
        lastVectorDamping[(size_t) j] = j < 3 ? lowPassK[(size_t) j + 1] : 1.0;
}

void TapeToneChannel::setCalibration (double calibrationDb)
{
    calibration = calibrationDb;
    inputGainTarget = std::pow (10.0, -calibration / 20.0);
    outputGainTarget = 1.0 / inputGainTarget;
}

void TapeToneChannel::glideCalibration()
{
    // Gliding the two linear gains separately would let their product overshoot by up to
    // the whole calibration range for a few milliseconds; both follow one glided value.
    constexpr double settledDb = 1.0e-9;
    glidedCalibration += (calibration - glidedCalibration) * glideCoef;
    if (std::abs (calibration - glidedCalibration) < settledDb)
    {
        glidedCalibration = calibration;
        inputGain = inputGainTarget;
        outputGain = outputGainTarget;
        return;
    }
    inputGain = std::exp (glidedCalibration * (-ln10 / 20.0));
    outputGain = 1.0 / inputGain;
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

VECMATH_INLINE double TapeToneChannel::detect (double u)
{
    const double g = std::abs (u) * sensitivity;
    meanSquare = g * g * (1.0 - detectorAveragingCoef) + detectorAveragingCoef * meanSquare;
    if (g > envelope)
        envelope = g;
    else
        envelope = std::sqrt (meanSquare) * (1.0 - detectorReleaseCoef) + detectorReleaseCoef * envelope;
    return std::clamp (envelope / (envelope + 1.0), 0.0, 1.0);
}

VECMATH_INLINE double TapeToneChannel::saturate (double u) const
{
    const double d = u * drive;
    const double d2 = d * d;
    const double inverseDenominator = 1.0 / (27.0 + 9.0 * d2);
    const double symmetric = d > 3.0 ? 1.0 : (d < -3.0 ? -1.0 : d * (27.0 + d2) * inverseDenominator);
    const double asymmetric = d * (27.0 + (d >= 0.0 ? 0.8 : 1.2) * d2) * inverseDenominator;
    const double a = 0.1 + 0.4 * level;
    const double wet = 0.05 + 0.95 * saturationAmount;
    return outputCompensation * (wet * ((1.0 - a) * symmetric + a * asymmetric) + (1.0 - wet) * u);
}

VECMATH_INLINE double TapeToneChannel::blockDc (double y)
{
    const double o = y - dcState;
    dcState = y - o * dcCoef;
    return o;
}

VECMATH_INLINE TapeToneChannel::LevelGains TapeToneChannel::logGains (const Stage& stage, double compressorLogGain) const
{
    using namespace vecmath;
    const f64x4 lv = broadcast (level);
    return { load (bellLogGainPerLevel.data()) * lv, load (bellLogGainPerLevel.data() + 4) * lv,
             f64x4 { bellLogGainPerLevel[8] * level, shelfLogRootGainScale * (shelfLevelScale * level - 1.0), stage.onePoleExponent,
                     compressorLogGain } };
}

VECMATH_INLINE void TapeToneChannel::design (double hs, double hc, double ls, double lc, const LevelGains& gains, SampleDesign& out) const
{
    using namespace vecmath;

    // The sections live in four vectors of four lanes: bells 1-4, bells 5-8, then
    // (bell 9, shelf, high-pass, low-pass 1) and (low-pass 2-4, unused). Everything below
    // stays in registers from the designs to the state update.
    const f64x4 one = broadcast (1.0), zero = broadcast (0.0);
    auto loadLanes = [] (const auto& array, int v) __attribute__ ((always_inline)) { return load (array.data() + v); };

    const f64x4& gains0 = gains.bells1to4;
    const f64x4& gains1 = gains.bells5to8;
    const f64x4& gains2 = gains.others;

    // Each section's integrator coefficients are 1 / (1 + g (g + damping)) and its multiples
    // by g, written as P / Q, R / Q and S / Q so that one division serves all three.
    // Bells: a boost (A >= 1) damps with k / A, so multiply through by A; a cut (A <= 1)
    // damps with k A. max (A, 1) and min (A, 1) pick the factors without a branch.
    auto bells = [&] (int v, const f64x4& a) __attribute__ ((always_inline))
    {
        const f64x4 g = loadLanes (bellG, v);
        SectionDesign d;
        d.p = a > one ? a : one;
        d.r = g * d.p;
        d.s = g * d.r;
        d.q = d.p * loadLanes (bellOnePlusG2, v) + loadLanes (bellGK, v) * (a < one ? a : one);
        d.m0 = one;
        d.m1 = loadLanes (bellK, v) * (a * a - one);
        d.m2 = zero;
        return d;
    };
    // The last vector is written (and read) only when its sections are in use: left
    // uninitialised, it costs nothing per sample.
    SectionDesign* d = out.vectors;
    d[0] = bells (0, gains0);
    d[1] = bells (4, gains1);
    d[2] = bells (8, gains2);

    // Lanes 9..11: shelf (A = gains2[1]^2, g scaled by sqrt A, damping 1 / Q), high-pass and
    // low-pass 1 (g = sin / cos of the prewarped angle: P = cos^2, R = sin cos, S = sin^2).
    const double rootShelfGain = gains2[1];
    const double shelfGain = rootShelfGain * rootShelfGain;
    const double gs = shelfG * rootShelfGain;
    const double shelfK = 1.0 / shelfQ;
    const double lc2 = lc * lc, lsc = ls * lc, ls2 = ls * ls;
    d[2].p = f64x4 { d[2].p[0], 1.0, hc * hc, lc2 };
    d[2].r = f64x4 { d[2].r[0], gs, hs * hc, lsc };
    d[2].s = f64x4 { d[2].s[0], gs * gs, hs * hs, ls2 };
    d[2].q = f64x4 { d[2].q[0], 1.0 + gs * (gs + shelfK), hc * hc + hs * (hs + highPassK * hc), lc2 + ls * (ls + lowPassK[0] * lc) };
    d[2].m0 = f64x4 { 1.0, shelfGain * shelfGain, 1.0, 0.0 };
    d[2].m1 = f64x4 { d[2].m1[0], shelfK * (1.0 - shelfGain) * shelfGain, -highPassK, 0.0 };
    d[2].m2 = f64x4 { 0.0, 1.0 - shelfGain * shelfGain, -1.0, 1.0 };

    out.count = lastVectorInUse ? 4 : 3;
    if (lastVectorInUse)
    {
        d[3].p = broadcast (lc2);
        d[3].r = broadcast (lsc);
        d[3].s = broadcast (ls2);
        d[3].q = d[3].p + broadcast (ls) * (broadcast (ls) + loadLanes (lastVectorDamping, 0) * broadcast (lc));
        d[3].m0 = zero;
        d[3].m1 = zero;
        d[3].m2 = one;
    }

}

VECMATH_INLINE double TapeToneChannel::filter (const Stage& stage, const SampleDesign& d, const vecmath::f64x4 (&inverseQ)[4],
                                                const LevelGains& gains)
{
    using namespace vecmath;

    const f64x4 one = broadcast (1.0), zero = broadcast (0.0), two = broadcast (2.0);
    auto loadMask = [] (const auto& array, int v) __attribute__ ((always_inline))
    {
        i64x4 m;
        std::memcpy (&m, array.data() + v, sizeof m);
        return m;
    };
    const f64x4& gains2 = gains.others;
    const int vectors = d.count;

    // StateVariableFilter::processSample for every section, split so that only one
    // multiply-add per section waits for the previous section's output:
    //   band = a2 x + bandRest, low = a3 x + lowRest (the rests depend on the state only),
    //   output = (m0 + m1 a2 + m2 a3) x + (m1 bandRest + m2 lowRest).
    // Sections out of use pass the signal (through 1, rest 0) and keep their state.
    f64x4 a2[4], a3[4], bandRest[4], lowRest[4], through[4], rest[4], ic1[4], ic2[4];
    for (int v = 0; v < vectors; ++v)
    {
        const f64x4& inverse = inverseQ[v];
        const f64x4 c1 = d.vectors[v].p * inverse;
        a2[v] = d.vectors[v].r * inverse;
        a3[v] = d.vectors[v].s * inverse;
        ic1[v] = load (integrator1.data() + 4 * v);
        ic2[v] = load (integrator2.data() + 4 * v);
        bandRest[v] = c1 * ic1[v] - a2[v] * ic2[v];
        lowRest[v] = ic2[v] + a2[v] * ic1[v] - a3[v] * ic2[v];
        through[v] = d.vectors[v].m0 + d.vectors[v].m1 * a2[v] + d.vectors[v].m2 * a3[v];
        rest[v] = d.vectors[v].m1 * bandRest[v] + d.vectors[v].m2 * lowRest[v];
        if (v >= 2) // the bells are always in use; the low-pass sections may not be
        {
            const i64x4 inChain = loadMask (laneInChain, 4 * v);
            through[v] = inChain ? through[v] : one;
            rest[v] = inChain ? rest[v] : zero;
        }
    }

    double o = stage.signal;
    if (compressor.isActive())
        o = compressor.applyGain (o, gains2[3]);

    f64x4 inputs[4];
    for (int v = 0; v < vectors; ++v)
    {
        const double x0 = o;
        const double x1 = through[v][0] * x0 + rest[v][0];
        const double x2 = through[v][1] * x1 + rest[v][1];
        const double x3 = through[v][2] * x2 + rest[v][2];
        o = through[v][3] * x3 + rest[v][3];
        inputs[v] = f64x4 { x0, x1, x2, x3 };
    }

    for (int v = 0; v < vectors; ++v)
    {
        f64x4 next1 = two * (a2[v] * inputs[v] + bandRest[v]) - ic1[v];
        f64x4 next2 = two * (a3[v] * inputs[v] + lowRest[v]) - ic2[v];
        if (v >= 2)
        {
            const i64x4 inChain = loadMask (laneInChain, 4 * v);
            next1 = inChain ? next1 : ic1[v];
            next2 = inChain ? next2 : ic2[v];
        }
        store (integrator1.data() + 4 * v, next1);
        store (integrator2.data() + 4 * v, next2);
    }

    if (onePole)
    {
        onePoleCoef = std::clamp (1.0 - gains2[2], 0.0, 1.0);
        return onePoleState += (o - onePoleState) * onePoleCoef;
    }
    return o;
}

VECMATH_INLINE TapeToneChannel::Stage TapeToneChannel::beginSample (double x)
{
    if (glidedCalibration != calibration)
        glideCalibration();
    const double u = x * inputGain;

    level = detect (u);
    Stage stage;
    // The output gain comes before the linear stages (see the class comment).
    stage.signal = blockDc (saturate (u) * outputGain);
    if (compressor.isActive())
    {
        const double e = compressor.followEnvelope (stage.signal * inputGain);
        stage.compressing = compressor.onCurve (e);
        if (stage.compressing)
            stage.compressorEnvelope = e;
    }

    const auto& f = format();
    const double highPassTarget = f.highPassBase + highPassTravel * level;
    const double lowPassTarget = f.lowPassBase + lowPassTravel * level;
    const double highPassCutoff = std::clamp (highPassTarget, 10.0, 0.4 * rate);
    const double lowPassCutoff = std::min (std::max (lowPassTarget, highPassCutoff + 100.0), 0.49 * rate);
    const double nyquistLimit = StateVariableFilter::maxFrequencyRatio * sectionRate;
    stage.highPassAngle = angleScale * std::clamp (highPassCutoff, StateVariableFilter::minFrequency, nyquistLimit);
    stage.lowPassAngle = angleScale * std::clamp (lowPassCutoff, StateVariableFilter::minFrequency, nyquistLimit);
    stage.onePoleExponent = onePole ? onePoleExponentPerHz * lowPassCutoff : 0.0;
    return stage;
}

double TapeToneChannel::processSample (double x)
{
    using namespace vecmath;
    const Stage stage = beginSample (x);
    f64x4 sine, cosine;
    sinCosFirstQuadrant (f64x4 { stage.highPassAngle, stage.lowPassAngle, 0.0, 0.0 }, sine, cosine);
    const double logEnvelope = std::log (stage.compressorEnvelope);
    LevelGains gains = logGains (stage, compressorLogGain (stage, logEnvelope));
    gains = { vecmath::exp (gains.bells1to4), vecmath::exp (gains.bells5to8), vecmath::exp (gains.others) };
    SampleDesign d;
    design (sine[0], cosine[0], sine[1], cosine[1], gains, d);
    f64x4 inverseQ[4];
    for (int v = 0; v < d.count; ++v)
        inverseQ[v] = broadcast (1.0) / d.vectors[v].q;
    return filter (stage, d, inverseQ, gains);
}
