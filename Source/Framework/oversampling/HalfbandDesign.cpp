#include "oversampling/HalfbandDesign.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace HalfbandDesign
{
namespace
{
    constexpr double pi = 3.14159265358979323846;

    void checkWidth (double transitionWidth)
    {
        if (! (transitionWidth > 0.0 && transitionWidth < 0.5))
            throw std::invalid_argument ("Half-band transition width must lie between 0 and 0.5.");
    }

    // Elliptic modulus k of a half-band with the given width, and its nome q (series in the
    // complementary modulus, four terms are enough for double precision at these moduli).
    struct EllipticParameters
    {
        double k = 0.0;
        double q = 0.0;
    };

    EllipticParameters ellipticParameters (double transitionWidth)
    {
        const double passEdge = 0.25 - 0.5 * transitionWidth;
        const double t = std::tan (pi * passEdge);
        EllipticParameters p;
        p.k = t * t;
        const double rootComplement = std::pow (1.0 - p.k * p.k, 0.25);
        const double e = 0.5 * (1.0 - rootComplement) / (1.0 + rootComplement);
        const double e4 = e * e * e * e;
        p.q = e * (1.0 + e4 * (2.0 + e4 * (15.0 + 150.0 * e4)));
        return p;
    }

    // Smallest odd elliptic order whose stopband reaches the attenuation; a half-band's
    // passband ripple follows from its stopband ripple (the two branches are power complementary).
    int ellipticOrder (const EllipticParameters& p, double attenuationDb)
    {
        const double stopbandPower = std::pow (10.0, -attenuationDb / 10.0);
        const double ratio = stopbandPower / (1.0 - stopbandPower);
        int order = (int) std::ceil (std::log (ratio * ratio / 16.0) / std::log (p.q));
        if (order % 2 == 0)
            ++order;
        return std::max (order, 3);
    }

    // Squared pole radius of the i-th pole pair (1-based) through the theta-function series of
    // the Jacobi elliptic sine; it is the allpass coefficient of one section.
    double allpassCoefficient (const EllipticParameters& p, int order, int i)
    {
        double numerator = 0.0;
        double sign = 1.0;
        for (int m = 0;; ++m, sign = -sign)
        {
            const double term = sign * std::pow (p.q, (double) (m * (m + 1)))
                                * std::sin ((2 * m + 1) * pi * i / order);
            numerator += term;
            if (std::abs (term) < 1e-30)
                break;
        }
        double denominator = 0.0;
        sign = -1.0;
        for (int m = 1;; ++m, sign = -sign)
        {
            const double term = sign * std::pow (p.q, (double) (m * m)) * std::cos (2.0 * m * pi * i / order);
            denominator += term;
            if (std::abs (term) < 1e-30)
                break;
        }
        const double w = 2.0 * std::pow (p.q, 0.25) * numerator / (1.0 + 2.0 * denominator);
        const double w2 = w * w;
        const double x = std::sqrt ((1.0 - w2 * p.k) * (1.0 - w2 / p.k)) / (1.0 + w2);
        return (1.0 - x) / (1.0 + x);
    }
}

AllpassHalfband designAllpassHalfband (double transitionWidth, double stopbandAttenuationDb)
{
    checkWidth (transitionWidth);
    if (! (stopbandAttenuationDb >= 10.0 && stopbandAttenuationDb <= 200.0))
        throw std::invalid_argument ("Half-band attenuation must lie between 10 and 200 dB.");

    const auto params = ellipticParameters (transitionWidth);
    const int order = ellipticOrder (params, stopbandAttenuationDb);
    const int numCoefficients = (order - 1) / 2;

    std::vector<double> coefficients;
    for (int i = 1; i <= numCoefficients; ++i)
        coefficients.push_back (allpassCoefficient (params, order, i));
    std::sort (coefficients.begin(), coefficients.end());

    // Ascending coefficients alternate between the two branches.
    AllpassHalfband result;
    for (size_t i = 0; i < coefficients.size(); ++i)
        (i % 2 == 0 ? result.branch0 : result.branch1).push_back (coefficients[i]);
    return result;
}

double besselI0 (double x)
{
    double sum = 1.0, term = 1.0;
    const double halfX = 0.5 * x;
    for (int k = 1; k < 500; ++k)
    {
        term *= (halfX / k) * (halfX / k);
        sum += term;
        if (term < sum * 1e-17)
            break;
    }
    return sum;
}

namespace
{
    void checkKaiserArguments (double transitionWidth, double stopbandAttenuationDb)
    {
        checkWidth (transitionWidth);
        if (! (stopbandAttenuationDb >= 21.0 && stopbandAttenuationDb <= 200.0))
            throw std::invalid_argument ("Half-band attenuation must lie between 21 and 200 dB.");
    }

    double kaiserBeta (double a)
    {
        return a > 50.0 ? 0.1102 * (a - 8.7) : 0.5842 * std::pow (a - 21.0, 0.4) + 0.07886 * (a - 21.0);
    }
}

int kaiserHalfbandTapCount (double transitionWidth, double stopbandAttenuationDb, int tapMultiple)
{
    checkKaiserArguments (transitionWidth, stopbandAttenuationDb);
    tapMultiple = std::max (tapMultiple, 1);
    // Kaiser's length estimate; the design adds 2 dB to the target, as the estimates fall a
    // little short for short filters.
    const double length = (stopbandAttenuationDb + 2.0 - 7.95) / (14.36 * transitionWidth) + 1.0;
    // A half-band of 4K - 1 taps has K distinct odd taps on each side of its centre.
    const int numTaps = (int) std::ceil ((length + 1.0) / 4.0);
    return ((numTaps + tapMultiple - 1) / tapMultiple) * tapMultiple;
}

std::vector<double> designKaiserHalfband (double transitionWidth, double stopbandAttenuationDb, int tapMultiple)
{
    const int numTaps = kaiserHalfbandTapCount (transitionWidth, stopbandAttenuationDb, tapMultiple);
    const double beta = kaiserBeta (stopbandAttenuationDb + 2.0);
    const double halfLength = 2.0 * numTaps - 1.0;
    const double windowNorm = besselI0 (beta);
    std::vector<double> taps ((size_t) numTaps);
    double sum = 0.0;
    for (int j = 1; j <= numTaps; ++j)
    {
        const double m = 2.0 * j - 1.0;                        // distance from the centre tap
        const double sinc = std::sin (0.5 * pi * m) / (pi * m); // 0.5 * sinc (m / 2)
        const double r = m / halfLength;
        const double window = besselI0 (beta * std::sqrt (std::max (0.0, 1.0 - r * r))) / windowNorm;
        taps[(size_t) j - 1] = sinc * window;
        sum += taps[(size_t) j - 1];
    }
    for (auto& t : taps)
        t *= 0.25 / sum;
    return taps;
}
}
