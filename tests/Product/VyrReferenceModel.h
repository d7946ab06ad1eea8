/*
 * A per-sample reference model of the tape degradation unit, with every stage written out
 * separately. Each call to process turns the controls into targets and eases smoothers toward
 * them. Each sample then sums sine oscillators for wow and flutter, and latches random speed drift
 * on each wrap of a slow ramp. It adds band-limited noise and a band-limited chew signal to the
 * input, then reads a modulated delay line per channel. Width W sets how independent the right
 * channel is: at 0 it copies the left channel's modulation.
 */
#pragma once

// A plain per-sample model of the tape degradation unit, written straight from its
// formulas, to check the Faust-generated class against. Clarity over speed: one sample
// at a time, every smoother, oscillator, generator and filter as its own small object.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

class VyrReferenceModel
{
public:
    // Controls, in their declared units; read once per block like the unit does.
    double makeup = 0, age = 0, wow = 0, flutter = 0, width = 100, chew = 0, low = 20, high = 22000, noise = 0;
    double modL = 0, modR = 0;

    // fs is clamped to at least 1 before it divides anything. With 44100, k is 0.001, so each
    // smoother covers about 1/k = 1000 samples per time constant.
    explicit VyrReferenceModel (int rate)
        : fs (std::max (1.0, double (rate))),
          k (44.1 / fs),
          slowPole (std::exp (-1.0 / (0.289 * fs))),
          line { std::vector<double> (lineSizeFor (fs)), std::vector<double> (lineSizeFor (fs)) }
    {
        // The drift low-pass is fixed by fs alone, so its coefficients are made once here, while
        // the band filters are rebuilt every sample.
        driftCoefficients = DriftLowpass::make (fs);
        for (int i = 0; i < sineTableSize; ++i)
            sineTable[size_t (i)] = std::sin (double (i) * (2.0 * M_PI / sineTableSize));
    }

    void process (int count, const double* inL, const double* inR, double* outL, double* outR)
    {
        // Targets are taken once per call, so control changes made between calls take effect
        // gradually through the smoothers within the next call.
        const double targetG = std::pow (10.0, makeup / 20.0), targetA = age, targetW = 0.01 * width,
                     targetVw = 0.5 * wow, targetFl = 0.02 * flutter, targetCh = 0.02 * chew,
                     targetNz = 0.002 * noise, targetLo = low, targetHi = high;

        for (int i = 0; i < count; ++i)
        {
            const double G = sG.step (targetG, k), A = sA.step (targetA, k), W = sW.step (targetW, k);
            const double Vw = sVw.step (targetVw, k), Fl = sFl.step (targetFl, k), Ch = sCh.step (targetCh, k);
            const double Nz = sNz.step (targetNz, k);
            // Cutoffs stay below 0.499 fs, which keeps tan(pi fc / fs) in Biquad::make finite and
            // positive.
            const double Lo = std::min (sLo.step (targetLo, k), 0.499 * fs);
            const double Hi = std::min (sHi.step (targetHi, k), 0.499 * fs);

            // Wow and flutter.
            const double wowL = Vw * (0.4 * osc (0) + 0.3 * osc (1) + 0.3 * osc (2));
            const double wowR = Vw * (0.4 * osc (3) + 0.3 * osc (4) + 0.3 * osc (5));
            const double flutL = Fl * (0.4 * osc (6) + 0.35 * osc (7) + 0.25 * osc (8));
            const double flutR = Fl * (0.4 * osc (9) + 0.35 * osc (10) + 0.25 * osc (11));

            // Speed drift: sample-and-holds clocked by the wrap of a 0.8 Hz ramp.
            const double ramp = 2.0 * rampPhasor.next (0.8 / fs) - 1.0;
            // The ramp drops only when its phasor wraps. On the very first sample previousRamp is
            // 0 and ramp is -1, so the holds latch at once instead of starting at zero.
            const bool trigger = previousRamp > ramp;
            previousRamp = ramp;
            // Four generator steps per sample. Only the newest is kept as state, and the three
            // newest fill the holds, with r0 the latest.
            const uint32_t r2 = R (R (driftState)), r1 = R (r2), r0 = R (r1);
            driftState = r0;
            if (trigger)
            {
                held[0] = unit (r0);
                held[1] = unit (r1);
                held[2] = unit (r2);
            }
            double d[3];
            for (int j = 0; j < 3; ++j)
                d[j] = drift[j].step (held[j], driftCoefficients);
            // At W = 0 both channels drift by A * 0.01 * d[0] and move together. At W = 1 each has
            // an equal share of common and own drift.
            const double EL = A * ((0.01 - 0.005 * W) * d[0] + 0.005 * W * d[1]);
            const double ER = A * ((0.01 - 0.005 * W) * d[0] + 0.005 * W * d[2]);

            // Modulation noise.
            const Biquad::Coefficients hp = Biquad::highpass (Lo, fs), lp = Biquad::lowpass (Hi, fs);
            // Three generator steps per sample: the newest feeds the common noise and the two
            // older ones feed the per-channel noise.
            const uint32_t q2 = R (noiseState), q1 = R (q2), q0 = R (q1);
            noiseState = q0;
            const double common = noiseCommon.step (Nz * unit (q0), hp, lp);
            const double nL = (1 - W) * common + W * noiseLeft.step (Nz * unit (q1), hp, lp);
            const double nR = (1 - W) * common + W * noiseRight.step (Nz * unit (q2), hp, lp);

            // Chew: slow noise H, +45 dB into the band limit, mixed in at 0.4 Ch.
            slowState = 1103515245u * slowState + 12345u;
            // slowState advances by a different recurrence than R. H is a one-pole low-pass of it
            // with pole slowPole.
            H = (1 - slowPole) * unit (slowState) + slowPole * H;
            // polarityR runs from 1 at W = 0 through 0 at W = 0.5 to -1 at W = 1, inverting the
            // right chew at full width.
            const double polarityR = 1 - 2 * W;
            const double sL = inL[i] * (1 + nL);
            const double sR = inR[i] * (1 + nR);
            const double wetL = wetPairL.step (177.82794100389228 * H * sL, hp, lp);
            const double wetR = wetPairR.step (177.82794100389228 * polarityR * H * sR, hp, lp);
            const double xL = (1 - 0.4 * Ch) * sL + 0.4 * Ch * wetL;
            const double xR = (1 - 0.4 * Ch) * sR + 0.4 * Ch * wetR;

            // Modulated delay with fifth-order Lagrange interpolation.
            const double PL = 0.025 * fs * (0.8 + 0.5 * EL + 0.005 * (flutL + wowL));
            // With no modulation the delay is 0.025 * fs * 0.8 = 0.02 fs samples, for example 882
            // at 44100.
            const double PR = 0.025 * fs * (0.8 + 0.5 * ER + 0.005 * ((1 - W) * (flutL + wowL) + W * (flutR + wowR)));
            outL[i] = G * delayRead (0, xL, PL);
            outR[i] = G * delayRead (1, xR, PR);
            // Both channels write and read at the same writeIndex, so it advances only after both
            // delayReads.
            ++writeIndex;

            // modL and modR are overwritten every sample, so after process they describe only its
            // last sample.
            modL = 0.75 * nL + meterChewL.step (100 * Ch * H, hp, lp) + 0.05 * flutL + 0.015 * wowL + EL;
            modR = 0.75 * nR + meterChewR.step (100 * Ch * H * polarityR, hp, lp)
                 + (1 - W) * (0.05 * flutL + 0.015 * wowL) + W * (0.05 * flutR + 0.015 * wowR) + ER;
        }
    }

private:
    static constexpr int sineTableSize = 65536;
    static constexpr double oscillatorHz[12] = { 0.7, 1.3, 0.4, 0.73, 1.27, 0.43, 12.3, 28.7, 41.2, 12.7, 29.1, 41.8 };

    struct Smoother
    {
        double y = 0;
        // A one-pole step: y moves the fraction k of the way to the target.
        double step (double target, double k) { return y = (1 - k) * y + k * target; }
    };

    // Outputs 0 first, then frac(previous + increment).
    struct Phasor
    {
        double ph = 0;
        double next (double increment)
        {
            const double out = ph;
            const double sum = ph + increment;
            // Subtracting floor keeps ph in [0, 1) for any increment, including negative ones.
            ph = sum - std::floor (sum);
            return out;
        }
    };

    // Second-order Butterworth section, bilinear transform prewarped at fc, direct form II.
    struct Biquad
    {
        struct Coefficients { double b0, b1, b2, a1, a2; };
        double w1 = 0, w2 = 0;

        static Coefficients make (bool highpass, double fc, double fs)
        {
            // ct is cot(pi fc / fs), the prewarped frequency used in the bilinear transform.
            const double ct = 1.0 / std::tan (M_PI * fc / fs);
            const double D = ct * ct + std::sqrt (2.0) * ct + 1.0;
            const double a1 = 2.0 * (1.0 - ct * ct) / D, a2 = (ct * ct - std::sqrt (2.0) * ct + 1.0) / D;
            if (highpass)
                return { ct * ct / D, -2.0 * ct * ct / D, ct * ct / D, a1, a2 };
            return { 1.0 / D, 2.0 / D, 1.0 / D, a1, a2 };
        }
        static Coefficients lowpass (double fc, double fs) { return make (false, fc, fs); }
        static Coefficients highpass (double fc, double fs) { return make (true, fc, fs); }

        double step (double x, const Coefficients& c)
        {
            // w is the feedback-only state of direct form II, shared by the numerator taps below.
            const double w = x - c.a1 * w1 - c.a2 * w2;
            const double y = c.b0 * w + c.b1 * w1 + c.b2 * w2;
            w2 = w1;
            w1 = w;
            return y;
        }
    };

    // The band limit: high-pass at Lo, then low-pass at Hi, each with its own memory.
    struct BandLimit
    {
        Biquad hpSection, lpSection;
        double step (double x, const Biquad::Coefficients& hp, const Biquad::Coefficients& lp)
        {
            // The order of the two sections matters only for rounding, since each keeps its own
            // state.
            return lpSection.step (hpSection.step (x, hp), lp);
        }
    };

    // The 2.4 Hz drift low-pass, in the factored form of its constants (one normalising
    // gain and the two feedback numerators). Its poles sit so close to 1 that the last
    // bits of its input scale the drift; this form keeps the model's rounding the unit's.
    struct DriftLowpass
    {
        struct Coefficients { double gain, a1n, a2n; };
        double w1 = 0, w2 = 0;

        static Coefficients make (double fs)
        {
            const double t = std::tan (M_PI * 2.4 / fs), ct = 1.0 / t;
            // Multiplied out, gain times a1n and a2n give the same feedback coefficients as
            // Biquad::lowpass at 2.4 Hz, and the output taps 1, 2, 1 scaled by gain give its
            // numerator.
            return { 1.0 / ((ct + std::sqrt (2.0)) * ct + 1.0), 2.0 * (1.0 - 1.0 / (t * t)), (ct - std::sqrt (2.0)) * ct + 1.0 };
        }
        double step (double x, const Coefficients& c)
        {
            const double w = x - c.gain * (c.a2n * w2 + c.a1n * w1);
            const double y = c.gain * (w2 + w + 2.0 * w1);
            w2 = w1;
            w1 = w;
            return y;
        }
    };

    // Unsigned multiplication wraps modulo 2^32, giving the next generator value.
    static uint32_t R (uint32_t x) { return 1103515245u * (x + 12345u); }
    // Reinterpreting as signed gives values from about -1 to 1.
    static double unit (uint32_t v) { return double (int32_t (v)) / 2147483647.0; }

    static size_t lineSizeFor (double fs)
    {
        size_t size = 1;
        // The buffer is the smallest power of two above the longest tap plus a margin, so masking
        // wraps indices. At 44100, 2213 rounds up to 4096.
        while (double (size) < 0.05 * fs + 8)
            size *= 2;
        return size;
    }

    double osc (int index)
    {
        const double ph = oscillators[size_t (index)].next (oscillatorHz[index] / fs);
        // The lookup has no interpolation. The clamp keeps the index inside the table even if
        // rounding makes ph * size reach the end.
        const int tableIndex = std::clamp (int (sineTableSize * ph), 0, sineTableSize - 1);
        return sineTable[size_t (tableIndex)];
    }

    double delayRead (int channel, double x, double d)
    {
        auto& buffer = line[size_t (channel)];
        const size_t mask = buffer.size() - 1;
        // The new sample is written before reading, so a tap of 0 returns the current input.
        buffer[writeIndex & mask] = x;

        // id is chosen so that delta = d - id lies in about [2, 3), between the middle nodes of
        // the six-point stencil. For d = 882: id = 880, delta = 2.
        const double id = std::floor (d - 1.999995);
        const double delta = d - id;
        double y = 0;
        for (int j = 0; j <= 5; ++j)
        {
            double h = 1;
            for (int m = 0; m <= 5; ++m)
                if (m != j)
                    h *= (delta - m) / double (j - m);
            // Taps are clamped to 0 .. 0.05 fs, which lineSizeFor keeps inside the buffer.
            const auto tap = size_t (std::trunc (std::min (0.05 * fs, std::max (0.0, id + j))));
            y += h * buffer[(writeIndex - tap) & mask];
        }
        return y;
    }

    const double fs, k, slowPole;
    std::vector<double> sineTable = std::vector<double> (sineTableSize);
    Smoother sG, sA, sW, sVw, sFl, sCh, sNz, sLo, sHi;
    Phasor oscillators[12], rampPhasor;
    double previousRamp = 0;
    // All generators start from zero state, so every instance made at the same rate produces the
    // same output for the same input.
    uint32_t driftState = 0, noiseState = 0, slowState = 0;
    double held[3] = { 0, 0, 0 }, H = 0;
    DriftLowpass::Coefficients driftCoefficients {};
    DriftLowpass drift[3];
    BandLimit noiseCommon, noiseLeft, noiseRight, wetPairL, wetPairR, meterChewL, meterChewR;
    std::vector<double> line[2];
    size_t writeIndex = 0;
};
