#pragma once

#include "VectorMath.h"

#include <cmath>

/** Soft-knee feed-forward compressor of one tape-tone channel. Levels in dB refer
    to a full scale of 1.0. */
class TapeToneCompressor
{
public:
    struct Settings
    {
        double threshold = 0.0;  // dB
        double kneeWidth = 36.0; // dB
        double ratio = 2.0;
        double attack = 1.0;     // ms
        double release = 60.0;   // ms
        double amount = 0.0;     // share of the curve's gain reduction that is applied
    };

    static constexpr double bypassBelowAmount = 0.001;
    static constexpr double silenceEnvelope = 0.0001;

    void setSampleRate (double newRate)
    {
        rate = newRate;
        updateCoefficients();
    }

    void configure (const Settings& s)
    {
        threshold = s.threshold;
        kneeWidth = s.kneeWidth;
        ratio = s.ratio;
        attack = s.attack;
        release = s.release;
        amount = s.amount;
        makeupGain = 1.0 + 0.5 * amount;
        // Envelopes at or below the knee's lower edge leave the gain at exactly 1.
        kneeStart = std::pow (10.0, (threshold - kneeWidth / 2.0) / 20.0);
        // The curve's output minus its input, in nepers: (T - x)(1 - 1/R) above the knee and
        // (1/R - 1) over^2 / 2W inside it, with over = x - T + W/2.
        aboveKneeFactor = (1.0 - 1.0 / ratio) / dbPerNeper;
        kneeFactor = kneeWidth > 0.0 ? (1.0 / ratio - 1.0) / (2.0 * kneeWidth) / dbPerNeper : 0.0;
        updateCoefficients();
    }

    /** The static curve's linear gain (at most 1) for an envelope. */
    double computeGain (double envelope) const { return std::exp (logGain (envelope)); }

    /** Natural logarithm of computeGain: exactly 0 below the knee and in silence, so the
        caller can take the exponential wherever it is cheapest. */
    double logGain (double envelope) const
    {
        return onCurve (envelope) ? logGainFromLog (std::log (envelope)) : 0.0;
    }

    /** False where the gain is exactly 1: silence and envelopes at or below the knee. */
    bool onCurve (double envelope) const { return envelope >= silenceEnvelope && envelope > kneeStart; }

    /** logGain for an envelope given as its natural logarithm, for an envelope onCurve. */
    double logGainFromLog (double logEnvelope) const
    {
        const double x = dbPerNeper * logEnvelope;
        const double over = x - threshold + kneeWidth / 2.0;
        if (over <= 0.0)
            return 0.0;
        if (over >= kneeWidth)
            return (threshold - x) * aboveKneeFactor;
        return over * over * kneeFactor;
    }

    /** logGainFromLog lane by lane, for a vector (GCC vector extension) of logarithms. */
    template <typename V>
    VECMATH_INLINE V logGainFromLogLanes (const V& logEnvelope) const
    {
        const V none {};
        const V x = dbPerNeper * logEnvelope;
        const V over = x - threshold + kneeWidth / 2.0;
        const V inKnee = over * over * kneeFactor;
        const V gain = over >= none + kneeWidth ? (threshold - x) * aboveKneeFactor : inKnee;
        return over <= none ? none : gain;
    }

    bool isActive() const { return amount >= bypassBelowAmount; }

    /** Follows |o| with the attack or release coefficient; returns the new envelope. */
    double followEnvelope (double o)
    {
        const double magnitude = std::abs (o);
        const double coef = magnitude > envelope ? attackCoef : releaseCoef;
        envelope = (1.0 - coef) * magnitude + coef * envelope;
        return envelope;
    }

    /** Applies the share `amount` of the curve's gain change, then the make-up gain. */
    double applyGain (double o, double curveGain) const { return o * (1.0 - (1.0 - curveGain) * amount) * makeupGain; }

    void reset() { envelope = 0.0; }
    /** For code that follows the envelope itself, lane by lane, with these coefficients. */
    void setEnvelope (double newEnvelope) { envelope = newEnvelope; }
    double getAttackCoefficient() const { return attackCoef; }
    double getReleaseCoefficient() const { return releaseCoef; }
    /** Envelopes at or below this leave the gain at exactly 1 (see onCurve). */
    double getKneeStart() const { return kneeStart; }

    double getEnvelope() const { return envelope; }
    double getThreshold() const { return threshold; }
    double getKneeWidth() const { return kneeWidth; }
    double getRatio() const { return ratio; }
    double getMakeupGain() const { return makeupGain; }

private:
    static double smoothingCoefficient (double ms, double sampleRate) { return std::exp (-1.0 / (ms * 0.001 * sampleRate)); }

    void updateCoefficients()
    {
        attackCoef = smoothingCoefficient (attack, rate);
        releaseCoef = smoothingCoefficient (release, rate);
    }

    double rate = 48000.0;
    double amount = 0.0;
    double attack = 1.0, release = 60.0;
    static constexpr double dbPerNeper = 8.685889638065037; // 20 / ln 10

    double threshold = 0.0, kneeWidth = 36.0, ratio = 2.0;
    double kneeStart = 0.0;
    double aboveKneeFactor = 0.5 / dbPerNeper, kneeFactor = -0.5 / 72.0 / dbPerNeper;
    double makeupGain = 1.0;
    double attackCoef = smoothingCoefficient (1.0, 48000.0), releaseCoef = smoothingCoefficient (60.0, 48000.0);
    double envelope = 0.0;
};
