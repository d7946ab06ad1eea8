#pragma once

#include "GlobalSettingsComboBoxLookAndFeel.h"
#include "SettingsTabBase.h"

#include <functional>
#include <string>
#include <vector>

/** "Meters": ballistics preset, dB range and peak behaviour of the level meters, each reported
    as the name the settings store keeps (empty: the theme's own setting). */
class MeterSettingsTab : public SettingsTabBase
{
public:
    explicit MeterSettingsTab (GlobalSettingsLAF::ComboBoxLookAndFeel&);
    ~MeterSettingsTab() override;

    juce::String getTabName() const override { return "Meters"; }

    /** Stored name of a ballistics entry (1..11); empty for "Default" and any other id. */
    static juce::String getBallisticsName (int id);
    /** Ballistics entry of a stored name; 1 for an unknown one. */
    static int getBallisticsEntry (const juce::String& name);
    /** Peak-behaviour entry of a stored name; 1 for an unknown one. */
    static int getPeakBehaviorEntry (const juce::String& name);
    /** dB-range entry of a stored preset name (2 + its position); 1 when it is none. */
    int getDbRangeEntry (const juce::String& name) const;

    void resized() override;

    std::function<void (const juce::String&)> onBallisticsPresetChanged, onDbRangeChanged, onPeakBehaviorChanged;

    juce::Label ballisticsLabel, dbRangeLabel, peakBehaviorLabel;
    juce::ComboBox ballisticsBox, dbRangeBox, peakBehaviorBox;
    std::vector<std::string> rangePresetNames;

private:
    GlobalSettingsLAF::ComboBoxLookAndFeel& comboBoxLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterSettingsTab)
};
