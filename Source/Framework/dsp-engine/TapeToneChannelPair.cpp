#include "TapeToneChannel.h"
#include "StateVariableFilter.h"
#include "VectorMath.h"
#include "oversampling/VectorLevel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

// TapeToneChannel::processPair: both channels lane by lane in shared vectors, a chunk of
// samples at a time, stage by stage (see PairPipeline).

namespace
{
    using vecmath::f64x4;
    using vecmath::f64x8;
    using vecmath::i64x8;
    using f64x2 = double __attribute__ ((vector_size (16)));
    using i64x2 = int64_t __attribute__ ((vector_size (16)));

    VECMATH_INLINE f64x2 splat2 (double x) { return f64x2 { x, x }; }
    VECMATH_INLINE f64x2 sqrt2 (f64x2 x)
    {
#if defined(__SSE2__)
        return __builtin_ia32_sqrtpd (x);
#else
        return f64x2 { std::sqrt (x[0]), std::sqrt (x[1]) };
#endif
    }
    VECMATH_INLINE f64x2 clamp2 (f64x2 x, f64x2 lo, f64x2 hi)
    {
        x = x < lo ? lo : x;
        return x > hi ? hi : x;
    }

    // Lane moves within each channel's four lanes: an eight-lane vector holds channel a in
    // lanes 0-3 and b in lanes 4-7, a four-lane vector one channel.
    VECMATH_INLINE f64x8 shiftedByOne (const f64x8& v, const f64x8& fill) { return __builtin_shufflevector (v, fill, 8, 0, 1, 2, 8, 4, 5, 6); }
    VECMATH_INLINE f64x4 shiftedByOne (const f64x4& v, const f64x4& fill) { return __builtin_shufflevector (v, fill, 4, 0, 1, 2); }
    VECMATH_INLINE f64x8 shiftedByTwo (const f64x8& v, const f64x8& fill) { return __builtin_shufflevector (v, fill, 8, 8, 0, 1, 8, 8, 4, 5); }
    VECMATH_INLINE f64x4 shiftedByTwo (const f64x4& v, const f64x4& fill) { return __builtin_shufflevector (v, fill, 4, 4, 0, 1); }
    VECMATH_INLINE f64x8 lastLanes (const f64x8& v) { return __builtin_shufflevector (v, v, 3, 3, 3, 3, 7, 7, 7, 7); }
    VECMATH_INLINE f64x4 lastLanes (const f64x4& v) { return __builtin_shufflevector (v, v, 3, 3, 3, 3); }
    /** Lanes 0-2 of each channel move up one; lane 0 comes from the same channel's lane of `first`. */
    VECMATH_INLINE f64x8 shiftedIn (const f64x8& v, const f64x8& first) { return __builtin_shufflevector (v, first, 8, 0, 1, 2, 12, 4, 5, 6); }
    VECMATH_INLINE f64x4 shiftedIn (const f64x4& v, const f64x4& first) { return __builtin_shufflevector (v, first, 4, 0, 1, 2); }

    /** What the stages of processPair hand each other over a chunk of samples. */
    struct PairChunk
    {
        static constexpr int size = 16; // a multiple of eight

        // Each section vector's filter coefficients for one sample, two channels side by side.
        // With R = alpha ic1 + beta ic2 the part of each section's output that comes from its
        // state, a lane maps its input x to through x + R; `through2` is through times the
        // previous lane's through and `product` the product of through over the lanes up to
        // this one (the scan of the lanes' maps needs them). The state then moves to
        // ic1' = u1 (x - ic2) + w11 ic1 and ic2' = u2 (x - ic2) + u1 ic1 + ic2.
        struct Coefficients
        {
            f64x8 alpha, beta, through, through2, product, u1, w11, u2;
        };

        // From the front end, channel a at [0] and b at [1].
        alignas (64) double signal[2][size];
        alignas (64) double level[2][size];
        alignas (64) double onePoleExponent[2][size];
        alignas (64) double compressorEnvelope[2][size]; // 1 where the curve does not apply
        alignas (64) int64_t compressing[2][size];       // all bits set where it does
        alignas (64) f64x4 angles[size];                 // high-pass a, low-pass a, high-pass b, low-pass b
        // Their sines, cosines and the compressor curve's log gain, a chunk at a time.
        alignas (64) f64x4 sine[size], cosine[size];
        alignas (64) double compressorLogGain[2][size];
        f64x8 gains[size][3]; // the exponentials of the level-dependent gains (see transcendentals)
        // From the designs.
        alignas (64) double filterInput[2][size]; // after the compressor's gain
        alignas (64) double onePoleCoefficient[2][size];
        Coefficients coefficients[size][4];
    };
}

/** beginSample of two channels at once, each lane one channel's equations: what does not
    change within a block is gathered into lane pairs once, and the detector, DC-blocker and
    compressor envelopes stay in registers through the block (see State). */
class TapeToneChannel::PairFrontEnd
{
public:
    PairFrontEnd (TapeToneChannel& first, TapeToneChannel& second) : a (first), b (second)
    {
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
        angleScale = both (&TapeToneChannel::angleScale);
        onePoleExponentPerHz = f64x2 { a.onePole ? a.onePoleExponentPerHz : 0.0, b.onePole ? b.onePoleExponentPerHz : 0.0 };
        attack = f64x2 { a.compressor.getAttackCoefficient(), b.compressor.getAttackCoefficient() };
        compressorRelease = f64x2 { a.compressor.getReleaseCoefficient(), b.compressor.getReleaseCoefficient() };
        kneeStart = f64x2 { a.compressor.getKneeStart(), b.compressor.getKneeStart() };
        compressorActive = i64x2 { a.compressor.isActive() ? -1 : 0, b.compressor.isActive() ? -1 : 0 };
    }

    /** What the front end carries from sample to sample, in registers while it runs. */
    struct State
    {
        f64x2 inputGain, outputGain, meanSquare, envelope, dcState, compressorEnvelope, level;
    };

    VECMATH_INLINE State load()
    {
        // The calibration changes between blocks only: without a glide at the start of a
        // block there is none in it.
        gliding = a.glidedCalibration != a.calibration || b.glidedCalibration != b.calibration;
        return { both (&TapeToneChannel::inputGain), both (&TapeToneChannel::outputGain), both (&TapeToneChannel::meanSquare),
                 both (&TapeToneChannel::envelope), both (&TapeToneChannel::dcState),
                 f64x2 { a.compressor.getEnvelope(), b.compressor.getEnvelope() }, both (&TapeToneChannel::level) };
    }

    /** Hands the state back to the channels. */
    VECMATH_INLINE void store (const State& s)
    {
        a.meanSquare = s.meanSquare[0];
        b.meanSquare = s.meanSquare[1];
        a.envelope = s.envelope[0];
        b.envelope = s.envelope[1];
        a.dcState = s.dcState[0];
        b.dcState = s.dcState[1];
        a.compressor.setEnvelope (s.compressorEnvelope[0]);
        b.compressor.setEnvelope (s.compressorEnvelope[1]);
        a.level = s.level[0];
        b.level = s.level[1];
    }

    /** The front end of one sample (a's input xA, b's xB) into sample i of the chunk. */
    VECMATH_INLINE void step (State& s, double xA, double xB, PairChunk& chunk, int i)
    {
        if (gliding && (a.glidedCalibration != a.calibration || b.glidedCalibration != b.calibration))
        {
            if (a.glidedCalibration != a.calibration)
                a.glideCalibration();
            if (b.glidedCalibration != b.calibration)
                b.glideCalibration();
            s.inputGain = both (&TapeToneChannel::inputGain);
            s.outputGain = both (&TapeToneChannel::outputGain);
        }
        const f64x2 u = f64x2 { xA, xB } * s.inputGain;

        // detect
        const f64x2 g = (u < 0.0 ? -u : u) * sensitivity;
        s.meanSquare = g * g * (1.0 - averaging) + averaging * s.meanSquare;
        const f64x2 released = sqrt2 (s.meanSquare) * (1.0 - release) + release * s.envelope;
        s.envelope = g > s.envelope ? g : released;
        s.level = s.envelope / (s.envelope + 1.0); // in [0, 1): the envelope is never negative
        chunk.level[0][i] = s.level[0];
        chunk.level[1][i] = s.level[1];

        // saturate, then the output gain and the DC blocker
        const f64x2 d = u * drive;
        const f64x2 d2 = d * d;
        const f64x2 inverseDenominator = 1.0 / (27.0 + 9.0 * d2);
        const f64x2 symmetric = d > 3.0 ? splat2 (1.0) : (d < -3.0 ? splat2 (-1.0) : d * (27.0 + d2) * inverseDenominator);
        const f64x2 asymmetric = d * (27.0 + (d >= 0.0 ? splat2 (0.8) : splat2 (1.2)) * d2) * inverseDenominator;
        const f64x2 shape = 0.1 + 0.4 * s.level;
        const f64x2 saturated = compensation * (wet * ((1.0 - shape) * symmetric + shape * asymmetric) + (1.0 - wet) * u);
        const f64x2 y = saturated * s.outputGain;
        const f64x2 signal = y - s.dcState;
        s.dcState = y - signal * dcCoef;
        chunk.signal[0][i] = signal[0];
        chunk.signal[1][i] = signal[1];

        // the compressor's envelope follower (TapeToneCompressor::followEnvelope)
        const f64x2 measured = signal * s.inputGain;
        const f64x2 magnitude = measured < 0.0 ? -measured : measured;
        const f64x2 coefficient = magnitude > s.compressorEnvelope ? attack : compressorRelease;
        const f64x2 followed = (1.0 - coefficient) * magnitude + coefficient * s.compressorEnvelope;
        s.compressorEnvelope = compressorActive ? followed : s.compressorEnvelope;
        const i64x2 onCurve = compressorActive & (s.compressorEnvelope >= TapeToneCompressor::silenceEnvelope)
                              & (s.compressorEnvelope > kneeStart);
        const f64x2 recorded = onCurve ? s.compressorEnvelope : splat2 (1.0);
        chunk.compressorEnvelope[0][i] = recorded[0];
        chunk.compressorEnvelope[1][i] = recorded[1];
        chunk.compressing[0][i] = onCurve[0];
        chunk.compressing[1][i] = onCurve[1];

        // the cutoffs
        const f64x2 highPassCutoff = clamp2 (highPassBase + highPassTravel * s.level, splat2 (10.0), highPassLimit);
        const f64x2 lowPassTarget = lowPassBase + lowPassTravel * s.level;
        f64x2 lowPassCutoff = lowPassTarget > highPassCutoff + 100.0 ? lowPassTarget : highPassCutoff + 100.0;
        lowPassCutoff = lowPassCutoff < lowPassLimit ? lowPassCutoff : lowPassLimit;
        // Both cutoffs are at most 0.49 x rate, inside the sections' upper limit already.
        const f64x2 minimum = splat2 (StateVariableFilter::minFrequency);
        const f64x2 highPassAngle = angleScale * (highPassCutoff < minimum ? minimum : highPassCutoff);
        const f64x2 lowPassAngle = angleScale * (lowPassCutoff < minimum ? minimum : lowPassCutoff);
        const f64x2 onePoleExponent = onePoleExponentPerHz * lowPassCutoff;
        chunk.angles[i] = f64x4 { highPassAngle[0], lowPassAngle[0], highPassAngle[1], lowPassAngle[1] };
        chunk.onePoleExponent[0][i] = onePoleExponent[0];
        chunk.onePoleExponent[1][i] = onePoleExponent[1];
    }

private:
    VECMATH_INLINE f64x2 both (double TapeToneChannel::*member) const { return f64x2 { a.*member, b.*member }; }

    TapeToneChannel& a;
    TapeToneChannel& b;
    f64x2 sensitivity, averaging, release, drive, wet, compensation, dcCoef;
    f64x2 highPassBase, lowPassBase, highPassTravel, lowPassTravel, highPassLimit, lowPassLimit, angleScale,
        onePoleExponentPerHz;
    f64x2 attack, compressorRelease, kneeStart;
    i64x2 compressorActive;
    bool gliding = false;
};

/** The stages of processPair after the front end, over one chunk: the sines, cosines and
    logarithms of the whole chunk, eight lanes at a time; then every sample's section
    designs, which do not depend on each other, into the chunk's coefficients; then the
    filters, which carry their state from sample to sample. Apart, the designs of
    consecutive samples overlap in the processor instead of queueing behind the filters,
    and the filters keep their state in registers. */
class TapeToneChannel::PairPipeline
{
public:
    using V = f64x8;

    VECMATH_INLINE PairPipeline (TapeToneChannel& first, TapeToneChannel& second) : a (first), b (second)
    {
        using vecmath::load;
        using vecmath::join;
        auto pair = [&] (const std::array<double, numBellLanes> TapeToneChannel::*member, int v) __attribute__ ((always_inline))
        { return join (load ((a.*member).data() + v), load ((b.*member).data() + v)); };
        for (int i = 0; i < 3; ++i)
        {
            bellG[i] = pair (&TapeToneChannel::bellG, 4 * i);
            bellOnePlusG2[i] = pair (&TapeToneChannel::bellOnePlusG2, 4 * i);
            bellGK[i] = pair (&TapeToneChannel::bellGK, 4 * i);
            bellK[i] = pair (&TapeToneChannel::bellK, 4 * i);
        }
        // The level lies in [0, 1): limiting these keeps the bells' exponents within the range
        // of vecmath::expWithinRange.
        const V limit = V {} + 700.0;
        for (int i = 0; i < 2; ++i)
        {
            const V perLevel = pair (&TapeToneChannel::bellLogGainPerLevel, 4 * i);
            logGainPerLevel[i] = perLevel > limit ? limit : (perLevel < -limit ? -limit : perLevel);
        }
        shelfG = V { 0.0, a.shelfG, 0.0, 0.0, 0.0, b.shelfG, 0.0, 0.0 };
        sectionK = V { 0.0, 1.0 / shelfQ, highPassK, a.lowPassK[0], 0.0, 1.0 / shelfQ, highPassK, b.lowPassK[0] };
        lastVectorDamping = join (load (a.lastVectorDamping.data()), load (b.lastVectorDamping.data()));
        for (int v = 2; v < 4; ++v)
        {
            vecmath::i64x4 maskA, maskB;
            std::memcpy (&maskA, a.laneInChain.data() + 4 * v, sizeof maskA);
            std::memcpy (&maskB, b.laneInChain.data() + 4 * v, sizeof maskB);
            inChain[v - 2] = join (maskA, maskB);
        }
    }

    /** The sines and cosines of the chunk's cutoff angles, the compressor curve's log gains,
        then the exponentials of every sample's gains, the compressor's gain and the one-pole
        coefficient. W is V for both channels at once, or a four-lane vector for one channel
        at a time (without AVX-512, eight-lane vectors compile to slow code). */
    template <typename W>
    VECMATH_INLINE void transcendentals (PairChunk& chunk, int count) const
    {
        using vecmath::join;
        constexpr bool both = sizeof (W) == sizeof (V);
        using WideInt = std::conditional_t<both, i64x8, vecmath::i64x4>;
        if constexpr (both)
        {
            for (int i = 0; i < count; i += 2)
            {
                V sine, cosine;
                vecmath::sinCosFirstQuadrant (join (chunk.angles[i], chunk.angles[i + 1]), sine, cosine);
                chunk.sine[i] = vecmath::lowHalf (sine);
                chunk.sine[i + 1] = vecmath::highHalf (sine);
                chunk.cosine[i] = vecmath::lowHalf (cosine);
                chunk.cosine[i + 1] = vecmath::highHalf (cosine);
            }
        }
        else
        {
            for (int i = 0; i < count; ++i)
                vecmath::sinCosFirstQuadrant (chunk.angles[i], chunk.sine[i], chunk.cosine[i]);
        }
        constexpr int lanes = (int) (sizeof (W) / sizeof (double));
        const TapeToneChannel* channels[] = { &a, &b };
        for (int c = 0; c < 2; ++c)
        {
            const auto& compressor = channels[c]->compressor;
            for (int i = 0; i < count; i += lanes)
            {
                W gain {};
                if (compressor.isActive())
                {
                    W envelope;
                    WideInt compressing;
                    std::memcpy (&envelope, chunk.compressorEnvelope[c] + i, sizeof envelope);
                    std::memcpy (&compressing, chunk.compressing[c] + i, sizeof compressing);
                    const W curve = compressor.logGainFromLogLanes (vecmath::log (envelope));
                    gain = compressing ? curve : gain;
                }
                std::memcpy (chunk.compressorLogGain[c] + i, &gain, sizeof gain);
            }
        }
        // Every level-dependent gain: the bells' A, the shelf's square root of A, the
        // one-pole's decay and the compressor curve's gain.
        for (int i = 0; i < count; ++i)
        {
            auto others = [&] (const TapeToneChannel& c, int channel) __attribute__ ((always_inline))
            {
                const double l = chunk.level[channel][i];
                return f64x4 { c.bellLogGainPerLevel[8] * l, c.shelfLogRootGainScale * (c.shelfLevelScale * l - 1.0),
                               chunk.onePoleExponent[channel][i], chunk.compressorLogGain[channel][i] };
            };
            V* gains = chunk.gains[i];
            if constexpr (both)
            {
                const V level = join (vecmath::broadcast (chunk.level[0][i]), vecmath::broadcast (chunk.level[1][i]));
                gains[0] = vecmath::expWithinRange (logGainPerLevel[0] * level);
                gains[1] = vecmath::expWithinRange (logGainPerLevel[1] * level);
                gains[2] = vecmath::exp (join (others (a, 0), others (b, 1)));
            }
            else
            {
                for (int c = 0; c < 2; ++c)
                {
                    const W level = vecmath::broadcast (chunk.level[c][i]);
                    setPart (gains[0], vecmath::expWithinRange (part<W> (logGainPerLevel[0], c) * level), c);
                    setPart (gains[1], vecmath::expWithinRange (part<W> (logGainPerLevel[1], c) * level), c);
                    setPart (gains[2], vecmath::exp (others (*channels[c], c)), c);
                }
            }

            chunk.filterInput[0][i] = a.compressor.isActive() ? a.compressor.applyGain (chunk.signal[0][i], gains[2][3]) : chunk.signal[0][i];
            chunk.filterInput[1][i] = b.compressor.isActive() ? b.compressor.applyGain (chunk.signal[1][i], gains[2][7]) : chunk.signal[1][i];
            chunk.onePoleCoefficient[0][i] = std::clamp (1.0 - gains[2][2], 0.0, 1.0);
            chunk.onePoleCoefficient[1][i] = std::clamp (1.0 - gains[2][6], 0.0, 1.0);
        }
    }

    /** Every section's coefficients for each sample of the chunk; W as in transcendentals. */
    template <int vectors, typename W>
    VECMATH_INLINE void designs (PairChunk& chunk, int count) const
    {
        constexpr int passes = sizeof (W) == sizeof (V) ? 1 : 2;
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < passes; ++c)
            {
                const V* gains = chunk.gains[i];
                const f64x4& sine = chunk.sine[i];
                const f64x4& cosine = chunk.cosine[i];
                auto* out = chunk.coefficients[i];
                coefficients<0, true> (bells<W> (0, part<W> (gains[0], c), c), out[0], c);
                coefficients<1, true> (bells<W> (1, part<W> (gains[1], c), c), out[1], c);
                coefficients<2, false> (thirdVector<W> (sine, cosine, part<W> (gains[2], c), c), out[2], c);
                if constexpr (vectors == 4)
                    coefficients<3, false> (lastVector<W> (sine, cosine, c), out[3], c);
            }
    }

    /** The filters over the chunk, with their state in `state`. W is V for both channels at
        once, or a four-lane vector for channel `channel` alone (without AVX-512's 32
        registers the eight-lane state would not stay in registers). */
    template <int vectors, typename W>
    struct FilterState
    {
        W ic1[vectors], ic2[vectors];
        double onePoleState[2];
    };

    template <int vectors, typename W>
    VECMATH_INLINE FilterState<vectors, W> loadState (int channel) const
    {
        FilterState<vectors, W> s;
        for (int v = 0; v < vectors; ++v)
        {
            s.ic1[v] = part<W> (gather (&TapeToneChannel::integrator1, v), channel);
            s.ic2[v] = part<W> (gather (&TapeToneChannel::integrator2, v), channel);
        }
        s.onePoleState[0] = a.onePoleState;
        s.onePoleState[1] = b.onePoleState;
        return s;
    }

    template <int vectors, typename W>
    VECMATH_INLINE void storeState (const FilterState<vectors, W>& s, int channel)
    {
        for (int v = 0; v < vectors; ++v)
        {
            store (s.ic1[v], a.integrator1, b.integrator1, v, channel);
            store (s.ic2[v], a.integrator2, b.integrator2, v, channel);
        }
        if (sizeof (W) == sizeof (V) || channel == 0)
            a.onePoleState = s.onePoleState[0];
        if (sizeof (W) == sizeof (V) || channel == 1)
            b.onePoleState = s.onePoleState[1];
    }

    /** The filters of sample i of the chunk. */
    template <int vectors, typename W>
    VECMATH_INLINE void filter (const PairChunk& chunk, int i, FilterState<vectors, W>& s, int channel, double* outA, double* outB) const
    {
        constexpr bool both = sizeof (W) == sizeof (V);
        const W zero {};
        W signal;
        if constexpr (both)
            signal = vecmath::join (vecmath::broadcast (chunk.filterInput[0][i]), vecmath::broadcast (chunk.filterInput[1][i]));
        else
            signal = vecmath::broadcast (chunk.filterInput[channel][i]);
        for (int v = 0; v < vectors; ++v)
        {
            const auto& c = chunk.coefficients[i][v];
            const W ic1 = s.ic1[v], ic2 = s.ic2[v];
            const W u1 = part<W> (c.u1, channel);
            const W rest = part<W> (c.alpha, channel) * ic1 + part<W> (c.beta, channel) * ic2;
            const W rest1 = part<W> (c.through, channel) * shiftedByOne (rest, zero) + rest;
            const W rest2 = part<W> (c.through2, channel) * shiftedByTwo (rest1, zero) + rest1;
            const W outputs = part<W> (c.product, channel) * signal + rest2;
            const W difference = shiftedIn (outputs, signal) - ic2;
            signal = lastLanes (outputs);
            s.ic1[v] = u1 * difference + part<W> (c.w11, channel) * ic1;
            s.ic2[v] = part<W> (c.u2, channel) * difference + (u1 * ic1 + ic2);
        }
        if (both || channel == 0)
        {
            double y = signal[0];
            if (a.onePole)
                y = s.onePoleState[0] += (y - s.onePoleState[0]) * chunk.onePoleCoefficient[0][i];
            outA[i] = y;
        }
        if (both || channel == 1)
        {
            double y = signal[0];
            if constexpr (both)
                y = signal[4];
            if (b.onePole)
                y = s.onePoleState[1] += (y - s.onePoleState[1]) * chunk.onePoleCoefficient[1][i];
            outB[i] = y;
        }
    }

private:
    template <typename W>
    struct Section
    {
        W p, r, s, q, m0, m1, m2;
    };

    // A bell's design as in TapeToneChannel::design.
    template <typename W>
    VECMATH_INLINE Section<W> bells (int i, const W& a, int channel) const
    {
        const W one = W {} + 1.0;
        const W g = part<W> (bellG[i], channel);
        Section<W> d;
        d.p = a > one ? a : one;
        d.r = g * d.p;
        d.s = g * d.r;
        d.q = d.p * part<W> (bellOnePlusG2[i], channel) + part<W> (bellGK[i], channel) * (a < one ? a : one);
        d.m0 = one;
        d.m1 = part<W> (bellK[i], channel) * (a * a - one);
        d.m2 = W {};
        return d;
    }

    // Bell 9, then one form, P = c^2, R = s c, S = s^2, Q = c^2 + s (s + K c), for the
    // shelf (s = g sqrt A, c = 1, K = 1 / Q), the high-pass and the first low-pass section
    // (the sine and cosine of their prewarped angles).
    template <typename W>
    VECMATH_INLINE Section<W> thirdVector (const f64x4& sine, const f64x4& cosine, const W& gains, int channel) const
    {
        const W one = W {} + 1.0, zero {};
        const Section<W> bell9 = bells<W> (2, gains, channel);
        const W rootShelfGain = gains;
        const W shelfGain = rootShelfGain * rootShelfGain; // in the shelf's lanes
        W angleSine, angleCosine;
        if constexpr (sizeof (W) == sizeof (V))
        {
            angleSine = __builtin_shufflevector (sine, sine, 0, 0, 0, 1, 2, 2, 2, 3);
            angleCosine = __builtin_shufflevector (cosine, cosine, 0, 0, 0, 1, 2, 2, 2, 3);
        }
        else
        {
            angleSine = channel == 0 ? __builtin_shufflevector (sine, sine, 0, 0, 0, 1) : __builtin_shufflevector (sine, sine, 2, 2, 2, 3);
            angleCosine = channel == 0 ? __builtin_shufflevector (cosine, cosine, 0, 0, 0, 1) : __builtin_shufflevector (cosine, cosine, 2, 2, 2, 3);
        }
        const auto isShelf = part<W> (V { 0, 1, 0, 0, 0, 1, 0, 0 }, channel) != zero;
        const auto isBell = part<W> (V { 1, 0, 0, 0, 1, 0, 0, 0 }, channel) != zero;
        const W k = part<W> (sectionK, channel);
        const W sn = isShelf ? part<W> (shelfG, channel) * rootShelfGain : angleSine;
        const W cs = isShelf ? one : angleCosine;
        const W c2 = cs * cs;
        Section<W> d;
        d.p = isBell ? bell9.p : c2;
        d.r = isBell ? bell9.r : sn * cs;
        d.s = isBell ? bell9.s : sn * sn;
        d.q = isBell ? bell9.q : c2 + sn * (sn + k * cs);
        // m0 = (1, shelf A^2, 1, 0), m1 = (bell, K (1 - A) A, -K, 0), m2 = (0, 1 - A^2, -1, 1)
        const W shelfSquare = shelfGain * shelfGain;
        d.m0 = isShelf ? shelfSquare : part<W> (V { 1, 0, 1, 0, 1, 0, 1, 0 }, channel);
        d.m1 = isBell ? bell9.m1
                      : (isShelf ? k * (1.0 - shelfGain) * shelfGain : part<W> (V { 0, 0, -highPassK, 0, 0, 0, -highPassK, 0 }, channel));
        d.m2 = isShelf ? 1.0 - shelfSquare : part<W> (V { 0, 0, -1, 1, 0, 0, -1, 1 }, channel);
        return d;
    }

    // Low-pass sections 2-4 at the low-pass angle.
    template <typename W>
    VECMATH_INLINE Section<W> lastVector (const f64x4& sine, const f64x4& cosine, int channel) const
    {
        W lowSine, lowCosine;
        if constexpr (sizeof (W) == sizeof (V))
        {
            lowSine = __builtin_shufflevector (sine, sine, 1, 1, 1, 1, 3, 3, 3, 3);
            lowCosine = __builtin_shufflevector (cosine, cosine, 1, 1, 1, 1, 3, 3, 3, 3);
        }
        else
        {
            lowSine = vecmath::broadcast (sine[1 + 2 * channel]);
            lowCosine = vecmath::broadcast (cosine[1 + 2 * channel]);
        }
        Section<W> e;
        e.p = lowCosine * lowCosine;
        e.r = lowSine * lowCosine;
        e.s = lowSine * lowSine;
        e.q = e.p + lowSine * (lowSine + part<W> (lastVectorDamping, channel) * lowCosine);
        e.m0 = W {};
        e.m1 = W {};
        e.m2 = W {} + 1.0;
        return e;
    }

    // StateVariableFilter's equations for a design, with a1 = P / Q, a2 = R / Q, a3 = S / Q:
    // the output m0 x + m1 v1 + m2 v2 is through x + alpha ic1 + beta ic2, and the state
    // update 2 v - ic is u (x - ic2) + ... (see PairChunk::Coefficients). A section out of
    // use passes its input (through 1, alpha = beta = 0) and keeps its state. A bell's m0 is
    // 1 and its m2 0.
    template <int v, bool bell, typename W>
    VECMATH_INLINE void coefficients (const Section<W>& d, PairChunk::Coefficients& out, int channel) const
    {
        const W one = W {} + 1.0, zero {};
        const W inverse = one / d.q;
        const W a1 = d.p * inverse, a2 = d.r * inverse, a3 = d.s * inverse;
        const W mixed = bell ? d.m1 * a2 : d.m1 * a2 + d.m2 * a3;
        W through = bell ? one + mixed : d.m0 + mixed;
        W alpha = bell ? d.m1 * a1 : d.m1 * a1 + d.m2 * a2;
        W beta = bell ? -mixed : d.m2 - mixed;
        W u1 = a2 + a2, w11 = (a1 + a1) - one, u2 = a3 + a3;
        if constexpr (v >= 2)
        {
            const auto use = partMask<W> (inChain[v - 2], channel);
            through = use ? through : one;
            alpha = use ? alpha : zero;
            beta = use ? beta : zero;
            u1 = use ? u1 : zero;
            w11 = use ? w11 : one;
            u2 = use ? u2 : zero;
        }
        const W through2 = through * shiftedByOne (through, one);
        setPart (out.alpha, alpha, channel);
        setPart (out.beta, beta, channel);
        setPart (out.through, through, channel);
        setPart (out.through2, through2, channel);
        setPart (out.product, through2 * shiftedByTwo (through2, one), channel);
        setPart (out.u1, u1, channel);
        setPart (out.w11, w11, channel);
        setPart (out.u2, u2, channel);
    }

    VECMATH_INLINE V gather (std::array<double, numLanes> TapeToneChannel::*member, int v) const
    {
        return vecmath::join (vecmath::load ((a.*member).data() + 4 * v), vecmath::load ((b.*member).data() + 4 * v));
    }

    static VECMATH_INLINE void store (const V& both, std::array<double, numLanes>& toA, std::array<double, numLanes>& toB, int v, int)
    {
        vecmath::store (toA.data() + 4 * v, vecmath::lowHalf (both));
        vecmath::store (toB.data() + 4 * v, vecmath::highHalf (both));
    }
    static VECMATH_INLINE void store (const f64x4& one, std::array<double, numLanes>& toA, std::array<double, numLanes>& toB, int v, int channel)
    {
        vecmath::store ((channel == 0 ? toA : toB).data() + 4 * v, one);
    }

    /** All of v (W = V), or channel `channel`'s half of it. */
    template <typename W>
    static VECMATH_INLINE W part (const V& v, int channel)
    {
        if constexpr (sizeof (W) == sizeof (V))
            return v;
        else
            return channel == 0 ? vecmath::lowHalf (v) : vecmath::highHalf (v);
    }

    static VECMATH_INLINE void setPart (V& to, const V& all, int) { to = all; }
    static VECMATH_INLINE void setPart (V& to, const f64x4& half, int channel)
    {
        std::memcpy (reinterpret_cast<double*> (&to) + 4 * channel, &half, sizeof half);
    }

    template <typename W>
    static VECMATH_INLINE auto partMask (const i64x8& mask, int channel)
    {
        if constexpr (sizeof (W) == sizeof (V))
            return mask;
        else
            return channel == 0 ? __builtin_shufflevector (mask, mask, 0, 1, 2, 3) : __builtin_shufflevector (mask, mask, 4, 5, 6, 7);
    }

    TapeToneChannel& a;
    TapeToneChannel& b;
    V bellG[3], bellOnePlusG2[3], bellGK[3], bellK[3], logGainPerLevel[2];
    V shelfG, sectionK, lastVectorDamping;
    i64x8 inChain[2];
};

// Compiled three times and picked at load time by the processor's features: the vector
// kernels gain from AVX2 and FMA, and AVX-512's 32 registers hold both channels' filter state.
// ThreadSanitizer builds take the single plain version: GCC runs the clones' load-time
// resolver before the sanitizer's runtime is up, which crashes the program before main.
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && ! defined(__SANITIZE_THREAD__)
__attribute__ ((target_clones ("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#endif
void TapeToneChannel::processPair (TapeToneChannel& a, TapeToneChannel& b, const double* inA, const double* inB, double* outA, double* outB,
                                   int count)
{
    PairFrontEnd frontEnd (a, b);
    PairPipeline pipeline (a, b);
    static const bool bothInOneVector = detectVectorLevel() == VectorLevel::avx512;

    // The filters of each chunk run interleaved with the front end of the next: both carry
    // state from sample to sample, so each waits on its own chains, and together they fill
    // the processor. The front end writes only what the designs have already read, and
    // sample i of the next chunk's input comes after sample i of this chunk's output, so
    // the buffers may be the same.
    auto run = [&] (auto vectorCount, auto lanes) __attribute__ ((always_inline))
    {
        constexpr int vectors = decltype (vectorCount)::value;
        using W = typename decltype (lanes)::type;
        constexpr int passes = sizeof (W) == sizeof (f64x8) ? 1 : 2;
        PairPipeline::FilterState<vectors, W> state[passes];
        for (int p = 0; p < passes; ++p)
            state[p] = pipeline.loadState<vectors, W> (p);
        PairFrontEnd::State frontState = frontEnd.load();
        PairChunk chunk;
        const int first = std::min (PairChunk::size, count);
        for (int i = 0; i < first; ++i)
            frontEnd.step (frontState, inA[i], inB[i], chunk, i);
        for (int start = 0; start < count; start += PairChunk::size)
        {
            const int n = std::min (PairChunk::size, count - start);
            // The vectors of the last stretch reach past n: fill them with harmless values.
            for (int i = n; i < (n + 7) / 8 * 8; ++i)
            {
                chunk.angles[i] = chunk.angles[0];
                for (int c = 0; c < 2; ++c)
                {
                    chunk.compressorEnvelope[c][i] = 1.0;
                    chunk.compressing[c][i] = 0;
                }
            }
            pipeline.transcendentals<W> (chunk, n);
            pipeline.designs<vectors, W> (chunk, n);

            const int next = start + PairChunk::size;
            const int nextCount = std::max (0, std::min (PairChunk::size, count - next));
            if (n == PairChunk::size && nextCount == PairChunk::size)
            {
                for (int i = 0; i < PairChunk::size; ++i)
                {
                    pipeline.filter<vectors, W> (chunk, i, state[0], 0, outA + start, outB + start);
                    frontEnd.step (frontState, inA[next + i], inB[next + i], chunk, i);
                }
            }
            else
            {
                for (int i = 0; i < n; ++i)
                    pipeline.filter<vectors, W> (chunk, i, state[0], 0, outA + start, outB + start);
                for (int i = 0; i < nextCount; ++i)
                    frontEnd.step (frontState, inA[next + i], inB[next + i], chunk, i);
            }
            for (int p = 1; p < passes; ++p)
                for (int i = 0; i < n; ++i)
                    pipeline.filter<vectors, W> (chunk, i, state[p], p, outA + start, outB + start);
        }
        frontEnd.store (frontState);
        for (int p = 0; p < passes; ++p)
            pipeline.storeState<vectors, W> (state[p], p);
    };
    struct Wide { using type = f64x8; };
    struct Narrow { using type = f64x4; };
    const bool four = a.lastVectorInUse || b.lastVectorInUse;
    if (bothInOneVector)
    {
        if (four)
            run (std::integral_constant<int, 4> {}, Wide {});
        else
            run (std::integral_constant<int, 3> {}, Wide {});
    }
    else
    {
        if (four)
            run (std::integral_constant<int, 4> {}, Narrow {});
        else
            run (std::integral_constant<int, 3> {}, Narrow {});
    }
}
