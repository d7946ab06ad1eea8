#pragma once

#include "oversampling/HalfbandDesign.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace OversamplingTest
{
    constexpr double pi = 3.14159265358979323846;

    // A block of separate channel arrays with the interface of juce::AudioBuffer.
    template <typename T>
    struct Block
    {
        Block (int numChannels, int numSamples)
            : data ((size_t) numChannels, std::vector<T> ((size_t) numSamples, T (0))) {}

        int getNumChannels() const { return (int) data.size(); }
        int getNumSamples() const  { return data.empty() ? 0 : (int) data[0].size(); }

        // Channels may be replaced whole, so the pointers are taken afresh.
        T* const* getArrayOfWritePointers()
        {
            pointers.clear();
            for (auto& channel : data)
                pointers.push_back (channel.data());
            return pointers.data();
        }

        std::vector<std::vector<T>> data;
        std::vector<T*> pointers;
    };

    inline std::vector<double> sine (int numSamples, double cyclesPerSample, double amplitude = 1.0)
    {
        std::vector<double> x ((size_t) numSamples);
        for (int i = 0; i < numSamples; ++i)
            x[(size_t) i] = amplitude * std::sin (2.0 * pi * cyclesPerSample * i);
        return x;
    }

    // Amplitude of the component at one frequency (cycles per sample) of a signal of fixed length,
    // through a Kaiser window (beta 20: sidelobes far below -150 dB, so a strong tone does not leak
    // into a distant bin). A unit sine gives 1.
    class ToneAnalyser
    {
    public:
        explicit ToneAnalyser (int numSamples) : window ((size_t) numSamples)
        {
            const double beta = 20.0, norm = HalfbandDesign::besselI0 (beta);
            for (int i = 0; i < numSamples; ++i)
            {
                const double r = 2.0 * i / (numSamples - 1) - 1.0;
                window[(size_t) i] = HalfbandDesign::besselI0 (beta * std::sqrt (std::max (0.0, 1.0 - r * r))) / norm;
                windowSum += window[(size_t) i];
            }
        }

        double amplitude (const double* x, double cyclesPerSample) const
        {
            const std::complex<double> step = std::polar (1.0, -2.0 * pi * cyclesPerSample);
            std::complex<double> phasor = 1.0, sum = 0.0;
            for (size_t i = 0; i < window.size(); ++i, phasor *= step)
                sum += window[i] * x[i] * phasor;
            return 2.0 * std::abs (sum) / windowSum;
        }

    private:
        std::vector<double> window;
        double windowSum = 0.0;
    };

    inline double toDb (double amplitude) { return 20.0 * std::log10 (amplitude + 1e-300); }

    inline double rms (const double* x, int numSamples)
    {
        double sum = 0.0;
        for (int i = 0; i < numSamples; ++i)
            sum += x[i] * x[i];
        return std::sqrt (sum / numSamples);
    }
}
