#pragma once

// Test signals for the loudness tests and a thin owner of a libebur128 state, the
// independent reference the meter is compared with.

#include <ebur128.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace LoudnessTest
{
    constexpr double pi = 3.14159265358979323846;

    /** Planar float channels of equal length. */
    struct Signal
    {
        std::vector<std::vector<float>> channels;

        explicit Signal (int numChannels = 2, size_t length = 0) : channels ((size_t) numChannels, std::vector<float> (length, 0.0f)) {}
        size_t length() const { return channels.empty() ? 0 : channels[0].size(); }
        int numChannels() const { return (int) channels.size(); }

        /** Pointers to every channel, starting at sample offset. */
        std::vector<const float*> from (size_t offset) const
        {
            std::vector<const float*> pointers;
            for (const auto& c : channels)
                pointers.push_back (c.data() + offset);
            return pointers;
        }

        void append (const Signal& other)
        {
            for (size_t ch = 0; ch < channels.size(); ++ch)
                channels[ch].insert (channels[ch].end(), other.channels[ch].begin(), other.channels[ch].end());
        }
    };

    /** Amplitude of a sine that reads `lufs` on each of two channels (a 997 Hz sine of
        amplitude 1 on both channels reads 0 LUFS). */
    inline double amplitudeForLufs (double lufs) { return std::pow (10.0, lufs / 20.0); }

    inline Signal sine (double sampleRate, double seconds, double frequency, double amplitude, int numChannels = 2)
    {
        Signal s (numChannels, (size_t) std::lround (seconds * sampleRate));
        for (size_t i = 0; i < s.length(); ++i)
        {
            const float v = (float) (amplitude * std::sin (2.0 * pi * frequency * (double) i / sampleRate));
            for (auto& c : s.channels)
                c[i] = v;
        }
        return s;
    }

    /** Deterministic uniform white noise in [-amplitude, amplitude], independent per channel. */
    inline Signal noise (double sampleRate, double seconds, double amplitude, int numChannels = 2, uint32_t seed = 1)
    {
        Signal s (numChannels, (size_t) std::lround (seconds * sampleRate));
        uint32_t state = seed * 2654435761u + 12345u;
        for (auto& c : s.channels)
            for (auto& v : c)
            {
                state = state * 1664525u + 1013904223u;
                v = (float) (amplitude * ((double) (state >> 8) / (double) (1u << 23) - 1.0));
            }
        return s;
    }

    /** libebur128 on planar float blocks, its readings brought onto the meter's K-weighting.

        libebur128 designs its high pass at each rate with the numerator 1, -2, 1 of the 48 kHz
        table, so its pass-band gain is 1 + K/Q + K^2 of that rate, while the meter keeps the
        table's gain (VH = 1.00499) at every rate. The two filters thus differ by one constant
        factor at every frequency: -0.004 dB at 44.1 kHz, 0 at 48 kHz, +0.022 dB at 96 kHz.
        The readings below remove that offset and nothing else. */
    class Reference
    {
    public:
        Reference (int numChannels, double sampleRate, int mode = EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I)
            : state (ebur128_init ((unsigned) numChannels, (unsigned long) sampleRate, mode)),
              offsetDb (highPassGainOffsetDb (sampleRate))
        {
        }

        static double highPassGainOffsetDb (double sampleRate)
        {
            const double f0 = 38.13547087602444, Q = 0.5003270373238773; // libebur128's design values
            const double K = std::tan (pi * f0 / sampleRate);
            const double tableGain = 4.0 / (1.0 + 1.99004745483398 + 0.99007225036621);
            return 20.0 * std::log10 ((1.0 + K / Q + K * K) / tableGain);
        }

        ~Reference() { ebur128_destroy (&state); }
        Reference (const Reference&) = delete;
        Reference& operator= (const Reference&) = delete;

        ebur128_state* get() const { return state; }

        void add (const Signal& s, size_t offset, size_t count)
        {
            const size_t channels = (size_t) s.numChannels();
            interleaved.resize (count * channels);
            for (size_t i = 0; i < count; ++i)
                for (size_t ch = 0; ch < channels; ++ch)
                    interleaved[i * channels + ch] = s.channels[ch][offset + i];
            ebur128_add_frames_float (state, interleaved.data(), count);
        }

        double momentary() const { double v = 0; ebur128_loudness_momentary (state, &v); return v - offsetDb; }
        double shortTerm() const { double v = 0; ebur128_loudness_shortterm (state, &v); return v - offsetDb; }
        double integrated() const { double v = 0; ebur128_loudness_global (state, &v); return v - offsetDb; }

    private:
        ebur128_state* state;
        double offsetDb;
        std::vector<float> interleaved;
    };
}
