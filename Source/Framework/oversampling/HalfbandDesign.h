#pragma once

#include <vector>

// Coefficient design for the 2x half-band stages of the cascade resampler.
//
// Widths are normalised to the sample rate of the stage's fast side (the 2x rate), and every
// half-band's transition region is centred on a quarter of that rate: a width w passes up to
// 0.25 - w/2 and stops from 0.25 + w/2.
namespace HalfbandDesign
{
    // Coefficients of a polyphase IIR half-band: H(z) = (A0(z^2) + z^-1 A1(z^2)) / 2, where each
    // branch is a chain of first-order allpass sections (a + z^-2) / (1 + a z^-2). Elliptic design
    // (odd order, equal passband and stopband ripple), following the classic two-branch method.
    struct AllpassHalfband
    {
        std::vector<double> branch0;
        std::vector<double> branch1;
    };

    // Throws std::invalid_argument for a width outside (0, 0.5) or an attenuation below 10 dB.
    AllpassHalfband designAllpassHalfband (double transitionWidth, double stopbandAttenuationDb);

    // The odd taps of a linear-phase half-band FIR, Kaiser-windowed: tap j (1-based) multiplies
    // the pair of samples at distances 2j - 1 on both sides of the centre tap, which is 1/2.
    // The sum of the returned taps is exactly 1/4 (unity gain at DC). The tap count is a multiple
    // of tapMultiple, so that processing can run the taps in groups.
    // Throws std::invalid_argument for a width outside (0, 0.5) or an attenuation below 21 dB.
    std::vector<double> designKaiserHalfband (double transitionWidth, double stopbandAttenuationDb,
                                              int tapMultiple);

    // The tap count designKaiserHalfband gives for these arguments, without designing the taps.
    int kaiserHalfbandTapCount (double transitionWidth, double stopbandAttenuationDb, int tapMultiple);

    // Modified Bessel function of the first kind, order 0 (power series).
    double besselI0 (double x);
}
