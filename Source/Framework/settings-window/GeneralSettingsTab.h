#pragma once

#include "GlobalSettingsButtonLookAndFeel.h"
#include "GlobalSettingsComboBoxLookAndFeel.h"
#include "SettingsTabBase.h"

#include <functional>

/** "General": the editor's current zoom (which can be made the default), the default zoom,
    the sliders' drag sensitivity and whether loading a preset resets the auto-gain. */
class GeneralSettingsTab : public SettingsTabBase
{
public:
    GeneralSettingsTab (GlobalSettingsLAF::ComboBoxLookAndFeel&, GlobalSettingsLAF::ButtonLookAndFeel&);
    ~GeneralSettingsTab() override;

    juce::String getTabName() const override { return "General"; }

    /** "Current Zoom: <percent>%". */
    void setCurrentZoom (float zoom);
    /** The "Set as Default" click: the current zoom becomes the default zoom. */
    void setAsDefault();

    /** Zoom of a default-zoom entry: 1 the custom zoom, 2..17 50 % to 200 %, else 1.0. */
    float getZoomForEntry (int id) const;
    /** Percent of a drag-sensitivity entry (1..7), 100 for any other. */
    static int getSensitivityForEntry (int id);
    /** The default-zoom entry that shows a zoom: a listed percentage, else "Custom" (1). */
    static int getEntryForZoom (float zoom);

    void resized() override;

    std::function<void (float)> onDefaultZoomChanged;
    std::function<void (int)> onSliderSensitivityChanged;
    std::function<void (bool)> onResetAutoGainChanged;

    juce::Label zoomTitle, currentZoomLabel;
    juce::TextButton setAsDefaultButton { "Set as Default" };
    juce::Label defaultZoomLabel;
    juce::ComboBox defaultZoomBox;
    float customZoom = 1.0f;
    juce::Label sensitivityTitle, dragSensitivityLabel;
    juce::ComboBox sensitivityBox;
    juce::Label autoGainTitle, presetLoadLabel;
    juce::ToggleButton resetAutoGainToggle { "Reset Auto Gain" };

private:
    GlobalSettingsLAF::ComboBoxLookAndFeel& comboBoxLookAndFeel;
    GlobalSettingsLAF::ButtonLookAndFeel& buttonLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GeneralSettingsTab)
};
