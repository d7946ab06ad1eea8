#pragma once

#include "ABCompareSliderLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class ABCompareManager;

/** The A/B popup: save (or overwrite) the snapshot, blend between the values captured when
    blending started ("Current", slider left) and the snapshot (slider right), clear the
    snapshot. 250 × 150 pixels unscaled. While a snapshot exists it checks every 100 ms whether
    the settings left it, and pulses the "Snapshot" caption while "Overwrite Snapshot" is
    hovered and would change it. Message thread. */
class ABCompareMenuContent : public juce::Component,
                             private juce::Timer
{
public:
    ABCompareMenuContent (ABCompareManager& manager, juce::LookAndFeel* topBarLookAndFeel, std::function<void()> closeCallback);
    ~ABCompareMenuContent() override;

    void updateStatusLabels();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The "Snapshot" caption's opacity (0..1) for the current state and pulse phase. */
    float snapshotCaptionAlpha() const;

    struct Layout
    {
        juce::Rectangle<int> saveRow, firstSeparator, blendHeader, currentCaption, snapshotCaption, secondSeparator, clearRow;
    };
    const Layout& getLayout() const noexcept { return layout; }
    juce::Slider& getBlendSlider() noexcept { return *blendSlider; }
    const juce::Label& getCurrentStatus() const noexcept { return *currentStatus; }
    const juce::Label& getSnapshotStatus() const noexcept { return *snapshotStatus; }
    float getPulsePhase() const noexcept { return pulsePhase; }

    static constexpr int idleIntervalMs = 100;
    static constexpr int pulseIntervalMs = 30;
    static constexpr float pulseStep = 0.13f;

    std::function<void()> onClose;

private:
    void timerCallback() override;
    void saveSnapshot();
    void clearSnapshot();
    void blendSliderMoved();
    void updateHover (juce::Point<int> position, bool inside);
    void setInterval (int intervalMs);

    ABCompareManager& manager;
    ABCompareSliderLookAndFeel sliderLookAndFeel;
    std::unique_ptr<juce::Slider> blendSlider;
    std::unique_ptr<juce::Label> currentStatus, snapshotStatus;
    Layout layout;
    bool saveHover = false, clearHover = false;
    bool differs = false;
    float pulsePhase = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ABCompareMenuContent)
};
