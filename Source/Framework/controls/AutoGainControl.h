#pragma once

#include "AutoGainMenuContent.h"
#include "ScaledMenuWrapper.h"
#include "TopBarPopupHost.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class DSPGraphProcessor;

/** The top bar's "AUTO GAIN" button and the loudness popup it opens below itself. The button
    works only when the DSP graph has a loudness auto-gain unit. While the popup is open the
    control listens to every mouse click on the desktop and closes the popup on a click
    outside it and its button. Message thread. */
class AutoGainControl : public juce::Component
{
public:
    template <typename PresetButtonLook, typename TopBarButtonLook>
    AutoGainControl (DSPGraphProcessor* graphProcessor, juce::AudioParameterFloat* manualGain,
                     juce::AudioParameterFloat* correction, juce::AudioParameterChoice* speed,
                     PresetButtonLook& presetLookAndFeel, TopBarButtonLook& topBarLookAndFeel)
        : graph (graphProcessor), manualGainParameter (manualGain), correctionParameter (correction),
          speedParameter (speed), presetNameLookAndFeel (&presetLookAndFeel), topBarButtonLookAndFeel (&topBarLookAndFeel)
    {
        createButton();
    }

    ~AutoGainControl() override;

    void showAutoGainAdvancedMenu();
    void closeAdvancedMenu();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Puts a freshly built popup on screen below the button: a temporary window of its own
        (TopBarPopupHost::openBelow). Replaceable where there is no desktop to open it on. */
    std::function<void (juce::Component& popup, const juce::Component& button, int width, int height)> placePopup {
        TopBarPopupHost::openBelow
    };

    juce::TextButton* getButton() const noexcept { return button.get(); }
    ScaledMenuWrapper<AutoGainMenuContent>* getPopup() const noexcept { return popup.get(); }

    static constexpr int popupWidth = 250;
    static constexpr int popupHeight = 250;

private:
    void createButton();
    bool hasAutoGainUnit() const;

    DSPGraphProcessor* graph;
    juce::AudioParameterFloat* manualGainParameter;
    juce::AudioParameterFloat* correctionParameter;
    juce::AudioParameterChoice* speedParameter;
    juce::LookAndFeel* presetNameLookAndFeel;
    juce::LookAndFeel* topBarButtonLookAndFeel;
    std::unique_ptr<juce::TextButton> button;
    std::unique_ptr<ScaledMenuWrapper<AutoGainMenuContent>> popup;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoGainControl)
};
