#pragma once

#include "GlobalSettingsButtonLookAndFeel.h"
#include "GlobalSettingsComboBoxLookAndFeel.h"
#include "GlobalSettingsSliderLookAndFeel.h"
#include "SettingsTabBase.h"

#include <functional>

/** "Oversampling": the realtime default factor and filter, the factor and filter used for
    offline renders (32x and 64x only with a linear-phase offline filter), and a short text
    with the sample rates, the filter's stopband attenuation and the total latency. */
class OversamplingSettingsTab : public SettingsTabBase
{
public:
    OversamplingSettingsTab (GlobalSettingsLAF::ComboBoxLookAndFeel&, GlobalSettingsLAF::SliderLookAndFeel&,
                             GlobalSettingsLAF::ButtonLookAndFeel&);
    ~OversamplingSettingsTab() override;

    juce::String getTabName() const override { return "Oversampling"; }

    void updateInfoText (double sampleRate, int factor, int latencySamples);
    void updateOfflineFactorItems();
    void updateWarningVisibility();
    bool isOfflineFilterLinearPhase() const;
    int getSelectedOfflineFactor() const;

    /** The five filter names in entry order (entry 1 = "Minimum Phase"). */
    static const juce::StringArray& filterNames();

    void resized() override;

    std::function<void (int)> onDefaultFactorChanged;
    std::function<void (int)> onOfflineFactorChanged; // 0: as realtime
    std::function<void (const juce::String&)> onFilterTypeChanged;
    std::function<void (const juce::String&)> onOfflineFilterTypeChanged; // empty: as realtime
    std::function<void (double)> onTransitionBandChanged;
    std::function<void (bool)> onPhaseChanged;

    juce::Label defaultFactorLabel, offlineFactorLabel, filterTypeLabel, offlineFilterLabel;
    juce::ComboBox defaultFactorBox, offlineFactorBox, filterTypeBox, offlineFilterBox;
    juce::Label audioUnitWarning, infoLabel, offlineTitle;
    juce::Label customParametersLabel, transitionBandLabel, phaseLabel;
    juce::Slider transitionBandSlider;
    juce::ToggleButton phaseToggle { "Linear Phase" };
    bool isAudioUnit = false;

private:
    void addOfflineFactorEntries (bool withHighFactors);

    GlobalSettingsLAF::ComboBoxLookAndFeel& comboBoxLookAndFeel;
    GlobalSettingsLAF::SliderLookAndFeel& sliderLookAndFeel;
    GlobalSettingsLAF::ButtonLookAndFeel& buttonLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OversamplingSettingsTab)
};
