#pragma once

#include "AutoGainSliderLookAndFeel.h"
#include "SliderMouseListener.h"
#include "look-and-feels/CustomSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class DSPGraphProcessor;
class LUFSAutoGainAdvancedDSP;

/** The loudness popup below the "AUTO GAIN" button: the input and output loudness, a row that
    sets the correction that matches them, the correction itself with its reset and slider, a
    reset of the measurements and the measurement speed. Its layout is 250 pixels wide at any
    zoom (the ScaledMenuWrapper scales it). Reads the loudness engine's readings every 33 ms
    without a lock and changes the audio side only through the three parameters and the two
    measurement reset requests. Message thread. */
class AutoGainMenuContent : public juce::Component,
                            private juce::Timer
{
public:
    AutoGainMenuContent (LUFSAutoGainAdvancedDSP* autoGainDSP, DSPGraphProcessor* graph,
                         juce::AudioParameterFloat* manualGain, juce::AudioParameterFloat* correction,
                         juce::AudioParameterChoice* speed, juce::LookAndFeel* topBarLookAndFeel,
                         std::function<void()> closeCallback);
    ~AutoGainMenuContent() override;

    /** Refreshes the match and correction texts, their flags, the readouts and the slider. */
    void updateReadouts();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int refreshIntervalMs = 33;
    static const std::array<const char*, 3> speedNames;

    /** The rows resized() computes, in content coordinates. */
    struct Layout
    {
        juce::Rectangle<int> matchRow, correctionRow, firstSeparator, lufsHeader, lufsArea, secondSeparator, speedHeader;
        std::array<juce::Rectangle<int>, 3> speedRows;
    };
    const Layout& getLayout() const noexcept { return layout; }
    const juce::String& getMatchText() const noexcept { return matchText; }
    const juce::String& getCorrectionText() const noexcept { return correctionText; }
    bool isMatchDisabled() const noexcept { return matchDisabled; }
    bool isCorrectionZero() const noexcept { return correctionIsZero; }
    const juce::Label& getInputReadout() const noexcept { return *inputReadout; }
    const juce::Label& getOutputReadout() const noexcept { return *outputReadout; }
    CustomSlider& getCorrectionSlider() noexcept { return *correctionSlider; }
    SliderMouseListener& getSliderMouseListener() noexcept { return *sliderMouseListener; }

    std::function<void()> onClose;

private:
    struct Readings
    {
        float input, output, correction;
    };

    void timerCallback() override { updateReadouts(); }
    Readings read() const;
    int currentMode() const;
    void updateHover (juce::Point<int> position, bool inside);
    void selectSpeed (int index);
    void matchInputGain();
    void resetCorrection();
    void resetMeasurements();
    void writeDecibels (juce::AudioParameterFloat* parameter, float dB);

    LUFSAutoGainAdvancedDSP* dsp;
    DSPGraphProcessor* graph;
    juce::AudioParameterFloat* manualGainParameter;
    juce::AudioParameterFloat* correctionParameter;
    juce::AudioParameterChoice* speedParameter;
    std::unique_ptr<juce::Label> inputReadout, outputReadout;
    AutoGainSliderLookAndFeel sliderLookAndFeel;
    std::unique_ptr<CustomSlider> correctionSlider;
    std::unique_ptr<SliderMouseListener> sliderMouseListener;
    bool updatingSlider = false;
    Layout layout;
    std::array<bool, 3> speedHover {};
    bool matchHover = false, correctionHover = false;
    bool matchDisabled = false, correctionIsZero = true;
    bool lufsHover = false;
    juce::String correctionText { "Correction: 0.0dB" };
    juce::String matchText { "Match Input Gain" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoGainMenuContent)
};
