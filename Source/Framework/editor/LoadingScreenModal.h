#pragma once

#include "BaseModal.h"

/** Covers the editor while the theme loads: black with a turning three-quarter arc. The
    user cannot dismiss it. */
class LoadingScreenModal : public BaseModal,
                           private juce::Timer
{
public:
    LoadingScreenModal();
    ~LoadingScreenModal() override;

    float spinnerAngle = 0.0f;

    void paint (juce::Graphics&) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent&) override {}

    /** One spinner step (what the 16 ms timer does). */
    void advanceSpinner();

protected:
    juce::Point<int> getModalSize() const override { return { getWidth(), getHeight() }; }

private:
    void timerCallback() override { advanceSpinner(); }
};
