#pragma once

#include <array>
#include <cstdint>

/** The constant parameters of one tape format: the shape of its level-dependent
    frequency response, how hard it saturates and how its detector and compressor move. */
struct TapeCharacterPreset
{
    struct Band
    {
        double frequency; // Hz
        double gain;      // dB at full level and intensity 0.5; 0 dB is flat
        double q;
    };

    std::array<Band, 9> bands;
    double highPassBase;            // Hz, at silence
    double lowPassBase;             // Hz, at silence
    double highPassIntensityTarget; // Hz
    double lowPassIntensityTarget;  // Hz
    int32_t lowPassOrder;           // 1: one-pole; 2, 4, 6, 8: Butterworth cascade of 1..4 sections
    double saturationScale;
    double highShelfGain;           // dB
    double detectorRelease;         // ms
    double threshold;               // dB
    double kneeWidth;               // dB
    double ratio;
    double attack;                  // ms
    double release;                 // ms
};

/** Index into tapeCharacterPresets(). */
enum TapeFormat : int32_t
{
    halfInch = 0,
    quarterInch = 1,
    consumer = 2,
    micro = 3,
    numTapeFormats = 4
};

/** "Half Inch", "Quarter Inch", "Consumer" and "Micro", in that order. */
inline const std::array<TapeCharacterPreset, numTapeFormats>& tapeCharacterPresets()
{
    static constexpr std::array<TapeCharacterPreset, numTapeFormats> presets { {
        { { { { 25.2, 7.58, 1.4 }, { 64.0, 0.6, 1.6 }, { 148.3, -1.13, 0.8 },
              { 431.5, 0.17, 2.5 }, { 1086.0, -1.2, 0.4 }, { 4277.0, -0.48, 3.6 },
              { 7546.0, -2.5, 0.75 }, { 11556.0, 1.01, 0.3 }, { 12659.0, -0.59, 3.5 } } },
          20.0, 20000.0, 32.2, 18100.0, 1, 0.15, -1.0, 75.0, -6.0, 36.0, 2.0, 1.0, 60.0 },
        { { { { 60.3, 2.17, 1.2 }, { 109.6, -0.85, 1.8 }, { 215.7, 0.61, 2.3 },
              { 530.9, -0.81, 0.32 }, { 2416.0, -0.29, 3.2 }, { 5182.0, 1.87, 0.55 },
              { 9503.0, -0.41, 4.1 }, { 1000.0, 0.0, 1.0 }, { 1000.0, 0.0, 1.0 } } },
          20.0, 20000.0, 37.7, 19000.0, 1, 0.25, -2.0, 120.0, -10.0, 30.0, 2.5, 2.0, 100.0 },
        { { { { 36.4, 4.91, 2.0 }, { 101.2, -2.2, 1.1 }, { 139.1, -0.55, 6.5 },
              { 218.3, -1.08, 1.4 }, { 2827.0, -0.57, 2.3 }, { 4846.0, -2.37, 0.7 },
              { 7693.0, -0.62, 4.1 }, { 1000.0, 0.0, 1.0 }, { 1000.0, 0.0, 1.0 } } },
          20.0, 18100.0, 37.7, 10955.0, 2, 0.4, -4.0, 200.0, -14.0, 24.0, 4.0, 4.0, 180.0 },
        { { { { 197.4, 3.43, 2.4 }, { 354.5, -0.48, 5.6 }, { 615.0, -0.48, 2.5 },
              { 718.2, -0.53, 1.0 }, { 1153.0, -0.67, 1.0 }, { 1390.0, 0.73, 7.3 },
              { 2465.0, 1.25, 8.1 }, { 1000.0, 0.0, 1.0 }, { 1000.0, 0.0, 1.0 } } },
          120.0, 4300.0, 206.9, 2804.0, 8, 0.6, -6.0, 350.0, -18.0, 20.0, 10.0, 8.0, 300.0 },
    } };
    return presets;
}
