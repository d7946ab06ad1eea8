/*
 * Builds the General tab: the current-zoom line with a Set as Default button, a default-zoom box,
 * a drag-sensitivity box and an auto-gain toggle. Each control reports a change through its
 * std::function hook; getZoomForEntry and getSensitivityForEntry turn box ids into values. Zoom
 * entries 2 to 17 stand for 50 % to 200 % in steps of ten, and entry 1 stands for customZoom.
 * setAsDefault reads the percentage back from the current-zoom label, picks the matching entry and
 * reports the zoom.
 */
#include "GeneralSettingsTab.h"

#include "GlobalSettingsStyles.h"
#include "SettingsTabLayout.h"

namespace
{
    // Parallel arrays of seven entries each: box id i + 1 shows text i and means percent i.
    const char* const sensitivityTexts[] = { "0.5x (Very Sensitive)", "0.75x", "1x", "1.5x", "2x", "3x", "4x (Precise)" };
    constexpr int sensitivityPercents[] = { 50, 75, 100, 150, 200, 300, 400 };
}

GeneralSettingsTab::GeneralSettingsTab (GlobalSettingsLAF::ComboBoxLookAndFeel& comboLaf,
                                        GlobalSettingsLAF::ButtonLookAndFeel& buttonLaf)
    : comboBoxLookAndFeel (comboLaf), buttonLookAndFeel (buttonLaf)
{
    using namespace GlobalSettingsLAF;
    const auto left = juce::Justification::centredLeft;

    zoomTitle.setText ("Zoom", juce::dontSendNotification);
    styleSectionTitle (zoomTitle, left);
    currentZoomLabel.setText ("Current Zoom: 100%", juce::dontSendNotification);
    styleRowLabel (currentZoomLabel, left);
    setAsDefaultButton.setLookAndFeel (&buttonLookAndFeel);
    setAsDefaultButton.onClick = [this] { setAsDefault(); };

    defaultZoomLabel.setText ("Default Zoom:", juce::dontSendNotification);
    styleRowLabel (defaultZoomLabel, left);
    defaultZoomBox.addItem ("Custom", 1);
    for (int id = 2; id <= 17; ++id)
        defaultZoomBox.addItem (juce::String (10 * id + 30) + "%", id);
    // Entry 7 (100 %) is set without notification, so construction reports nothing.
    defaultZoomBox.setSelectedId (7, juce::dontSendNotification);
    defaultZoomBox.setLookAndFeel (&comboBoxLookAndFeel);
    defaultZoomBox.onChange = [this]
    {
        if (onDefaultZoomChanged)
            onDefaultZoomChanged (getZoomForEntry (defaultZoomBox.getSelectedId()));
    };

    sensitivityTitle.setText ("Slider Sensitivity", juce::dontSendNotification);
    styleSectionTitle (sensitivityTitle, left);
    dragSensitivityLabel.setText ("Drag Sensitivity:", juce::dontSendNotification);
    styleRowLabel (dragSensitivityLabel, left);
    for (int i = 0; i < 7; ++i)
        sensitivityBox.addItem (sensitivityTexts[i], i + 1);
    // Entry 3 is "1x", that is 100 percent.
    sensitivityBox.setSelectedId (3, juce::dontSendNotification);
    sensitivityBox.setLookAndFeel (&comboBoxLookAndFeel);
    sensitivityBox.onChange = [this]
    {
        if (onSliderSensitivityChanged)
            onSliderSensitivityChanged (getSensitivityForEntry (sensitivityBox.getSelectedId()));
    };

    autoGainTitle.setText ("Auto Gain", juce::dontSendNotification);
    styleSectionTitle (autoGainTitle, left);
    presetLoadLabel.setText ("Preset Load:", juce::dontSendNotification);
    styleRowLabel (presetLoadLabel, left);
    // On by default, set like the boxes without reporting.
    resetAutoGainToggle.setToggleState (true, juce::dontSendNotification);
    resetAutoGainToggle.setLookAndFeel (&buttonLookAndFeel);
    resetAutoGainToggle.onClick = [this]
    {
        if (onResetAutoGainChanged)
            onResetAutoGainChanged (resetAutoGainToggle.getToggleState());
    };

    for (auto* c : std::initializer_list<juce::Component*> { &zoomTitle, &currentZoomLabel, &setAsDefaultButton,
                                                             &defaultZoomLabel, &defaultZoomBox, &sensitivityTitle,
                                                             &dragSensitivityLabel, &sensitivityBox, &autoGainTitle,
                                                             &presetLoadLabel, &resetAutoGainToggle })
        addAndMakeVisible (c);
}

GeneralSettingsTab::~GeneralSettingsTab()
{
    // Each control is detached from the shared looks and feel, which are held only by reference.
    setAsDefaultButton.setLookAndFeel (nullptr);
    defaultZoomBox.setLookAndFeel (nullptr);
    sensitivityBox.setLookAndFeel (nullptr);
    resetAutoGainToggle.setLookAndFeel (nullptr);
}

void GeneralSettingsTab::setCurrentZoom (float zoom)
{
    // Rounded to the nearest whole percent (1.254 gives 125.4 + 0.5, truncated to 125).
    // setAsDefault parses this exact text back, so its form must stay.
    currentZoomLabel.setText ("Current Zoom: " + juce::String ((int) (zoom * 100.0f + 0.5f)) + "%", juce::dontSendNotification);
}

float GeneralSettingsTab::getZoomForEntry (int id) const
{
    // customZoom holds what setAsDefault last stored for an unlisted zoom, 1.0 until then.
    if (id == 1)
        return customZoom;
    if (id >= 2 && id <= 17)
        return (float) (10 * id + 30) / 100.0f;
    // Ids outside 1..17, including 0 for no selection, give 1.0.
    return 1.0f;
}

int GeneralSettingsTab::getSensitivityForEntry (int id)
{
    return id >= 1 && id <= 7 ? sensitivityPercents[id - 1] : 100;
}

int GeneralSettingsTab::getEntryForZoom (float zoom)
{
    const int percent = (int) (zoom * 100.0f + 0.5f);
    // Only multiples of ten from 50 to 200 have an entry: 1.25 rounds to 125 and gets Custom,
    // while 1.5 gives (150 - 50) / 10 + 2 = 12.
    if (percent < 50 || percent > 200 || percent % 10 != 0)
        return 1;
    return (percent - 50) / 10 + 2;
}

void GeneralSettingsTab::setAsDefault()
{
    // The zoom comes from the label text: "Current Zoom: 125%" becomes "125", then 1.25.
    auto text = currentZoomLabel.getText();
    if (text.contains (": "))
        text = text.fromLastOccurrenceOf (": ", false, false);
    text = text.trimEnd().upToFirstOccurrenceOf ("%", false, false);

    // A label without a number parses as 0, which gives zoom 0 and the Custom entry.
    const int percent = (int) (text.getDoubleValue() + 0.5);
    const float zoom = (float) percent * 0.01f;
    const int entry = getEntryForZoom (zoom);
    // Stored only for unlisted zooms, so entry 1 then stands for this value.
    if (entry == 1)
        customZoom = zoom;
    // Set without notification so onChange stays silent; the zoom is reported once, below.
    defaultZoomBox.setSelectedId (entry, juce::dontSendNotification);

    if (onDefaultZoomChanged)
        onDefaultZoomChanged (zoom);
}

void GeneralSettingsTab::resized()
{
    SettingsTabLayout rows (getLocalBounds());
    rows.fullWidth (zoomTitle, 20);
    rows.gap (10);
    rows.labelled (currentZoomLabel, setAsDefaultButton, 28, 120);
    rows.gap (10);
    rows.labelled (defaultZoomLabel, defaultZoomBox, 28, 150);
    rows.gap (20);
    rows.fullWidth (sensitivityTitle, 20);
    rows.gap (10);
    rows.labelled (dragSensitivityLabel, sensitivityBox, 28, 200);
    rows.gap (20);
    rows.fullWidth (autoGainTitle, 20);
    rows.gap (10);
    rows.labelled (presetLoadLabel, resetAutoGainToggle, 28, 150);
}
