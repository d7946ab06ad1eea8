#include "TapeToneChannel.h"
#include "StateVariableFilter.h"
#include "VectorMath.h"
#include "oversampling/VectorLevel.h"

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

TAPETONE_INLINE TapeToneChannel::LevelGains TapeToneChannel::logGains (const Stage& stage, double compressorLogGain) const
{
    using namespace vecmath;
    const f64x4 lv = broadcast (level);
    return { load (bellLogGainPerLevel.data()) * lv, load (bellLogGainPerLevel.data() + 4) * lv,
             f64x4 { bellLogGainPerLevel[8] * level, shelfLogRootGainScale * (shelfLevelScale * level - 1.0), stage.onePoleExponent,
                     compressorLogGain } };
}

TAPETONE_INLINE void TapeToneChannel::design (double hs, double hc, double ls, double lc, const LevelGains& gains, SampleDesign& out) const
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

TAPETONE_INLINE double TapeToneChannel::filter (const Stage& stage, const SampleDesign& d, const vecmath::f64x4 (&inverseQ)[4],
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

TapeToneChannel::PairConstants TapeToneChannel::pairConstants (const TapeToneChannel& a, const TapeToneChannel& b)
{
    using namespace vecmath;
    PairConstants c;
    auto pair = [&] (const std::array<double, numBellLanes> TapeToneChannel::*member, int v)
    { return join (load ((a.*member).data() + v), load ((b.*member).data() + v)); };
    for (int i = 0; i < 3; ++i)
    {
        c.bellG[i] = pair (&TapeToneChannel::bellG, 4 * i);
        c.bellOnePlusG2[i] = pair (&TapeToneChannel::bellOnePlusG2, 4 * i);
        c.bellGK[i] = pair (&TapeToneChannel::bellGK, 4 * i);
        c.bellK[i] = pair (&TapeToneChannel::bellK, 4 * i);
    }
    c.shelfG = f64x8 { 0.0, a.shelfG, 0.0, 0.0, 0.0, b.shelfG, 0.0, 0.0 };
    c.sectionK = f64x8 { 0.0, 1.0 / shelfQ, highPassK, a.lowPassK[0], 0.0, 1.0 / shelfQ, highPassK, b.lowPassK[0] };
    c.lastVectorDamping = join (load (a.lastVectorDamping.data()), load (b.lastVectorDamping.data()));
    return c;
}

TAPETONE_INLINE void TapeToneChannel::designPair (const PairConstants& k, const vecmath::f64x4& sine, const vecmath::f64x4& cosine,
                                                  const vecmath::f64x8 (&gains)[3], bool lastVectorInUse, PairDesign& out)
{
    using namespace vecmath;
    using V = f64x8;
    const V one = Lanes<V>::splat (1.0), zero = Lanes<V>::splat (0.0);

    // The bells, as in design.
    auto bells = [&] (int i, const V& a) __attribute__ ((always_inline))
    {
        PairSection d;
        d.p = a > one ? a : one;
        d.r = k.bellG[i] * d.p;
        d.s = k.bellG[i] * d.r;
        d.q = d.p * k.bellOnePlusG2[i] + k.bellGK[i] * (a < one ? a : one);
        d.m0 = one;
        d.m1 = k.bellK[i] * (a * a - one);
        d.m2 = zero;
        return d;
    };
    out.vectors[0] = bells (0, gains[0]);
    out.vectors[1] = bells (1, gains[1]);
    const PairSection bell9 = bells (2, gains[2]);

    // Lanes 1-3 of the third vector are one form, P = c^2, R = s c, S = s^2,
    // Q = c^2 + s (s + K c): the shelf with s = g sqrt A, c = 1, K = 1 / Q, the high-pass and
    // the first low-pass section with the sine and cosine of their prewarped angles.
    const V rootShelfGain = gains[2];
    const V shelfGain = rootShelfGain * rootShelfGain; // in lanes 1 and 5
    const V angleSine = __builtin_shufflevector (sine, sine, 0, 0, 0, 1, 2, 2, 2, 3);
    const V angleCosine = __builtin_shufflevector (cosine, cosine, 0, 0, 0, 1, 2, 2, 2, 3);
    const V shelfLanes = V { 0, 1, 0, 0, 0, 1, 0, 0 };
    const auto isShelf = shelfLanes != zero;
    const auto isBell = V { 1, 0, 0, 0, 1, 0, 0, 0 } != zero;
    const V sn = isShelf ? k.shelfG * rootShelfGain : angleSine;
    const V cs = isShelf ? one : angleCosine;
    const V c2 = cs * cs;
    PairSection& d = out.vectors[2];
    d.p = isBell ? bell9.p : c2;
    d.r = isBell ? bell9.r : sn * cs;
    d.s = isBell ? bell9.s : sn * sn;
    d.q = isBell ? bell9.q : c2 + sn * (sn + k.sectionK * cs);
    // m0 = (1, shelf A^2, 1, 0), m1 = (bell, K (1 - A) A, -K, 0), m2 = (0, 1 - A^2, -1, 1)
    const V shelfSquare = shelfGain * shelfGain;
    d.m0 = isShelf ? shelfSquare : V { 1, 0, 1, 0, 1, 0, 1, 0 };
    d.m1 = isBell ? bell9.m1 : (isShelf ? k.sectionK * (1.0 - shelfGain) * shelfGain : V { 0, 0, -highPassK, 0, 0, 0, -highPassK, 0 });
    d.m2 = isShelf ? 1.0 - shelfSquare : V { 0, 0, -1, 1, 0, 0, -1, 1 };

    if (lastVectorInUse)
    {
        const V lowSine = __builtin_shufflevector (sine, sine, 1, 1, 1, 1, 3, 3, 3, 3);
        const V lowCosine = __builtin_shufflevector (cosine, cosine, 1, 1, 1, 1, 3, 3, 3, 3);
        PairSection& e = out.vectors[3];
        e.p = lowCosine * lowCosine;
        e.r = lowSine * lowCosine;
        e.s = lowSine * lowSine;
        e.q = e.p + lowSine * (lowSine + k.lastVectorDamping * lowCosine);
        e.m0 = zero;
        e.m1 = zero;
        e.m2 = one;
    }
}

template <int vectors, typename Sections>
TAPETONE_INLINE void TapeToneChannel::filterPair (TapeToneChannel& a, TapeToneChannel& b, const Stage& stageA, const Stage& stageB,
                                                  const Sections& sections, const vecmath::f64x8 (&inverseQ)[4],
                                                  const vecmath::f64x8& otherGains, double& resultA, double& resultB)
{
    using namespace vecmath;

    // The same equations as filter, with channel a in lanes 0-3 and channel b in lanes 4-7
    // of every vector, so that one eight-lane instruction serves both channels.
    using V = f64x8;
    const V one = Lanes<V>::splat (1.0), zero = Lanes<V>::splat (0.0), two = Lanes<V>::splat (2.0);
    auto state = [&] (std::array<double, numLanes> TapeToneChannel::*member, int v) __attribute__ ((always_inline))
    { return join (load ((a.*member).data() + 4 * v), load ((b.*member).data() + 4 * v)); };
    auto inChain = [&] (int v) __attribute__ ((always_inline))
    {
        i64x4 maskA, maskB;
        std::memcpy (&maskA, a.laneInChain.data() + 4 * v, sizeof maskA);
        std::memcpy (&maskB, b.laneInChain.data() + 4 * v, sizeof maskB);
        return join (maskA, maskB);
    };
    V a2[vectors], a3[vectors], bandRest[vectors], lowRest[vectors], through[vectors], rest[vectors], ic1[vectors], ic2[vectors];
    for (int v = 0; v < vectors; ++v)
    {
        const V c1 = sections (v, [] (const auto& d) __attribute__ ((always_inline)) { return d.p; }) * inverseQ[v];
        a2[v] = sections (v, [] (const auto& d) __attribute__ ((always_inline)) { return d.r; }) * inverseQ[v];
        a3[v] = sections (v, [] (const auto& d) __attribute__ ((always_inline)) { return d.s; }) * inverseQ[v];
        ic1[v] = state (&TapeToneChannel::integrator1, v);
        ic2[v] = state (&TapeToneChannel::integrator2, v);
        bandRest[v] = c1 * ic1[v] - a2[v] * ic2[v];
        lowRest[v] = ic2[v] + a2[v] * ic1[v] - a3[v] * ic2[v];
        const V m1 = sections (v, [] (const auto& d) __attribute__ ((always_inline)) { return d.m1; }), m2 = sections (v, [] (const auto& d) __attribute__ ((always_inline)) { return d.m2; });
        through[v] = sections (v, [] (const auto& d) __attribute__ ((always_inline)) { return d.m0; }) + m1 * a2[v] + m2 * a3[v];
        rest[v] = m1 * bandRest[v] + m2 * lowRest[v];
        if (v >= 2)
        {
            const i64x8 mask = inChain (v);
            through[v] = mask ? through[v] : one;
            rest[v] = mask ? rest[v] : zero;
        }
    }

    double oA = stageA.signal, oB = stageB.signal;
    if (a.compressor.isActive())
        oA = a.compressor.applyGain (oA, otherGains[3]);
    if (b.compressor.isActive())
        oB = b.compressor.applyGain (oB, otherGains[7]);

    // Each section maps its input x to through x + rest. Within a vector, the input of lane
    // k is the composition of the maps of lanes 0..k-1 applied to the vector's input, which
    // a scan over the lanes forms (each half on its own) without waiting for the signal;
    // the signal then needs one multiply-add per vector and one for the vector's last lane.
    auto shiftedByOne = [] (const V& v, const V& fill) __attribute__ ((always_inline))
    { return __builtin_shufflevector (v, fill, 8, 0, 1, 2, 8, 4, 5, 6); };
    auto shiftedByTwo = [] (const V& v, const V& fill) __attribute__ ((always_inline))
    { return __builtin_shufflevector (v, fill, 8, 8, 0, 1, 8, 8, 4, 5); };
    auto lastLanes = [] (const V& v) __attribute__ ((always_inline)) { return __builtin_shufflevector (v, v, 3, 3, 3, 3, 7, 7, 7, 7); };

    V signal = join (broadcast (oA), broadcast (oB));
    V inputs[vectors];
    for (int v = 0; v < vectors; ++v)
    {
        V scale = shiftedByOne (through[v], one), offset = shiftedByOne (rest[v], zero);
        const V scale1 = shiftedByOne (scale, one), offset1 = shiftedByOne (offset, zero);
        offset = scale * offset1 + offset;
        scale = scale * scale1;
        const V scale2 = shiftedByTwo (scale, one), offset2 = shiftedByTwo (offset, zero);
        offset = scale * offset2 + offset;
        scale = scale * scale2;
        inputs[v] = scale * signal + offset;
        signal = lastLanes (through[v]) * lastLanes (inputs[v]) + lastLanes (rest[v]);
    }
    oA = signal[0];
    oB = signal[4];

    for (int v = 0; v < vectors; ++v)
    {
        V next1 = two * (a2[v] * inputs[v] + bandRest[v]) - ic1[v];
        V next2 = two * (a3[v] * inputs[v] + lowRest[v]) - ic2[v];
        if (v >= 2)
        {
            const i64x8 mask = inChain (v);
            next1 = mask ? next1 : ic1[v];
            next2 = mask ? next2 : ic2[v];
        }
        store (a.integrator1.data() + 4 * v, lowHalf (next1));
        store (b.integrator1.data() + 4 * v, highHalf (next1));
        store (a.integrator2.data() + 4 * v, lowHalf (next2));
        store (b.integrator2.data() + 4 * v, highHalf (next2));
    }

    auto onePole = [] (TapeToneChannel& c, double o, double decay) __attribute__ ((always_inline))
    {
        if (! c.onePole)
            return o;
        c.onePoleCoef = std::clamp (1.0 - decay, 0.0, 1.0);
        return c.onePoleState += (o - c.onePoleState) * c.onePoleCoef;
    };
    resultA = onePole (a, oA, otherGains[2]);
    resultB = onePole (b, oB, otherGains[6]);
}

TAPETONE_INLINE TapeToneChannel::Stage TapeToneChannel::beginSample (double x)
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

namespace
{
    using f64x2 = double __attribute__ ((vector_size (16)));

    TAPETONE_INLINE f64x2 splat2 (double x) { return f64x2 { x, x }; }
    TAPETONE_INLINE f64x2 sqrt2 (f64x2 x)
    {
#if defined(__SSE2__)
        return __builtin_ia32_sqrtpd (x);
#else
        return f64x2 { std::sqrt (x[0]), std::sqrt (x[1]) };
#endif
    }
    TAPETONE_INLINE f64x2 clamp2 (f64x2 x, f64x2 lo, f64x2 hi)
    {
        x = x < lo ? lo : x;
        return x > hi ? hi : x;
    }
}

/** beginSample of two channels at once, each lane one channel's equations: what does not
    change within a block is gathered into lane pairs once, and the detector and DC-blocker
    state stays in registers from sample to sample. */
class TapeToneChannel::PairFrontEnd
{
public:
    PairFrontEnd (TapeToneChannel& first, TapeToneChannel& second) : a (first), b (second)
    {
        loadGains();
        sensitivity = both (&TapeToneChannel::sensitivity);
        averaging = both (&TapeToneChannel::detectorAveragingCoef);
        release = both (&TapeToneChannel::detectorReleaseCoef);
        drive = both (&TapeToneChannel::drive);
        wet = 0.05 + 0.95 * both (&TapeToneChannel::saturationAmount);
        compensation = both (&TapeToneChannel::outputCompensation);
        dcCoef = both (&TapeToneChannel::dcCoef);
        highPassBase = f64x2 { a.format().highPassBase, b.format().highPassBase };
        lowPassBase = f64x2 { a.format().lowPassBase, b.format().lowPassBase };
        highPassTravel = both (&TapeToneChannel::highPassTravel);
        lowPassTravel = both (&TapeToneChannel::lowPassTravel);
        const f64x2 rate = both (&TapeToneChannel::rate);
        highPassLimit = 0.4 * rate;
        lowPassLimit = 0.49 * rate;
        nyquistLimit = StateVariableFilter::maxFrequencyRatio * both (&TapeToneChannel::sectionRate);
        angleScale = both (&TapeToneChannel::angleScale);
        onePoleExponentPerHz = f64x2 { a.onePole ? a.onePoleExponentPerHz : 0.0, b.onePole ? b.onePoleExponentPerHz : 0.0 };

        meanSquare = both (&TapeToneChannel::meanSquare);
        envelope = both (&TapeToneChannel::envelope);
        dcState = both (&TapeToneChannel::dcState);
    }

    /** Hands the detector and DC-blocker state back to the channels. */
    ~PairFrontEnd()
    {
        a.meanSquare = meanSquare[0];
        b.meanSquare = meanSquare[1];
        a.envelope = envelope[0];
        b.envelope = envelope[1];
        a.dcState = dcState[0];
        b.dcState = dcState[1];
    }

    TAPETONE_INLINE void begin (double xA, double xB, Stage& stageA, Stage& stageB)
    {
        if (a.glidedCalibration != a.calibration || b.glidedCalibration != b.calibration)
        {
            if (a.glidedCalibration != a.calibration)
                a.glideCalibration();
            if (b.glidedCalibration != b.calibration)
                b.glideCalibration();
            loadGains();
        }
        const f64x2 u = f64x2 { xA, xB } * inputGain;

        // detect
        const f64x2 g = (u < 0.0 ? -u : u) * sensitivity;
        meanSquare = g * g * (1.0 - averaging) + averaging * meanSquare;
        const f64x2 released = sqrt2 (meanSquare) * (1.0 - release) + release * envelope;
        envelope = g > envelope ? g : released;
        const f64x2 level = clamp2 (envelope / (envelope + 1.0), splat2 (0.0), splat2 (1.0));
        a.level = level[0];
        b.level = level[1];

        // saturate, then the output gain and the DC blocker
        const f64x2 d = u * drive;
        const f64x2 d2 = d * d;
        const f64x2 inverseDenominator = 1.0 / (27.0 + 9.0 * d2);
        const f64x2 symmetric = d > 3.0 ? splat2 (1.0) : (d < -3.0 ? splat2 (-1.0) : d * (27.0 + d2) * inverseDenominator);
        const f64x2 asymmetric = d * (27.0 + (d >= 0.0 ? splat2 (0.8) : splat2 (1.2)) * d2) * inverseDenominator;
        const f64x2 shape = 0.1 + 0.4 * level;
        const f64x2 saturated = compensation * (wet * ((1.0 - shape) * symmetric + shape * asymmetric) + (1.0 - wet) * u);
        const f64x2 y = saturated * outputGain;
        const f64x2 signal = y - dcState;
        dcState = y - signal * dcCoef;

        // the cutoffs
        const f64x2 highPassCutoff = clamp2 (highPassBase + highPassTravel * level, splat2 (10.0), highPassLimit);
        const f64x2 lowPassTarget = lowPassBase + lowPassTravel * level;
        f64x2 lowPassCutoff = lowPassTarget > highPassCutoff + 100.0 ? lowPassTarget : highPassCutoff + 100.0;
        lowPassCutoff = lowPassCutoff < lowPassLimit ? lowPassCutoff : lowPassLimit;
        const f64x2 minimum = splat2 (StateVariableFilter::minFrequency);
        const f64x2 highPassAngle = angleScale * clamp2 (highPassCutoff, minimum, nyquistLimit);
        const f64x2 lowPassAngle = angleScale * clamp2 (lowPassCutoff, minimum, nyquistLimit);
        const f64x2 onePoleExponent = onePoleExponentPerHz * lowPassCutoff;

        stageA = finish (a, signal[0], highPassAngle[0], lowPassAngle[0], onePoleExponent[0], inputGain[0]);
        stageB = finish (b, signal[1], highPassAngle[1], lowPassAngle[1], onePoleExponent[1], inputGain[1]);
    }

private:
    TAPETONE_INLINE f64x2 both (double TapeToneChannel::*member) const { return f64x2 { a.*member, b.*member }; }

    void loadGains()
    {
        inputGain = both (&TapeToneChannel::inputGain);
        outputGain = both (&TapeToneChannel::outputGain);
    }

    // The compressor's envelope follower, per channel (most formats leave it off).
    static TAPETONE_INLINE Stage finish (TapeToneChannel& c, double signal, double highPassAngle, double lowPassAngle,
                                         double onePoleExponent, double inputGain)
    {
        Stage stage;
        stage.signal = signal;
        if (c.compressor.isActive())
        {
            const double e = c.compressor.followEnvelope (signal * inputGain);
            stage.compressing = c.compressor.onCurve (e);
            if (stage.compressing)
                stage.compressorEnvelope = e;
        }
        stage.highPassAngle = highPassAngle;
        stage.lowPassAngle = lowPassAngle;
        stage.onePoleExponent = onePoleExponent;
        return stage;
    }

    TapeToneChannel& a;
    TapeToneChannel& b;
    f64x2 inputGain, outputGain, sensitivity, averaging, release, drive, wet, compensation, dcCoef;
    f64x2 highPassBase, lowPassBase, highPassTravel, lowPassTravel, highPassLimit, lowPassLimit, nyquistLimit, angleScale,
        onePoleExponentPerHz;
    f64x2 meanSquare, envelope, dcState;
};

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

// Compiled three times and picked at load time by the processor's features: the vector
// kernels gain from AVX2 and FMA, and AVX-512's 32 registers spare them most spills.
// ThreadSanitizer builds take the single plain version: GCC runs the clones' load-time
// resolver before the sanitizer's runtime is up, which crashes the program before main.
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && ! defined(__SANITIZE_THREAD__)
__attribute__ ((target_clones ("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#endif
void TapeToneChannel::processPair (TapeToneChannel& a, TapeToneChannel& b, const double* inA, const double* inB, double* outA, double* outB,
                                   int count)
{
    using namespace vecmath;

    // Each sample runs stage by stage on both channels in turn: the channels are
    // independent, so the processor overlaps one channel's long dependency chains
    // with the other's, and the two share the vector lanes of the sine, cosine and log.
    PairFrontEnd frontEnd (a, b);
    // The section vectors in use are fixed for the block; when both channels use as many,
    // their designs run eight lanes at a time.
    const bool paired = a.lastVectorInUse == b.lastVectorInUse;
    const int vectors = a.lastVectorInUse ? 4 : 3;
    const PairConstants constants = pairConstants (a, b);
    static const bool eightLaneDesigns = detectVectorLevel() == VectorLevel::avx512;
    for (int i = 0; i < count; ++i)
    {
        Stage stageA, stageB;
        frontEnd.begin (inA[i], inB[i], stageA, stageB);

        f64x4 sine, cosine;
        sinCosFirstQuadrant (f64x4 { stageA.highPassAngle, stageA.lowPassAngle, stageB.highPassAngle, stageB.lowPassAngle }, sine, cosine);
        const f64x4 logs = vecmath::log (f64x4 { stageA.compressorEnvelope, stageB.compressorEnvelope, 1.0, 1.0 });

        // The gains' exponentials of both channels, eight lanes at a time.
        const LevelGains logsA = a.logGains (stageA, a.compressorLogGain (stageA, logs[0]));
        const LevelGains logsB = b.logGains (stageB, b.compressorLogGain (stageB, logs[1]));
        f64x8 gains[3];
        gains[0] = vecmath::exp (join (logsA.bells1to4, logsB.bells1to4));
        gains[1] = vecmath::exp (join (logsA.bells5to8, logsB.bells5to8));
        gains[2] = vecmath::exp (join (logsA.others, logsB.others));

        double yA, yB;
        if (paired)
        {
            // Both channels' designs in eight lanes, then the reciprocals of their Q vectors.
            // Without AVX-512's 32 registers the eight-lane designs spill (a quarter slower
            // with AVX2): there each channel designs in four lanes, joined as the filters read them.
            f64x8 inverse[4];
            auto filterBoth = [&] (const auto& sections) __attribute__ ((always_inline))
            {
                if (vectors == 3)
                    filterPair<3> (a, b, stageA, stageB, sections, inverse, gains[2], yA, yB);
                else
                    filterPair<4> (a, b, stageA, stageB, sections, inverse, gains[2], yA, yB);
            };
            if (eightLaneDesigns)
            {
                PairDesign design;
                designPair (constants, sine, cosine, gains, a.lastVectorInUse, design);
                for (int v = 0; v < vectors; ++v)
                    inverse[v] = Lanes<f64x8>::splat (1.0) / design.vectors[v].q;
                filterBoth ([&] (int v, auto part) __attribute__ ((always_inline)) { return part (design.vectors[v]); });
            }
            else
            {
                SampleDesign designA, designB;
                a.design (sine[0], cosine[0], sine[1], cosine[1], { lowHalf (gains[0]), lowHalf (gains[1]), lowHalf (gains[2]) }, designA);
                b.design (sine[2], cosine[2], sine[3], cosine[3], { highHalf (gains[0]), highHalf (gains[1]), highHalf (gains[2]) }, designB);
                for (int v = 0; v < vectors; ++v)
                    inverse[v] = Lanes<f64x8>::splat (1.0) / join (designA.vectors[v].q, designB.vectors[v].q);
                filterBoth ([&] (int v, auto part) __attribute__ ((always_inline))
                            { return join (part (designA.vectors[v]), part (designB.vectors[v])); });
            }
        }
        else // formats with different numbers of low-pass sections
        {
            const LevelGains gainsA { lowHalf (gains[0]), lowHalf (gains[1]), lowHalf (gains[2]) };
            const LevelGains gainsB { highHalf (gains[0]), highHalf (gains[1]), highHalf (gains[2]) };
            SampleDesign designA, designB;
            a.design (sine[0], cosine[0], sine[1], cosine[1], gainsA, designA);
            b.design (sine[2], cosine[2], sine[3], cosine[3], gainsB, designB);
            f64x4 inverseA[4], inverseB[4];
            for (int v = 0; v < designA.count; ++v)
                inverseA[v] = broadcast (1.0) / designA.vectors[v].q;
            for (int v = 0; v < designB.count; ++v)
                inverseB[v] = broadcast (1.0) / designB.vectors[v].q;
            yA = a.filter (stageA, designA, inverseA, gainsA);
            yB = b.filter (stageB, designB, inverseB, gainsB);
        }
        outA[i] = yA;
        outB[i] = yB;
    }
}
