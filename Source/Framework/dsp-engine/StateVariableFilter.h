#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

/** One second-order section of the linear-trapezoidal state-variable filter.
    A redesign changes only the coefficients, so the filter may be redesigned
    between any two samples without interrupting the signal. */
class StateVariableFilter
{
public:
    enum class Response : int32_t { lowPass, highPass, bell, highShelf };

    static constexpr double minFrequency = 1.0;
    static constexpr double maxFrequencyRatio = 0.495; // of the sample rate
    static constexpr double minQ = 0.1, maxQ = 40.0;

    void setSampleRate (double newRate) { rate = newRate; }
    double getSampleRate() const { return rate; }

    void design (double frequency, double q, Response newResponse, double gainDb)
    {
        const double f = std::clamp (frequency, minFrequency, maxFrequencyRatio * rate);
        const double k = 1.0 / std::clamp (q, minQ, maxQ);
        const double g = std::tan (M_PI * f / rate);

        switch (newResponse)
        {
            case Response::lowPass:
            case Response::highPass:
                setIntegrators (g, k);
                if (newResponse == Response::lowPass)
                    setWeights (0.0, 0.0, 1.0);
                else
                    setWeights (1.0, -k, -1.0);
                break;

            case Response::bell:
            {
                const double a = std::pow (10.0, gainDb / 40.0);
                // The damping follows the gain while the band weight keeps the undamped k,
                // which makes boosts peak above and cuts dip below the nominal gain.
                setIntegrators (g, gainDb >= 0.0 ? k / a : k * a);
                setWeights (1.0, k * (a * a - 1.0), 0.0);
                break;
            }

            case Response::highShelf:
            {
                const double a = std::pow (10.0, gainDb / 40.0);
                setIntegrators (g * std::sqrt (a), k);
                setWeights (a * a, k * (1.0 - a) * a, 1.0 - a * a);
                break;
            }
        }
        response = newResponse;
    }

    double processSample (double x)
    {
        const double diff = x - ic2;
        const double band = a1 * ic1 + a2 * diff;
        const double low = ic2 + a2 * ic1 + a3 * diff;
        ic1 = 2.0 * band - ic1;
        ic2 = 2.0 * low - ic2;
        return m0 * x + m1 * band + m2 * low;
    }

    void reset() { ic1 = ic2 = 0.0; }

    Response getResponse() const { return response; }


private:
    void setIntegrators (double g, double damping)
    {
        a1 = 1.0 / (1.0 + g * (g + damping));
        a2 = g * a1;
        a3 = g * a2;
    }
    void setWeights (double w0, double w1, double w2) { m0 = w0; m1 = w1; m2 = w2; }

    double rate = 48000.0;
    Response response = Response::lowPass;
    double a1 = 0, a2 = 0, a3 = 0;
    double m0 = 0, m1 = 0, m2 = 1;
    double ic1 = 0, ic2 = 0;
};
