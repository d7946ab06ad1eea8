#pragma once

#include "TapeCharacterPreset.h"
#include "TapeToneCompressor.h"
#include "VectorMath.h"

#include <array>
#include <cstdint>

/** The signal engine of one tape-tone channel: calibration gain, a level detector, an
    asymmetric saturator, a DC blocker, a soft-knee compressor and a chain of filters
    (nine bells, a high shelf, a high-pass and a low-pass) whose gains and cutoffs
    follow the detector level sample by sample.

    The inverse calibration gain applies right after the saturator: the stages after it
    are linear in the signal, so in steady state this equals applying it at the end, but
    their state then lives at the output's scale and a calibration glide cannot amplify
    what they still hold from before it. The compressor measures its input at the
    calibrated scale (times the input gain), as if the gain came last. */
class TapeToneChannel
{
public:
    TapeToneChannel();

    /** Sets every rate and clears the signal state; selects "Half Inch". */
    void prepare (double sampleRate);

    /** Clears the signal state; settings, coefficients, gains and level stay. */
    void reset();

    /** Selects a format (clamped to 0..3) and derives detector, saturator and compressor settings. */
    void setCharacter (int32_t formatIndex);

    void setSensitivity (double detectorGain) { sensitivity = detectorGain; }
    /** 0..1: depth of the level-dependent frequency response. */
    void setIntensity (double newIntensity);
    /** 0..1; rederives the saturator. */
    void setSaturation (double newSaturation) { saturation = newSaturation; updateSaturation(); }
    /** 0..1; rederives the compressor. */
    void setCompression (double newCompression) { compression = newCompression; updateCompressor(); }
    /** dB; the input gain becomes 10^(-c/20) and the output gain its reciprocal. The
        calibration itself glides (in dB, time constant 5 ms) and both gains follow from the
        glided value, so they cancel at every sample and a jump cannot overshoot. */
    void setCalibration (double calibrationDb);

    void updateSaturation();
    void updateCompressor();

    double processSample (double x);

    /** processSample of a and b over a block, sample by sample; both inputs of a sample
        are read before either output is written, so any of the buffers may be the same. */
    static void processPair (TapeToneChannel& a, TapeToneChannel& b, const double* inA, const double* inB, double* outA, double* outB,
                             int count);

    const TapeToneCompressor& getCompressor() const { return compressor; }
    int32_t getSelectedFormat() const { return selectedFormat; }
    double getLevel() const { return level; }
    double getEnvelope() const { return envelope; }
    double getSaturationAmount() const { return saturationAmount; }
    double getDrive() const { return drive; }
    double getOutputCompensation() const { return outputCompensation; }
    double getDetectorReleaseCoefficient() const { return detectorReleaseCoef; }
    double getInputGain() const { return inputGain; }
    double getOutputGain() const { return outputGain; }
    double getGlidedCalibration() const { return glidedCalibration; }

    static constexpr int numBells = 9;
    static constexpr int maxLowPassSections = 4;

private:
    static double smoothingCoefficient (double ms, double rate);

    void updateDetectorCoefficients();
    void updateDesignConstants();
    /** One step of the calibration glide and the gains derived from it. */
    void glideCalibration();

    /** One sample up to the filter designs: gains, detector, saturator, DC blocker, the
        compressor's envelope and the cutoffs. */
    struct Stage
    {
        double signal = 0.0;
        double compressorEnvelope = 1.0; // 1.0 (log 0, gain 1) unless the compressor is on its curve
        bool compressing = false;
        double highPassAngle = 0.0, lowPassAngle = 0.0; // prewarped: pi x cutoff / rate
        double onePoleExponent = 0.0;                    // -2 pi x cutoff / rate, or 0
    };
    Stage beginSample (double x);
    /** The gain of the compressor's curve in nepers, from the log of the stage's envelope. */
    double compressorLogGain (const Stage& stage, double logEnvelope) const
    {
        return stage.compressing ? compressor.logGainFromLog (logEnvelope) : 0.0;
    }
    double detect (double u);
    double saturate (double u) const;
    double blockDc (double y);
    /** Four lanes each: A of bells 1-4, of bells 5-8, then (A of bell 9, the square root of
        the shelf's A, the one-pole's decay, the compressor's curve gain); or the natural
        logarithms of those. */
    struct LevelGains
    {
        vecmath::f64x4 bells1to4, bells5to8, others;
    };
    /** The logarithms of this sample's level-dependent gains. */
    LevelGains logGains (const Stage& stage, double compressorLogGain) const;
    /** Every section's design for one sample: its integrator coefficients are P / Q, R / Q
        and S / Q, its output mixes the input (m0), band (m1) and low-pass (m2) signals. */
    struct SectionDesign
    {
        vecmath::f64x4 p, r, s, q, m0, m1, m2;
    };
    struct SampleDesign
    {
        SectionDesign vectors[4];
        int count = 3; // vectors in use
    };
    /** Designs every section from the gains. */
    void design (double highPassSin, double highPassCos, double lowPassSin, double lowPassCos, const LevelGains& gains,
                 SampleDesign& out) const;
    /** Applies the compressor's gain and runs the sections (and the one-pole) with the design
        and the reciprocals of its Q vectors; returns the channel's output. */
    double filter (const Stage& stage, const SampleDesign& design, const vecmath::f64x4 (&inverseQ)[4], const LevelGains& gains);

    /** processPair's stages and the constants they gather from both channels. */
    class PairFrontEnd;
    class PairPipeline;

    const TapeCharacterPreset& format() const { return tapeCharacterPresets()[(size_t) selectedFormat]; }

    double rate = 48000.0;
    double detectorRate = 48000.0;
    double detectorReleaseTime = 100.0;
    double sensitivity = 1.0;
    double detectorAveragingTime = 10.0;
    double detectorReleaseCoef = 0.0;
    double detectorAveragingCoef = 0.0;
    double envelope = 0.0;
    double meanSquare = 0.0;

    double saturationAmount = 0.0;
    double drive = 1.0;
    double outputCompensation = 1.0;

    double dcState = 0.0;
    double dcCoef = 0.0;

    TapeToneCompressor compressor;

    // The fifteen state-variable sections (nine bells, the high shelf, the high-pass and
    // up to four low-pass sections), stored lane by lane so that their per-sample designs
    // run four sections at a time; each lane follows StateVariableFilter's equations.
    enum Lane { firstBellLane = 0, shelfLane = 9, highPassLane = 10, firstLowPassLane = 11, numLanes = 16 };
    alignas (32) std::array<int64_t, numLanes> laneInChain {}; // all bits set for a section in use
    alignas (32) std::array<double, 4> lastVectorDamping {};    // low-pass sections 2..4
    bool lastVectorInUse = false;
    alignas (32) std::array<double, numLanes> integrator1 {}, integrator2 {};
    double sectionRate = 48000.0;
    double onePoleRate = 48000.0;
    double onePoleCoef = 0.0;
    double onePoleState = 0.0;
    int32_t activeLowPassSections = 0;
    bool onePole = false;

    double intensity = 0.5;
    double saturation = 0.3;
    double compression = 0.3;
    double calibration = 0.0;
    double glidedCalibration = 0.0; // dB, gliding toward calibration
    double inputGainTarget = 1.0;
    double outputGainTarget = 1.0;
    double inputGain = 1.0;
    double outputGain = 1.0;
    double glideCoef = 0.005;

    int32_t selectedFormat = halfInch;
    int32_t lowPassOrder = 1;
    double level = 0.0;

    // Everything in the per-sample designs that does not depend on the level, refreshed
    // whenever the format, the intensity or the rate changes. The bells' gains are
    // exponentials of the level: A = exp(bellLogGainPerLevel x level).
    static constexpr int numBellLanes = 12; // three vectors; lanes 9..11 are overwritten
    alignas (32) std::array<double, numBellLanes> bellLogGainPerLevel {};
    alignas (32) std::array<double, numBellLanes> bellG {}, bellOnePlusG2 {}, bellGK {}, bellK {};
    double shelfG = 0.0, shelfLogRootGainScale = 0.0, shelfLevelScale = 0.0;
    double angleScale = 0.0; // pi / rate
    double highPassTravel = 0.0;       // Hz from silence to full level
    double lowPassTravel = 0.0;
    double onePoleExponentPerHz = 0.0; // -2 pi / rate
    static constexpr double highPassK = 1.0 / 0.7071;
    static constexpr double shelfQ = 0.4;
    std::array<double, maxLowPassSections> lowPassK {};
};
