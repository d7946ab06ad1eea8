#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace Window
{
    /** A symmetric window of L elements, read by index. */
    template <typename SampleType, std::size_t L>
    class Window
    {
    public:
        virtual ~Window() = default;
        virtual SampleType& at (std::size_t index) = 0;
        virtual SampleType& operator[] (std::size_t index) = 0;
    };

    /** Kaiser window of even length L. Only the first half is stored; the second mirrors it.
        About L/2 doubles large (33 KB for the longest filter): build it on the heap when the
        caller's stack may be small, e.g. on an audio thread. */
    template <typename SampleType, std::size_t L>
    class Kaiser : public Window<SampleType, L>
    {
        static_assert (L >= 2 && L % 2 == 0, "Kaiser window length must be even");

    public:
        explicit Kaiser (double shape) : beta (shape)
        {
            if (shape < 0.0)
                throw std::invalid_argument ("Kaiser beta value must be non-negative.");

            const double denominator = besselI0 (beta);
            const double mid = (double (L) - 1.0) / 2.0;
            const double span = double (L) - 1.0;

            for (std::size_t n = 0; n < L / 2; ++n)
            {
                const double x = ((double (n) - mid) * 2.0) / span;
                const double r = 1.0 - std::pow (x, 2.0);
                half[n] = SampleType (besselI0 (beta * std::sqrt (r)) / denominator);
            }
        }

        SampleType& at (std::size_t index) override { return half[index < L / 2 ? index : L - 1 - index]; }
        SampleType& operator[] (std::size_t index) override { return at (index); }

        /** Zeroth-order modified Bessel function of the first kind, by its power series. The series
            stops after the first term of at most a millionth of the running sum, so the result is
            slightly below the exact value (x = 10 gives 2815.71657...). */
        static double besselI0 (double x)
        {
            double sum = 1.0;
            double k = 1.0;
            double factorial = 1.0;
            double term = 0.0;

            do
            {
                factorial *= k;
                term = std::pow (x * 0.5, 2.0 * k) / (factorial * factorial);
                k += 1.0;
                sum += term;
            } while (term > 1e-6 * sum);

            return sum;
        }

        double beta;
        std::array<SampleType, L / 2> half {};
    };
}
