#pragma once

#include "gui-components/FrameClockTimer.h"
#include "PresetButtonLookAndFeel.h"
#include "TopBarButtonLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The top-bar button showing the oversampling factor ("OS: 1x" to "OS: 16x"); its menu
    chooses the factor, each item with the rate the oversampled path then runs at, and
    "Advanced..." opens the settings window's oversampling tab. The text follows the
    "oversampling" parameter however it changes (automation, presets, undo, the settings
    window): a message-thread timer polls the parameter's value. */
class OversamplingControl : public juce::Component,
                            private FrameClockTimer
{
public:
    OversamplingControl (juce::AudioParameterChoice* parameter, PresetButtonLookAndFeel& presetLookAndFeel,
                         TopBarButtonLookAndFeel& buttonLookAndFeel, std::function<double()> sampleRateProvider);
    ~OversamplingControl() override;

    /** "OS: Nx" for the parameter's current choice; "OS: 1x" without a parameter. */
    juce::String getButtonText() const;
    void updateButtonText();
    void closeMenu();
    void showOversamplingMenu();
    /** The menu as shown, for a rate in Hz: the header, five factors, "Advanced...". */
    juce::PopupMenu buildMenu (double sampleRate);
    /** "2x (96k)": the factor with the oversampled rate in kHz, one decimal unless whole. */
    static juce::String factorItemText (int factor, double sampleRate);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::AudioParameterChoice* oversamplingParameter;
    std::function<double()> sampleRateProvider;
    std::function<void()> onAdvancedClicked;
    juce::TextButton button;

private:
    void timerCallback() override;
    void chooseFactor (int index);

    TopBarButtonLookAndFeel& topBarLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OversamplingControl)
};
