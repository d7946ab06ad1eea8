#pragma once

#include "FrameClockTimer.h"
#include "GUIComponentBase.h"
#include "theme/ThemeManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace GUIComponents
{
    /** One horizontal bar editing a frequency range held in two parameters: its left half
        sweeps the low parameter over its whole range, its right half the high one, and the
        span between the two handles is filled. The parameters are the ones whose theme IDs
        the theme names ("range_low" and "range_high" unless it says otherwise); changes from
        elsewhere (automation, presets, undo) show at the next 30 Hz poll. */
    class VyrRangeSliderComponent : public GUIComponentBase,
                                    private juce::AudioProcessorParameter::Listener,
                                    public Theme::ThemeManager::Listener,
                                    private FrameClockTimer
    {
    public:
        enum Handle { none = 0, low = 1, high = 2 };

        VyrRangeSliderComponent();
        ~VyrRangeSliderComponent() override;

        std::string getTypeName() const override { return "VyrRangeSlider"; }
        void setProcessor (FrameworkProcessor*) override;
        void initialise() override;
        void applyTheme() override;

        void paint (juce::Graphics&) override;
        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

        /** Which handle's half of the bar a point lies in; none outside the bar. */
        int hitTestHandle (float x, float y) const;
        /** The value a drag at x gives the handle, 0..1 over its half of the bar. */
        float proportionForDrag (int handle, float x) const;
        /** "20Hz", "999Hz", "1.0kHz", "22.0kHz". */
        static juce::String formatFrequency (float value);

        juce::AudioParameterFloat* getLowParameter() const noexcept { return lowParameter; }
        juce::AudioParameterFloat* getHighParameter() const noexcept { return highParameter; }
        float getLowValue() const noexcept { return lowValue; }
        float getHighValue() const noexcept { return highValue; }
        int getHoverHandle() const noexcept { return hoverHandle; }

    private:
        void themeChanged() override;
        void parameterValueChanged (int, float) override;
        void parameterGestureChanged (int, bool) override {}
        void timerCallback() override;

        void bindParameters();
        void releaseParameters();
        void syncFromParameters();
        juce::AudioParameterFloat* parameterOf (int handle) const;

        FrameworkProcessor* processor = nullptr;
        juce::AudioParameterFloat* lowParameter = nullptr;
        juce::AudioParameterFloat* highParameter = nullptr;
        juce::String lowParameterID { "range_low" };
        juce::String highParameterID { "range_high" };
        float lowProportion = 0.0f, highProportion = 1.0f;
        float lowValue = 20.0f, highValue = 22000.0f;
        int dragHandle = none, hoverHandle = none;
        bool dragging = false;
        // Set by parameter changes on any thread, the audio thread included; the message
        // thread polls it, so a change costs the caller neither a lock nor an allocation.
        std::atomic<bool> parametersChanged { false };
        float barWidth = 140.0f, barLeftOffset = 0.0f, handleSize = 8.0f;
        bool showLabels = true;
        juce::Font labelFont;
        juce::Colour trackColour { 0x00000000 };
        juce::Colour fillColour { 0xffff8c45 };
        juce::Colour fillHoverColour { 0xff45ddff };
        juce::Colour handleColour { 0xff45ddff };
        juce::Colour handleHoverColour { 0xffffffff };
        juce::Colour textColour { 0xffff8c45 };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrRangeSliderComponent)
    };
}
