#pragma once

// Placeholder for the loudness auto-gain unit: the members the processor's parameter sync
// writes. Replaced by the real unit.

#include <algorithm>
#include <atomic>

class LUFSAutoGainEngine
{
public:
    float manualGainDb = 0.0f;
    float autoGainDb = 0.0f;
    int measurementMode = 1;
    std::atomic<bool> snapGainRequested { false };

    void setAutoGainCorrection (float db) { autoGainDb = std::clamp (db, -20.0f, 20.0f); }
};

class LUFSAutoGainAdvancedDSP
{
public:
    LUFSAutoGainEngine engine;
};
