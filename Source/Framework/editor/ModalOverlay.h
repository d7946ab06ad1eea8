#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The plain dimming layer put over the editor while the settings window is open. */
class ModalOverlay : public juce::Component
{
public:
    ModalOverlay() = default;

    std::function<void()> onClick;
    juce::Image snapshot;
    float dimAmount = 0.0f;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
};
