#pragma once

#include "gui-components/FrameClockTimer.h"
#include "PollingTimer.h"
#include "SliderMouseListener.h"

#include "theme/SliderDefinition.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class CustomSlider;
class FrameworkProcessor;
class PanelManager;
namespace Theme { class ThemeManager; }

/** The editor's parameter sliders: one themed CustomSlider per continuous parameter of the
    processor, named and styled from the theme and the parameter bridge, kept in step with
    its parameter in both directions (edits are undoable host gestures; host and automation
    changes move the slider), linked to modulation sources, and placed by the theme.

    The editor content owns one, sets panelManager, calls createSliders once the theme has
    loaded, adds every slider to itself and calls layoutSliders from its layout pass.

    Parameter changes from any thread only raise a per-slider flag (no lock, no allocation,
    safe on the audio thread); a message-thread timer moves the sliders. Message thread for
    everything else. */
class SliderManager : public juce::AudioProcessorParameter::Listener,
                      public FrameClockTimer
{
public:
    explicit SliderManager (FrameworkProcessor& processor);
    ~SliderManager() override;

    // Creation (once per editor) and lookups
    void createSliders();
    std::unique_ptr<CustomSlider> createSingleSlider (juce::AudioParameterFloat* parameter, Theme::ThemeManager& theme);
    void configureSliderTextBox (CustomSlider* slider, const juce::String& unit, int width, int height);
    juce::String getThemeLookupID (const juce::String& parameterID) const;
    juce::Component* findSliderByParameterID (const juce::String& parameterID) const;
    juce::Slider* findSliderByThemeLookupID (const juce::String& themeLookupID) const;
    void createVirtualSlider (std::unique_ptr<juce::Slider> slider, const juce::String& themeLookupID, juce::Component* parent);
    void refreshSliderThemes();
    void reapplySliderTheme (juce::Slider* slider, const juce::String& themeLookupID, Theme::ThemeManager& theme);
    /** After a palette change: the colours the theme styling resolved once (the looks' text
        colours, the text boxes' colours) read again; looks, places and sizes stay. */
    void refreshSliderColours();
    /** The sliders as components, in creation order (for the debug report). */
    std::vector<juce::Component*> getSliderComponents() const;

    // Layout
    void layoutSliders (juce::Rectangle<int> contentArea);

    // Editing
    void attachSliderCallbacks (CustomSlider* slider, juce::AudioParameterFloat* parameter);
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    /** Moves the sliders whose parameters changed since the last poll (message thread; the
        sync timer calls it). */
    void pollParameterChanges();
    void syncVirtualSliders (juce::Slider* source);

    // Modulation links
    std::unique_ptr<SliderMouseListener> createSliderMouseListener (CustomSlider* slider, double defaultValue);
    void showSlotSliderModMenu (const juce::String& parameterID, juce::Point<int> screenPosition);
    void showMacroSliderMenu (const juce::String& parameterID, juce::Point<int> screenPosition);
    /** The menus as they are shown, and what their results do (for the menus' handlers). */
    juce::PopupMenu buildSlotSliderModMenu (const juce::String& parameterID) const;
    void handleSlotSliderModMenuResult (const juce::String& parameterID, int result);
    juce::PopupMenu buildMacroSliderMenu (const juce::String& parameterID) const;
    void handleMacroSliderMenuResult (const juce::String& parameterID, int macroIndex, int result);
    void setValueArcColour (juce::Component* component, int sourceType);
    void updateModulationDisplay (CustomSlider* slider, const juce::String& parameterID);
    /** Gives the slider its depth handle (once), wired to the parameter's modulation depth. */
    void addDepthControl (CustomSlider& slider, const juce::String& parameterID);
    void timerCallback() override;

    /** The 0..100 display of 0..1 macro and percent parameters. */
    static const juce::NormalisableRange<float> percentDisplayRange;
    /** The colour of a source type's value arc and depth handle; transparent for none. */
    static juce::Colour sourceColour (int sourceType);
    static constexpr int modulationTimerMs = 33;
    static constexpr int parameterSyncMs = 20;

    std::function<void()> onUndoRecorded;
    std::function<void()> onLfoSyncChanged;
    FrameworkProcessor& processor;
    std::vector<std::unique_ptr<juce::Slider>> sliders;
    std::vector<juce::AudioParameterFloat*> sliderParameters;
    std::vector<std::unique_ptr<SliderMouseListener>> mouseListeners;
    std::vector<juce::AudioParameterFloat*> listenedParameters;
    std::unordered_map<int, size_t> sliderIndexByParameter;
    std::unordered_map<juce::Slider*, std::vector<juce::Slider*>> virtualSliderLinks;
    std::shared_ptr<bool> alive;
    std::function<int (int)> onAddModulationSource;
    std::function<bool()> canAddModulationSource;
    std::unordered_map<juce::String, std::vector<size_t>> enabledWhenDependents;
    PanelManager* panelManager = nullptr;

private:
    // The palette the text boxes were made with: they take their colours only when made.
    std::map<juce::String, juce::Colour> textBoxPalette;

    /** The slider's definition, completed from "textToggle" for a slider toggle without a look. */
    Theme::SliderDefinition definitionFor (const juce::String& parameterID, const juce::String& themeLookupID,
                                           Theme::ThemeManager& theme) const;
    bool isSliderToggle (const juce::String& parameterID) const;
    juce::String themeLookupIDOf (const juce::Slider& slider) const;
    /** Makes the slider's text box again through its look, which colours it as it makes it. */
    static void renewTextBox (juce::Slider& slider);
    void applyLook (juce::Slider& slider, const Theme::SliderDefinition& definition, bool sliderToggle,
                    const juce::String& themeLookupID);
    void rebuildIndexes();
    void registerParameterListeners();
    void applyParameterValue (size_t sliderIndex);
    int dragSensitivityPixels() const;
    int arcColourTypeFor (const juce::String& parameterID) const;
    void showMenuAt (juce::PopupMenu menu, juce::Point<int> screenPosition, std::function<void (int)> handler);

    /** One flag per parameter slider, raised from any thread, cleared by the poll. */
    std::unique_ptr<std::atomic<bool>[]> pendingUpdates;
    size_t pendingUpdateCount = 0;
    std::atomic<bool> anyPendingUpdate { false };
    PollingTimer parameterSync;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderManager)
};
