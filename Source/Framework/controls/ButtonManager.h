#pragma once

#include "gui-components/FrameClockTimer.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

class FrameworkProcessor;
class PanelManager;
class SliderManager;

namespace Theme
{
    class ThemeManager;
}

/** The editor's buttons for parameters whose widget kind is "button" (momentary), "toggle" or
    "switch": creates them once the theme has loaded, keeps each in step with its parameter in
    both directions, places them from the theme (or in a grid) and lets the action system find
    them by theme lookup ID.

    Threads: parameterValueChanged may run on the audio thread. It only marks the parameter's
    slot in a table fixed before the first listener was added (no look-up, no lock, no
    allocation); a message-thread timer picks the marks up and updates the buttons. Everything
    else runs on the message thread. */
class ButtonManager : public juce::AudioProcessorParameter::Listener,
                      private FrameClockTimer
{
public:
    explicit ButtonManager (FrameworkProcessor& processor);
    ~ButtonManager() override;

    /** Once, after the theme has loaded; the caller adds every entry of getButtons() to itself. */
    void createButtons();

    /** The switch-children pass for every toggle and slider toggle; nothing while no slider
        manager is linked. */
    void syncSliderToggles();

    /** Sets every button's bounds: theme-placed buttons relative to the content area (or their
        panel's content area), the rest in a grid of up to five columns. */
    void layoutButtons (juce::Rectangle<int> contentArea);

    /** Re-reads the theme's placement and look of the "toggle" buttons. */
    void reapplyTheme();
    /** After a palette change: the text colour the theme styling resolved once, read again. */
    void refreshButtonColours();
    void placeButton (juce::Component* button, const juce::String& themeLookupID, Theme::ThemeManager& themeManager);

    juce::Button* findButtonByThemeLookupID (const juce::String& themeLookupID) const;
    juce::RangedAudioParameter* findParameterByID (const juce::String& parameterID) const;

    const std::vector<std::unique_ptr<juce::TextButton>>& getButtons() const noexcept { return buttons; }

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    /** How long a momentary button holds its parameter at 1.0, and how often the buttons
        follow changes from elsewhere. */
    static constexpr int momentaryHoldMs = 50;
    static constexpr int followIntervalMs = 15;

    FrameworkProcessor& processor;
    SliderManager* sliderManager = nullptr;
    PanelManager* panelManager = nullptr;

private:
    class ToggleButtonListener;

    void timerCallback() override;
    void pressMomentary (juce::RangedAudioParameter& parameter);
    void scheduleRelease (juce::RangedAudioParameter* parameter, double releaseAtMs);
    void runSwitchChildrenPass (const juce::String& parameterID, bool on);
    juce::String themeIDFor (const juce::String& parameterID) const;

    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    std::vector<juce::AudioParameterFloat*> buttonParameters;
    std::vector<juce::AudioProcessorParameter*> listenedParameters;
    std::vector<std::unique_ptr<ToggleButtonListener>> toggleListeners;
    std::unordered_map<int, size_t> buttonIndexByParameter;

    // Per processor parameter index, fixed before any listener is added: the button it drives
    // (or noButton / sliderToggle), and whether a change is waiting for the timer.
    static constexpr int noButton = -1;
    static constexpr int sliderToggle = -2;
    std::vector<int> roleByParameterIndex;
    std::unique_ptr<std::atomic<bool>[]> changedByParameterIndex;

    // Momentary parameters held at 1.0; set back to 0.0 when the manager goes first.
    std::vector<juce::RangedAudioParameter*> heldMomentaryParameters;

    std::shared_ptr<bool> alive;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonManager)
};
