#pragma once

// Measures what a sample-by-sample process does to a sine: the amplitude and phase
// of the output at the probe frequency, by projection over exactly one second (so
// every whole-hertz frequency completes whole periods and the projection is exact).

#include <cmath>
#include <complex>
#include <vector>

template <typename Process>
std::complex<double> measureSineResponse (Process&& process, double frequency, int sampleRate, double amplitude = 1.0,
                                          double settleSeconds = 0.5)
{
    const int settle = (int) (settleSeconds * sampleRate);
    std::complex<double> sum = 0;
    for (int n = 0; n < settle + sampleRate; ++n)
    {
        const double phase = 2.0 * M_PI * frequency * (double) (n % sampleRate) / sampleRate;
        const double y = process (amplitude * std::sin (phase));
        if (n >= settle)
            sum += y * std::complex<double> (std::sin (phase), std::cos (phase));
    }
    return sum * (2.0 / sampleRate) / amplitude;
}

inline double toDb (double gain) { return 20.0 * std::log10 (gain); }

/** Amplitudes of the first `count` harmonics (index 1 = fundamental) of a periodic signal,
    measured over exactly one second; whole-hertz fundamentals only. */
inline std::vector<double> harmonicAmplitudes (const std::vector<double>& oneSecond, double fundamental, int count)
{
    std::vector<double> result ((size_t) count + 1, 0.0);
    const auto n = (double) oneSecond.size();
    for (int h = 1; h <= count; ++h)
    {
        std::complex<double> sum = 0;
        for (size_t i = 0; i < oneSecond.size(); ++i)
            sum += oneSecond[i] * std::polar (1.0, -2.0 * M_PI * fundamental * h * (double) i / n);
        result[(size_t) h] = std::abs (sum) * 2.0 / n;
    }
    return result;
}
