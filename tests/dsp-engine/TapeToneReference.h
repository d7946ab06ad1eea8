/*
 * Models one channel of a tape-colouring processor as a fixed chain. The chain runs calibration
 * gain, a peak/RMS level detector, a waveshaping saturator, a DC blocker and an optional soft-knee
 * compressor. Nine bells, a high shelf, a high-pass and a low-pass follow, and their settings move
 * with the detected level. Section is a trapezoidal state-variable filter whose design picks how
 * input, band output and low output are mixed for each kind. Channel owns fifteen sections and
 * rebuilds their coefficients inside process; prepare must run first to set the rate and clear the
 * state.
 */
#pragma once

// A plain transcription of the tape-tone channel: every section is designed from
// scratch with std::tan and std::pow for every sample, nothing is cached or
// vectorised. The optimised engine must match it; it shares only the format table.

#include "dsp-engine/TapeCharacterPreset.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace reference
{
    // Trapezoidal state-variable filter: ic1 and ic2 are the two integrator states, a1 to a3 the
    // coefficients derived from g and the damping, and m0 to m2 the weights of input, band output
    // v1 and low output v2 that make up each kind.
    struct Section
    {
        // With these defaults a1 to a3 are zero, so a section that was never designed outputs 0
        // whatever the input.
        double rate = 48000, a1 = 0, a2 = 0, a3 = 0, m0 = 0, m1 = 0, m2 = 1, ic1 = 0, ic2 = 0;

        enum Kind { lowPass, highPass, bell, highShelf };

        void design (double freq, double q, Kind kind, double gainDb)
        {
            // Keeping the frequency below 0.495 of the rate keeps the tan argument under π/2,
            // where it would blow up; q is held to 0.1..40, so k lies in 0.025..10.
            const double f = std::clamp (freq, 1.0, 0.495 * rate);
            const double k = 1.0 / std::clamp (q, 0.1, 40.0);
            double g = std::tan (M_PI * f / rate), damping = k;
            // a is the square root of the linear gain: 6 dB gives a ≈ 1.413 and a² ≈ 1.995, the
            // factor the bell and shelf weights use.
            const double a = std::pow (10.0, gainDb / 40.0);
            if (kind == lowPass) { m0 = 0; m1 = 0; m2 = 1; }
            if (kind == highPass) { m0 = 1; m1 = -k; m2 = -1; }
            // A boost divides the damping by a and a cut multiplies it by a, so the width changes
            // with the sign of the gain.
            if (kind == bell) { damping = gainDb >= 0 ? k / a : k * a; m0 = 1; m1 = k * (a * a - 1); m2 = 0; }
            // The shelf moves its corner by √a. High frequencies reach m0 = a², while at DC v2
            // equals x, so a²x + (1 - a²)x brings the gain back to unity.
            if (kind == highShelf) { g *= std::sqrt (a); m0 = a * a; m1 = k * (1 - a) * a; m2 = 1 - a * a; }
            a1 = 1 / (1 + g * (g + damping));
            a2 = g * a1;
            a3 = g * a2;
        }

        double process (double x)
        {
            // Solves both integrators in one step from the stored states, leaving no delay-free
            // loop to iterate; the two lines after advance the states by the trapezoidal rule.
            const double v3 = x - ic2, v1 = a1 * ic1 + a2 * v3, v2 = ic2 + a2 * ic1 + a3 * v3;
            ic1 = 2 * v1 - ic1;
            ic2 = 2 * v2 - ic2;
            return m0 * x + m1 * v1 + m2 * v2;
        }
    };

    /** One channel with the unit's parameter update folded in; the controls are the
        unit's raw control values. */
    struct Channel
    {
        // Raw controls: saturation and compression in percent, calibration in dB, sensitivity up
        // to 4, character rounded to a preset index.
        double sensitivity = 1, saturation = 30, compression = 30, intensity = 0.5, calibration = 0, character = 0;

        double rate = 48000, envelope = 0, meanSquare = 0, dcState = 0, compEnvelope = 0, onePoleState = 0;
        double glidedCalibration = 0; // dB
        Section bells[9], highPass, shelf, lowPass[4];

        void prepare (double r)
        {
            rate = r;
            envelope = meanSquare = dcState = compEnvelope = onePoleState = 0;
            // Section { r } value-initialises every other member, clearing coefficients and both
            // integrator states.
            for (auto* s : sections())
                *s = Section { r };
        }

        std::array<Section*, 15> sections()
        {
            return { &bells[0], &bells[1], &bells[2], &bells[3], &bells[4], &bells[5], &bells[6], &bells[7], &bells[8],
                     &highPass, &shelf, &lowPass[0], &lowPass[1], &lowPass[2], &lowPass[3] };
        }

        // One-pole coefficient for a time constant in ms: 10 ms at 48 kHz gives exp(-1/480) ≈
        // 0.99792.
        static double coef (double ms, double r) { return std::exp (-1 / (ms * 0.001 * r)); }

        double process (double x)
        {
            // Rounds to the nearest preset: 1.4 gives 1, 2.6 gives 3, and values past the ends
            // clamp to 0 or 3.
            const int index = std::clamp ((int) std::trunc (character + 0.5), 0, 3);
            const auto& fmt = tapeCharacterPresets()[(size_t) index];
            const double sens = std::clamp (sensitivity, 0.0, 4.0);
            const double sat = std::clamp (saturation * 0.01, 0.0, 1.0);
            const double comp = std::clamp (compression * 0.01, 0.0, 1.0);
            const double inten = std::clamp (intensity, 0.0, 1.0);
            const double cal = std::clamp (calibration, -24.0, 24.0);

            // The calibration glides in dB (time constant 5 ms); both gains follow from it.
            glidedCalibration += (cal - glidedCalibration) * (1 - std::exp (-200 / rate));
            // A +6 dB calibration gives inputGain ≈ 0.501 and outputGain ≈ 1.995: the saturator
            // sees less level while the output keeps its scale.
            const double inputGain = std::pow (10.0, -glidedCalibration / 20), outputGain = 1 / inputGain;
            const double u = x * inputGain;

            const double releaseCoef = coef (std::clamp (fmt.detectorRelease, 10.0, 1000.0), rate), avgCoef = coef (10, rate);
            const double g = std::abs (u) * sens;
            // The mean square of the scaled input is averaged over 10 ms; the envelope jumps to
            // any higher instantaneous value and otherwise decays toward that RMS with the
            // preset's release.
            meanSquare = g * g * (1 - avgCoef) + avgCoef * meanSquare;
            envelope = g > envelope ? g : std::sqrt (meanSquare) * (1 - releaseCoef) + releaseCoef * envelope;
            // env/(env+1) maps the envelope into 0..1: an envelope of 1 gives level 0.5, an
            // envelope of 3 gives 0.75.
            const double level = std::clamp (envelope / (envelope + 1), 0.0, 1.0);

            // The default saturation of 30 gives 1.8·0.3 + 0.2 = 0.74 before the preset's scale;
            // the drive d is then up to six times the input.
            const double s = std::clamp ((1.8 * sat + 0.2) * fmt.saturationScale, 0.0, 1.0);
            const double d = u * (1 + 5 * s);
            // h reaches exactly ±1 at d = ±3 (3·36/108) and is held there, so the clip is
            // continuous. p is unclipped and uneven: at d = 3 it gives about 0.95, at d = -3 about
            // -1.05.
            const double h = d > 3 ? 1 : d < -3 ? -1 : d * (27 + d * d) / (27 + 9 * d * d);
            const double p = d * (27 + (d >= 0 ? 0.8 : 1.2) * d * d) / (27 + 9 * d * d);
            // The uneven share a grows from 0.1 to 0.5 with level. m blends shaped and clean
            // signal, from 5% shaped at s = 0 to all shaped at s = 1. The divisor 0.7 + 0.3s lifts
            // low settings by up to 1/0.7.
            const double a = 0.1 + 0.4 * level, m = 0.05 + 0.95 * s;
            // The output gain applies here: the linear stages after the saturator then hold
            // their state at the output's scale, and a calibration glide cannot amplify it.
            const double y = (m * ((1 - a) * h + a * p) + (1 - m) * u) / (0.7 + 0.3 * s) * outputGain;

            double o = y - dcState;
            // DC blocker: together the two lines give o[n] = y[n] - y[n-1] + R·o[n-1], with R = 1
            // - 62.83…/rate, about 0.99869 at 48 kHz.
            dcState = y - o * (1 - 62.83185307179586 / rate);

            // Below 0.1% the compressor is skipped entirely and its envelope holds still.
            if (comp >= 0.001)
            {
                const double threshold = std::clamp (fmt.threshold * 1.5 * comp, -24.0, 0.0);
                const double measured = std::abs (o) * inputGain; // the level inside the calibration
                const double c = measured > compEnvelope ? coef (fmt.attack, rate) : coef (fmt.release, rate);
                compEnvelope = (1 - c) * measured + c * compEnvelope;
                double gain = 1;
                // Below 0.0001 (-80 dB) the gain stays 1, which also keeps log10 away from zero.
                if (compEnvelope >= 0.0001)
                {
                    const double X = 20 * std::log10 (compEnvelope), W = fmt.kneeWidth, R = fmt.ratio;
                    double Y = X;
                    // Soft knee: with threshold -10, W 4, R 4 and X -6, Y is -9 and the gain about
                    // 0.708. The quadratic meets Y = X at the bottom and threshold + W/(2R) at the
                    // top. With W = 0 neither knee branch can hold, so nothing divides by zero.
                    if (X >= threshold + W / 2)
                        Y = threshold + (X - threshold) / R;
                    else if (X > threshold - W / 2)
                        Y = X + (1 / R - 1) * (X - threshold + W / 2) * (X - threshold + W / 2) / (2 * W);
                    gain = std::pow (10.0, (Y - X) / 20);
                }
                // comp scales the reduction depth and adds make-up of up to 1.5×: a gain of 0.708
                // at comp 0.5 gives (1 - 0.146)·1.25 ≈ 1.067.
                o *= (1 - (1 - gain) * comp) * (1 + 0.5 * comp);
            }

            // Every filter is redesigned each sample from the current level, so the tone follows
            // the detector; at intensity 0.5 the bell gains are the preset gains times level.
            for (int i = 0; i < 9; ++i)
                bells[i].design (fmt.bands[(size_t) i].frequency, fmt.bands[(size_t) i].q, Section::bell,
                                 2 * inten * fmt.bands[(size_t) i].gain * level);
            // The high-pass corner moves from its base toward 2·intensity·target as level rises,
            // but only upward. The low-pass moves only downward, and the guard keeps intensities
            // near 0 from dividing by zero.
            const double hpTarget = fmt.highPassBase + (std::max (fmt.highPassBase, 2 * inten * fmt.highPassIntensityTarget) - fmt.highPassBase) * level;
            const double lpTarget = 2 * inten >= 0.01
                                        ? fmt.lowPassBase + (std::min (fmt.lowPassBase, fmt.lowPassIntensityTarget / (2 * inten)) - fmt.lowPassBase) * level
                                        : fmt.lowPassBase;
            const double hp = std::clamp (hpTarget, 10.0, 0.4 * rate);
            // The low-pass stays at least 100 Hz above the high-pass and below 0.49 of the rate:
            // at 48 kHz hp ≤ 19200 and lp ≤ 23520.
            const double lp = std::min (std::max (lpTarget, hp + 100), 0.49 * rate);
            highPass.design (hp, 0.7071, Section::highPass, 0);
            // The shelf gain is -highShelfGain at level 0 and crosses 0 dB where (1 +
            // 2·intensity)·level = 1, e.g. level 0.5 at intensity 0.5.
            shelf.design (std::min (2000.0, 0.495 * rate), 0.4, Section::highShelf, fmt.highShelfGain * ((1 + 2 * inten) * level - 1));

            for (auto& b : bells)
                o = b.process (o);
            o = shelf.process (o);
            o = highPass.process (o);
            if (fmt.lowPassOrder == 1)
            {
                onePoleState += (o - onePoleState) * std::clamp (1 - std::exp (-2 * M_PI * lp / rate), 0.0, 1.0);
                o = onePoleState;
            }
            else
            {
                // Row n - 1 holds the Q of each section in a cascade of n sections.
                static constexpr double qs[4][4] = { { 0.7071 }, { 0.5412, 1.3065 }, { 0.5176, 0.7071, 1.9319 }, { 0.5098, 0.6013, 0.9, 2.5628 } };
                // Odd orders round down and others clamp: order 3 runs one section, order 0 one,
                // order 10 four.
                const int n = std::clamp (fmt.lowPassOrder / 2, 1, 4);
                for (int j = 0; j < n; ++j)
                {
                    lowPass[j].design (lp, qs[n - 1][j], Section::lowPass, 0);
                    o = lowPass[j].process (o);
                }
            }
            return o;
        }
    };
}
