#pragma once

/** What the spectrum analyser computes and how it smooths. The owner keeps the limits:
    numBands >= 2, maxDb > minDb, 0 < minFrequency below the upper band limit, fftOrder 1..13. */
struct SpectrumAnalyzerSettings
{
    int fftOrder = 12;             // FFT size N = 2^fftOrder
    int overlap = 2;               // frames per N samples in stepping mode
    bool latestOnly = false;       // true: always analyse the newest N samples
    float minFrequency = 20.0f;    // centre of the lowest band, Hz
    float maxFrequency = 20000.0f; // centre of the highest band, Hz (limited to Nyquist)
    float minDb = -72.0f;
    float maxDb = 0.0f;
    float smoothing = 0.85f;       // base of the fall coefficient
    float smoothingScale = 1.0f;   // factor on its exponent
    int numBands = 256;
    float tilt = 0.0f;             // dB added from the lowest band (-tilt/2) to the highest (+tilt/2)
    float refreshRate = 60.0f;     // updates per second; only enters the fall coefficient
};
