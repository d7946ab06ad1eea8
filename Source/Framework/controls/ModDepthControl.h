#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The small triangle in a modulated slider's top-right corner: dragging it up or down sets
    the modulation depth (-1..1; 140 pixels for the whole range, 420 with Shift), a
    double-click sets it back to 1. It takes clicks only while the source is bipolar. */
class ModDepthControl : public juce::Component
{
public:
    ModDepthControl();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** Called with the new depth after a drag or double-click changed it. */
    std::function<void (float)> onDepthChanged;
    float depth = 1.0f;
    float depthAtMouseDown = 1.0f;
    float mouseDownY = 0.0f;
    bool interactive = true;
    juce::Colour colour { 0xff40c8b4 };

private:
    bool isHot() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModDepthControl)
};
