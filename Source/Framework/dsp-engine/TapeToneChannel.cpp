#include "TapeToneChannel.h"
#include "StateVariableFilter.h"
#include "VectorMath.h"

#include <algorithm>
#include <cmath>

#if defined(__GNUC__)
 #define TAPETONE_INLINE inline __attribute__ ((always_inline))
#else
 #define TAPETONE_INLINE inline
#endif

namespace
{
    constexpr double twoPiTimesTenHz = 62.83185307179586; // DC-blocker corner
    constexpr double butterworthQ = 0.7071;
    constexpr double shelfFrequency = 2000.0;
    constexpr double shelfQ = 0.4;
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

    // Every section starts as a low-pass at 0.49 x rate; each sample redesigns it.
    sectionRate = r;
    StateVariableFilter initial;
    initial.setSampleRate (r);
    initial.design (0.49 * r, butterworthQ, StateVariableFilter::Response::lowPass, 0.0);
    const auto c = initial.getCoefficients();
    a1.fill (c.a1);
    a2.fill (c.a2);
    a3.fill (c.a3);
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
        bellLogGainPerLevel[i] = ln10 / 40.0 * 2.0 * intensity * band.gain;
        // Gain 2 x intensity x band gain x level dB is at or above 0 dB for every level
        // exactly when intensity x band gain is; at 0 dB both branches give A = 1.
        bellBoosts[i] = intensity * band.gain >= 0.0 ? -1 : 0;
    }
    shelfG = prewarp (std::min (shelfFrequency, StateVariableFilter::maxFrequencyRatio * sectionRate));
    shelfLogRootGainScale = ln10 / 80.0 * f.highShelfGain;
    shelfLevelScale = 1.0 + 2.0 * intensity;

    // The high-pass rises toward 2 x intensity x its target (never below its base), the
    // low-pass falls toward LT / (2 x intensity) (never above the base)
    // as the level rises; below a depth of 0.01 it stays at the base.
    const double depth = 2.0 * intensity;
    highPassTravel = std::max (f.highPassBase, depth * f.highPassIntensityTarget) - f.highPassBase;
    lowPassTravel = depth >= 0.01 ? std::min (f.lowPassBase, f.lowPassIntensityTarget / depth) - f.lowPassBase : 0.0;
    onePoleExponentPerHz = -2.0 * M_PI / onePoleRate;

    // Weights that do not move with the level: bells (1, *, 0), high-pass (1, -k, -1),
    // low-pass (0, 0, 1); the shelf's are all set per sample.
    m0.fill (0.0);
    m1.fill (0.0);
    m2.fill (0.0);
    for (size_t i = firstBellLane; i < firstBellLane + (size_t) numBells; ++i)
        m0[i] = 1.0;
    m0[highPassLane] = 1.0;
    m1[highPassLane] = -1.0 / butterworthQ;
    m2[highPassLane] = -1.0;
    for (size_t j = 0; j < (size_t) maxLowPassSections; ++j)
        m2[firstLowPassLane + j] = 1.0;

    // Order 1 is the one-pole filter, any other a cascade of order / 2 sections.
    onePole = lowPassOrder == 1;
    activeLowPassSections = onePole ? 0 : std::clamp (lowPassOrder / 2, 1, maxLowPassSections);
    const int sections = std::max (activeLowPassSections, 1);
    chainLength = firstLowPassLane + activeLowPassSections; // the one-pole runs after the chain
    for (int i = 0; i < numLanes; ++i)
        laneInChain[(size_t) i] = i < chainLength ? -1 : 0;
    for (int j = 0; j < maxLowPassSections; ++j)
        lowPassK[(size_t) j] = j < sections ? dampingOf (cascadeQ[sections - 1][j]) : 1.0;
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

TAPETONE_INLINE double TapeToneChannel::detect (double u)
{
    const double g = std::abs (u) * sensitivity;
    meanSquare = g * g * (1.0 - detectorAveragingCoef) + detectorAveragingCoef * meanSquare;
    if (g > envelope)
        envelope = g;
    else
        envelope = std::sqrt (meanSquare) * (1.0 - detectorReleaseCoef) + detectorReleaseCoef * envelope;
    return std::clamp (envelope / (envelope + 1.0), 0.0, 1.0);
}

TAPETONE_INLINE double TapeToneChannel::saturate (double u) const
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

TAPETONE_INLINE double TapeToneChannel::blockDc (double y)
{
    const double o = y - dcState;
    dcState = y - o * dcCoef;
    return o;
}

TAPETONE_INLINE double TapeToneChannel::designFilters (double highPassCutoff, double lowPassCutoff, double compressorLogGain)
{
    using namespace vecmath;

    // The level-dependent gains as exponentials, four lanes at a time: A of each bell,
    // the square root of the shelf's A, the one-pole's decay and the compressor's gain.
    alignas (32) double exponents[numExpLanes];
    for (size_t i = 0; i < (size_t) numBells; ++i)
        exponents[i] = bellLogGainPerLevel[i] * level;
    exponents[9] = shelfLogRootGainScale * (shelfLevelScale * level - 1.0);
    exponents[10] = onePole ? onePoleExponentPerHz * lowPassCutoff : 0.0;
    exponents[11] = compressorLogGain;
    alignas (32) double gains[numExpLanes];
    for (int v = 0; v < numExpLanes; v += 4)
        store (gains + v, vecmath::exp (load (exponents + v)));

    // Each section's integrator coefficients are 1 / (1 + g (g + damping)) and its multiples
    // by g. Written as P / Q, R / Q and S / Q, with g and damping scaled so that one
    // division serves all three.
    const f64x4 one = broadcast (1.0);
    for (int v = 0; v < 12; v += 4)
    {
        // Bells: a boost damps with k / A, so multiply through by A; a cut damps with k A.
        const f64x4 a = load (gains + v);
        i64x4 boost;
        std::memcpy (&boost, bellBoosts.data() + v, sizeof boost);
        const f64x4 p = boost ? a : one;
        const f64x4 g = load (bellG.data() + v);
        const f64x4 q = p * load (bellOnePlusG2.data() + v) + load (bellGK.data() + v) * (boost ? one : a);
        const f64x4 c1 = p / q;
        const f64x4 c2 = g * c1;
        store (a1.data() + v, c1);
        store (a2.data() + v, c2);
        store (a3.data() + v, g * c2);
        store (m1.data() + v, load (bellK.data() + v) * (a * a - one));
    }
    // The last bell vector also covered lanes 9..11; restore the fixed weights there.
    m1[highPassLane] = -1.0 / butterworthQ;
    m1[firstLowPassLane] = 0.0;

    // Shelf: A = gains[9]^2, g scaled by sqrt(A), damping 1 / Q.
    const double rootShelfGain = gains[9];
    const double shelfGain = rootShelfGain * rootShelfGain;
    const double gs = shelfG * rootShelfGain;
    const double shelfK = 1.0 / shelfQ;

    // High-pass and low-pass: g = sin / cos of the prewarped angle; P = cos^2, R = sin cos, S = sin^2.
    f64x4 sine, cosine;
    const double nyquistLimit = StateVariableFilter::maxFrequencyRatio * sectionRate;
    sinCosFirstQuadrant (f64x4 { angleScale * std::clamp (highPassCutoff, StateVariableFilter::minFrequency, nyquistLimit),
                                 angleScale * std::clamp (lowPassCutoff, StateVariableFilter::minFrequency, nyquistLimit), 0.0, 0.0 },
                         sine, cosine);
    const double hs = sine[0], hc = cosine[0], ls = sine[1], lc = cosine[1];

    const f64x4 p = { 1.0, hc * hc, lc * lc, lc * lc };
    const f64x4 r = { gs, hs * hc, ls * lc, ls * lc };
    const f64x4 sq = { gs * gs, hs * hs, ls * ls, ls * ls };
    const f64x4 q = { 1.0 + gs * (gs + shelfK), hc * hc + hs * (hs + highPassK * hc), lc * lc + ls * (ls + lowPassK[0] * lc),
                      lc * lc + ls * (ls + lowPassK[1] * lc) };
    const f64x4 inverse = one / q;
    store (a1.data() + shelfLane, p * inverse);
    store (a2.data() + shelfLane, r * inverse);
    store (a3.data() + shelfLane, sq * inverse);
    m0[shelfLane] = shelfGain * shelfGain;
    m1[shelfLane] = shelfK * (1.0 - shelfGain) * shelfGain;
    m2[shelfLane] = 1.0 - shelfGain * shelfGain;

    if (onePole)
        onePoleCoef = std::clamp (1.0 - gains[10], 0.0, 1.0);
    else if (activeLowPassSections > 2)
    {
        const f64x4 lp = { lc * lc, lc * lc, 1.0, 1.0 };
        const f64x4 lr = { ls * lc, ls * lc, 0.0, 0.0 };
        const f64x4 ls2 = { ls * ls, ls * ls, 0.0, 0.0 };
        const f64x4 lq = { lc * lc + ls * (ls + lowPassK[2] * lc), lc * lc + ls * (ls + lowPassK[3] * lc), 1.0, 1.0 };
        const f64x4 lInverse = one / lq;
        alignas (32) double c1[4], c2[4], c3[4];
        store (c1, lp * lInverse);
        store (c2, lr * lInverse);
        store (c3, ls2 * lInverse);
        for (size_t j = 0; j < 2; ++j)
        {
            a1[firstLowPassLane + 2 + j] = c1[j];
            a2[firstLowPassLane + 2 + j] = c2[j];
            a3[firstLowPassLane + 2 + j] = c3[j];
        }
    }
    return gains[11];
}

TAPETONE_INLINE double TapeToneChannel::filter (double o)
{
    using namespace vecmath;

    // StateVariableFilter::processSample for every section, split so that only one
    // multiply-add per section waits for the previous section's output:
    //   band = a2 x + bandRest, low = a3 x + lowRest (the rests depend on the state only),
    //   output = (m0 + m1 a2 + m2 a3) x + (m1 bandRest + m2 lowRest).
    // The parts that do not wait run four sections at a time, before and after the chain.
    alignas (32) double bandRest[numLanes], lowRest[numLanes], through[numLanes], rest[numLanes], input[numLanes];
    const int lanesInUse = (chainLength + 3) & ~3;
    for (int v = 0; v < lanesInUse; v += 4)
    {
        const f64x4 ic1 = load (integrator1.data() + v), ic2 = load (integrator2.data() + v);
        const f64x4 c1 = load (a1.data() + v), c2 = load (a2.data() + v), c3 = load (a3.data() + v);
        const f64x4 w1 = load (m1.data() + v), w2 = load (m2.data() + v);
        const f64x4 b = c1 * ic1 - c2 * ic2;
        const f64x4 l = ic2 + c2 * ic1 - c3 * ic2;
        store (bandRest + v, b);
        store (lowRest + v, l);
        store (through + v, load (m0.data() + v) + w1 * c2 + w2 * c3);
        store (rest + v, w1 * b + w2 * l);
    }

    for (int i = 0; i < chainLength; ++i)
    {
        input[i] = o;
        o = through[i] * o + rest[i];
    }
    for (int i = chainLength; i < lanesInUse; ++i)
        input[i] = 0.0;

    const f64x4 two = broadcast (2.0);
    for (int v = 0; v < lanesInUse; v += 4)
    {
        const f64x4 x = load (input + v);
        const f64x4 ic1 = load (integrator1.data() + v), ic2 = load (integrator2.data() + v);
        i64x4 inChain;
        std::memcpy (&inChain, laneInChain.data() + v, sizeof inChain);
        const f64x4 next1 = two * (load (a2.data() + v) * x + load (bandRest + v)) - ic1;
        const f64x4 next2 = two * (load (a3.data() + v) * x + load (lowRest + v)) - ic2;
        store (integrator1.data() + v, inChain ? next1 : ic1); // sections out of use keep their state
        store (integrator2.data() + v, inChain ? next2 : ic2);
    }

    if (onePole)
        return onePoleState += (o - onePoleState) * onePoleCoef;
    return o;
}

TAPETONE_INLINE TapeToneChannel::Stage TapeToneChannel::beginSample (double x)
{
    inputGain += (inputGainTarget - inputGain) * glideCoef;
    outputGain += (outputGainTarget - outputGain) * glideCoef;
    const double u = x * inputGain;

    level = detect (u);
    Stage stage;
    stage.signal = blockDc (saturate (u));
    if (compressor.isActive())
        stage.compressorLogGain = compressor.logGain (compressor.followEnvelope (stage.signal));

    const auto& f = format();
    const double highPassTarget = f.highPassBase + highPassTravel * level;
    const double lowPassTarget = f.lowPassBase + lowPassTravel * level;
    stage.highPassCutoff = std::clamp (highPassTarget, 10.0, 0.4 * rate);
    stage.lowPassCutoff = std::min (std::max (lowPassTarget, stage.highPassCutoff + 100.0), 0.49 * rate);
    return stage;
}

TAPETONE_INLINE double TapeToneChannel::finishSample (const Stage& stage, double compressorGain)
{
    double o = stage.signal;
    if (compressor.isActive())
        o = compressor.applyGain (o, compressorGain);
    return filter (o) * outputGain;
}

double TapeToneChannel::processSample (double x)
{
    const Stage stage = beginSample (x);
    return finishSample (stage, designFilters (stage.highPassCutoff, stage.lowPassCutoff, stage.compressorLogGain));
}

#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__)
__attribute__ ((target_clones ("arch=x86-64-v3", "default")))
#endif
void TapeToneChannel::processPair (TapeToneChannel& a, TapeToneChannel& b, const double* inA, const double* inB, double* outA, double* outB,
                                   int count)
{
    // Each sample runs stage by stage on both channels in turn: the channels are
    // independent, so the processor overlaps one channel's long dependency chains
    // with the other's.
    for (int i = 0; i < count; ++i)
    {
        const Stage stageA = a.beginSample (inA[i]);
        const Stage stageB = b.beginSample (inB[i]);
        const double gainA = a.designFilters (stageA.highPassCutoff, stageA.lowPassCutoff, stageA.compressorLogGain);
        const double gainB = b.designFilters (stageB.highPassCutoff, stageB.lowPassCutoff, stageB.compressorLogGain);
        const double yA = a.finishSample (stageA, gainA);
        const double yB = b.finishSample (stageB, gainB);
        outA[i] = yA;
        outB[i] = yB;
    }
}
