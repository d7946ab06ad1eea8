#pragma once

#include "FrameClockTimer.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class FrameworkProcessor;

/** Publishes the level of one DSP output and the value of a first threshold control to the
    sliders of up to two threshold controls, as the component properties "meterMinDb",
    "meterMaxDb", "meterInputDb" and "threshold1Value", so a slider painter can draw the input
    level against the threshold. Polls on a 16 ms message-thread timer. */
class ThresholdMeterUpdater : private FrameClockTimer
{
public:
    /** The slider of a parameter ID, or null (the slider manager's look-up). */
    using SliderFinder = std::function<juce::Slider* (const juce::String& parameterID)>;

    ThresholdMeterUpdater (SliderFinder findSlider, FrameworkProcessor& processor);
    ~ThresholdMeterUpdater() override;

    /** Finds the input zone, publishes the range to the sliders already known, starts polling. */
    void initialise();
    /** One poll (the timer's work): finds missing sliders, publishes a moved input level. */
    void poll();

    juce::String thresholdID, threshold2ID, inputID;
    float minDb = -60.0f;
    float maxDb = 0.0f;
    juce::Slider* thresholdComponent = nullptr;
    juce::Slider* threshold2Component = nullptr;
    const double* inputZone = nullptr;
    float lastInputDb = -100.0f;

private:
    void timerCallback() override { poll(); }
    void publishRange (juce::Component&) const;
    void discover (juce::Slider*& slider, const juce::String& themeID);

    SliderFinder findSlider;
    FrameworkProcessor& processor;
};
