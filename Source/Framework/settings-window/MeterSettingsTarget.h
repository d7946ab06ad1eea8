#pragma once

/** Ballistics of a level meter, as the settings window's presets give them. */
struct MeterBallistics
{
    float attackMs = 0.0f;
    float releaseMs = 1500.0f;
    float fallRateDbPerSecond = 0.0f;
    float peakHoldMs = 2000.0f; // -1: hold until reset
    bool exponential = true;    // else linear

    bool operator== (const MeterBallistics& o) const
    {
        return attackMs == o.attackMs && releaseMs == o.releaseMs && fallRateDbPerSecond == o.fallRateDbPerSecond
               && peakHoldMs == o.peakHoldMs && exponential == o.exponential;
    }
};

/** What the settings window changes on the editor's level meters (the level meter manager
    implements it). Message thread. */
class MeterSettingsTarget
{
public:
    virtual ~MeterSettingsTarget() = default;

    /** Back to the theme's and the stored settings' own ballistics, range and peak hold. */
    virtual void refreshAllMeters() = 0;
    virtual void setBallisticsOfAllMeters (const MeterBallistics&) = 0;
    virtual void setDbRangeOfAllMeters (float minDb, float maxDb) = 0;
    /** Every meter keeps its ballistics but holds its peak until reset. */
    virtual void holdPeaksOfAllMeters() = 0;
};
