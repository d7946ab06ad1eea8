/*
 * Builds the oversampling tab, with realtime and offline factor and filter boxes, an info readout,
 * an Audio Unit warning and a hidden custom-filter group. It turns selections into factors and
 * filter names for the on*Changed callbacks. The filter choices drive the offline factor list: a
 * linear-phase offline filter adds 32x and 64x, and leaving linear phase trims the list again,
 * capping a high selection at 16x. The warning's visibility depends on isAudioUnit and the offline
 * boxes, and each change of that visibility reruns resized so the row layout follows.
 */
#include "OversamplingSettingsTab.h"

#include "GlobalSettingsStyles.h"
#include "SettingsTabLayout.h"

namespace
{
    // Indexed by defaultFactorBox id minus 1: id 3 gives 4x.
    constexpr int defaultFactors[] = { 1, 2, 4, 8, 16 };
    // Indexed by offlineFactorBox id minus 1; id 1, the Use Realtime item, gives 0.
    constexpr int offlineFactors[] = { 0, 1, 2, 4, 8, 16, 32, 64 };
    // Parallel to offlineFactors; the first six end at 16x and the last two are the high factors.
    const char* const offlineFactorTexts[] = { "Use Realtime", "1x (None)", "2x", "4x", "8x", "16x", "32x", "64x" };

    // Rates from 1000 up show in kHz with one decimal and lower rates in rounded Hz, so 44100
    // gives 44.1kHz and 500 gives 500Hz.
    juce::String rateText (double rate)
    {
        return rate >= 1000.0 ? juce::String (rate / 1000.0, 1) + "kHz" : juce::String (juce::roundToInt (rate)) + "Hz";
    }
}

// Built once. The order fixes the id mapping: filterTypeBox ids 1 to 5 and offlineFilterBox ids 2
// to 6 index these names, and isOfflineFilterLinearPhase relies on Minimum Phase being first.
const juce::StringArray& OversamplingSettingsTab::filterNames()
{
    static const juce::StringArray names { "Minimum Phase", "Linear Phase Smooth", "Linear Phase Standard",
                                           "Linear Phase Steep", "FFT Linear (High Latency)" };
    return names;
}

OversamplingSettingsTab::OversamplingSettingsTab (GlobalSettingsLAF::ComboBoxLookAndFeel& comboLaf,
                                                  GlobalSettingsLAF::SliderLookAndFeel& sliderLaf,
                                                  GlobalSettingsLAF::ButtonLookAndFeel& buttonLaf)
    : comboBoxLookAndFeel (comboLaf), sliderLookAndFeel (sliderLaf), buttonLookAndFeel (buttonLaf)
{
    using namespace GlobalSettingsLAF;
    const auto left = juce::Justification::centredLeft;

    defaultFactorLabel.setText ("Default Factor:", juce::dontSendNotification);
    offlineFactorLabel.setText ("Offline Factor:", juce::dontSendNotification);
    filterTypeLabel.setText ("Filter Type:", juce::dontSendNotification);
    offlineFilterLabel.setText ("Offline Filter:", juce::dontSendNotification);

    // Ids start at 1, so id n stands for defaultFactors[n - 1].
    defaultFactorBox.addItemList ({ "1x (None)", "2x", "4x", "8x", "16x" }, 1);
    // Starts with the six low entries, Use Realtime through 16x; the high ones are added only for
    // a linear-phase offline filter.
    addOfflineFactorEntries (false);
    filterTypeBox.addItemList (filterNames(), 1);
    offlineFilterBox.addItem ("Use Realtime", 1);
    // Use Realtime takes id 1, which shifts the filter names to ids 2 to 6.
    offlineFilterBox.addItemList (filterNames(), 2);

    for (auto* label : { &defaultFactorLabel, &offlineFactorLabel, &filterTypeLabel, &offlineFilterLabel })
    {
        styleRowLabel (*label, left);
        addAndMakeVisible (label);
    }
    for (auto* box : { &defaultFactorBox, &offlineFactorBox, &filterTypeBox, &offlineFilterBox })
    {
        box->setSelectedId (1, juce::dontSendNotification);
        box->setLookAndFeel (&comboBoxLookAndFeel);
        addAndMakeVisible (box);
    }

    defaultFactorBox.onChange = [this]
    {
        const int id = defaultFactorBox.getSelectedId();
        if (onDefaultFactorChanged)
            onDefaultFactorChanged (id >= 1 && id <= 5 ? defaultFactors[id - 1] : 1);
    };
    offlineFactorBox.onChange = [this]
    {
        updateWarningVisibility();
        if (onOfflineFactorChanged)
            onOfflineFactorChanged (getSelectedOfflineFactor());
    };
    filterTypeBox.onChange = [this]
    {
        // Any realtime filter change hides the custom group and relays the tab out, then rechecks
        // the offline factor list, because a Use Realtime offline filter follows this box.
        for (auto* c : std::initializer_list<juce::Component*> { &customParametersLabel, &transitionBandLabel,
                                                                 &transitionBandSlider, &phaseLabel, &phaseToggle })
            c->setVisible (false);
        resized();
        updateOfflineFactorItems();
        const int id = filterTypeBox.getSelectedId();
        if (onFilterTypeChanged)
            onFilterTypeChanged (id >= 1 && id <= 5 ? filterNames()[id - 1] : filterNames()[0]);
    };
    offlineFilterBox.onChange = [this]
    {
        updateOfflineFactorItems();
        updateWarningVisibility();
        const int id = offlineFilterBox.getSelectedId();
        if (onOfflineFilterTypeChanged)
            onOfflineFilterTypeChanged (id >= 2 && id <= 6 ? filterNames()[id - 2] : juce::String());
    };

    audioUnitWarning.setFont (getCaptionFont());
    // A fixed red, not taken from the theme.
    audioUnitWarning.setColour (juce::Label::textColourId, juce::Colour (0xfff44336));
    audioUnitWarning.setJustificationType (left);
    audioUnitWarning.setText ("Warning: AU plugins may not properly compensate for\n"
                              "offline render latency when it differs from realtime latency.",
                              juce::dontSendNotification);
    addAndMakeVisible (audioUnitWarning);

    styleCaption (infoLabel, left);
    addAndMakeVisible (infoLabel);

    offlineTitle.setText ("Offline Render", juce::dontSendNotification);
    styleSectionTitle (offlineTitle, left);
    addAndMakeVisible (offlineTitle);

    customParametersLabel.setText ("Custom Parameters:", juce::dontSendNotification);
    transitionBandLabel.setText ("Transition Band:", juce::dontSendNotification);
    phaseLabel.setText ("Phase:", juce::dontSendNotification);
    for (auto* label : { &customParametersLabel, &transitionBandLabel, &phaseLabel })
    {
        styleRowLabel (*label, left);
        addAndMakeVisible (label);
    }

    transitionBandSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    transitionBandSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 55, 20);
    transitionBandSlider.setLookAndFeel (&sliderLookAndFeel);
    transitionBandSlider.setRange (0.5, 45.0, 0.1);
    transitionBandSlider.setTextValueSuffix ("%");
    transitionBandSlider.onValueChange = [this]
    {
        if (onTransitionBandChanged)
            onTransitionBandChanged (transitionBandSlider.getValue());
    };
    // Async notification: onValueChange later receives 2.0 from the message loop, not from inside
    // the constructor.
    transitionBandSlider.setValue (2.0, juce::sendNotificationAsync);
    addAndMakeVisible (transitionBandSlider);

    phaseToggle.setToggleState (true, juce::dontSendNotification);
    phaseToggle.setLookAndFeel (&buttonLookAndFeel);
    phaseToggle.onClick = [this]
    {
        const bool linear = phaseToggle.getToggleState();
        phaseToggle.setButtonText (linear ? "Linear Phase" : "Minimum Phase");
        if (onPhaseChanged)
            onPhaseChanged (linear);
    };
    addAndMakeVisible (phaseToggle);

    // The custom filter's parameters belong to a filter type this window does not offer.
    for (auto* c : std::initializer_list<juce::Component*> { &customParametersLabel, &transitionBandLabel,
                                                             &transitionBandSlider, &phaseLabel, &phaseToggle })
        c->setVisible (false);
}

OversamplingSettingsTab::~OversamplingSettingsTab()
{
    // Detaches every control from the borrowed look-and-feels before destruction.
    for (auto* box : { &defaultFactorBox, &offlineFactorBox, &filterTypeBox, &offlineFilterBox })
        box->setLookAndFeel (nullptr);
    transitionBandSlider.setLookAndFeel (nullptr);
    phaseToggle.setLookAndFeel (nullptr);
}

void OversamplingSettingsTab::addOfflineFactorEntries (bool withHighFactors)
{
    // Appends from the current item count up to 6 or 8, so only missing entries are added: with 6
    // items and true, ids 7 and 8 (32x, 64x) are appended.
    const int count = withHighFactors ? 8 : 6;
    for (int i = offlineFactorBox.getNumItems(); i < count; ++i)
        offlineFactorBox.addItem (offlineFactorTexts[i], i + 1);
}

bool OversamplingSettingsTab::isOfflineFilterLinearPhase() const
{
    const int offline = offlineFilterBox.getSelectedId();
    // Linear phase is either a linear-phase offline filter (ids 3 to 6) or Use Realtime (id 1)
    // while the realtime filter is not Minimum Phase. Example: offline 1 with realtime 3 gives
    // true, and offline 2 gives false.
    return offline > 2 || (offline == 1 && filterTypeBox.getSelectedId() > 1);
}

int OversamplingSettingsTab::getSelectedOfflineFactor() const
{
    const int id = offlineFactorBox.getSelectedId();
    return id >= 1 && id <= 8 ? offlineFactors[id - 1] : 0;
}

void OversamplingSettingsTab::updateOfflineFactorItems()
{
    if (isOfflineFilterLinearPhase())
    {
        // The high entries are added only once; with 7 or more items there is nothing to add.
        if (offlineFactorBox.getNumItems() <= 6)
            addOfflineFactorEntries (true);
        return;
    }

    // Not linear phase and only the low entries present: nothing to trim.
    if (offlineFactorBox.getNumItems() < 7)
        return;

    // A 32x or 64x selection drops silently to 16x (id 6), so 16 is reported here by hand.
    if (getSelectedOfflineFactor() >= 32)
    {
        offlineFactorBox.setSelectedId (6, juce::dontSendNotification);
        if (onOfflineFactorChanged)
            onOfflineFactorChanged (16);
    }
    // The box is cleared and rebuilt, and the previous id, capped at 6, is restored without
    // notification.
    const int previous = offlineFactorBox.getSelectedId();
    offlineFactorBox.clear (juce::dontSendNotification);
    addOfflineFactorEntries (false);
    offlineFactorBox.setSelectedId (juce::jmin (previous, 6), juce::dontSendNotification);
}

void OversamplingSettingsTab::updateWarningVisibility()
{
    // The warning shows only for an Audio Unit with any offline setting other than Use Realtime;
    // resized runs only when the visibility actually flips.
    const bool show = isAudioUnit && (offlineFactorBox.getSelectedId() != 1 || offlineFilterBox.getSelectedId() != 1);
    if (audioUnitWarning.isVisible() != show)
    {
        audioUnitWarning.setVisible (show);
        resized();
    }
}

void OversamplingSettingsTab::updateInfoText (double sampleRate, int factor, int latencySamples)
{
    juce::String stopband = "N/A";
    // Stopband follows the realtime filter id: Minimum Phase ~140 dB, the three linear-phase
    // filters ~95 dB and FFT ~180 dB. A factor of 1 or less stays N/A.
    if (factor > 1)
    {
        const int filter = filterTypeBox.getSelectedId();
        stopband = filter == 1 ? "~140 dB" : (filter >= 2 && filter <= 4) ? "~95 dB" : filter == 5 ? "~180 dB" : "N/A";
    }
    // A zero sample rate gives 0 ms; otherwise 512 samples at 48000 Hz gives 10.7 ms.
    const double latencyMs = sampleRate > 0.0 ? (double) latencySamples / sampleRate * 1000.0 : 0.0;

    // The oversampled rate is the factor times the base rate, so factor 2 at 44100 shows 88.2kHz.
    infoLabel.setText ("Sample Rate: " + rateText (sampleRate)
                           + "\nOversampling Factor: " + juce::String (factor) + "x (" + rateText (factor * sampleRate) + ")"
                           + "\nStopband Attenuation: " + stopband
                           + "\nTotal Plugin Latency: " + juce::String (latencySamples) + " samples ("
                           + juce::String (latencyMs, 1) + "ms)",
                       juce::dontSendNotification);
}

void OversamplingSettingsTab::resized()
{
    SettingsTabLayout rows (getLocalBounds());
    rows.labelled (defaultFactorLabel, defaultFactorBox, 28, 200);
    rows.gap (10);
    rows.labelled (filterTypeLabel, filterTypeBox, 28, 200);
    rows.gap (10);
    rows.fullWidth (infoLabel, 65);
    rows.gap (15);
    rows.fullWidth (offlineTitle, 20);
    rows.gap (10);
    rows.labelled (offlineFactorLabel, offlineFactorBox, 28, 200);
    rows.gap (10);
    rows.labelled (offlineFilterLabel, offlineFilterBox, 28, 200);

    // The warning and the custom group take rows only while visible, so every visibility change
    // must be followed by resized, as updateWarningVisibility and the filter callback do.
    if (audioUnitWarning.isVisible())
    {
        rows.gap (10);
        rows.fullWidth (audioUnitWarning, 30);
    }
    if (customParametersLabel.isVisible())
    {
        rows.gap (15);
        rows.fullWidth (customParametersLabel, 20);
        rows.gap (10);
        rows.labelled (transitionBandLabel, transitionBandSlider, 24, 200, 100);
        rows.gap (8);
        rows.labelled (phaseLabel, phaseToggle, 24, 120, 100);
    }
}
