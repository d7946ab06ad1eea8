#pragma once

#include "OversamplingControl.h"
#include "controls/ABCompareControl.h"
#include "controls/AutoGainControl.h"
#include "PresetBar.h"
#include "PresetButtonLookAndFeel.h"
#include "TopBarButtonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class FrameworkProcessor;

/** The strip along the top of the editor: corner image, logo or product name, the preset bar
    in the middle and a row of square buttons at the right (undo, redo, auto gain,
    oversampling, A/B, settings). Creates them once the theme is loaded, owns them, lays them
    out from the theme's "topBar" section and keeps undo and redo enabled as the processor's
    undo manager allows. Message thread only. */
class TopBarManager
{
public:
    TopBarManager (FrameworkProcessor& processor, PresetButtonLookAndFeel& presetLookAndFeel,
                   TopBarButtonLookAndFeel& buttonLookAndFeel, ABCompareManager* abCompareManager = nullptr);
    ~TopBarManager();

    void createComponents();
    /** Adds the existing components to the content, in their stacking order. */
    void addComponentsTo (juce::Component& content);
    void layoutComponents (juce::Rectangle<int> topBarArea, int width);
    void updateUndoRedoButtons();
    /** Hands the preset bar (when it exists) its menu and error callbacks. */
    void setPresetCallbacks (std::function<void()> showPresetMenu, std::function<void()> showPresetFunctionsMenu,
                             ErrorCallback onError);
    /** The product name's text, font and colour from the current theme. */
    void applyPluginNameStyle();

    /** The corner image as a button, whichever variant the theme made; null when none. */
    juce::Button* getCornerButton() const;

    static juce::Path makeUndoIcon();
    static juce::Path makeRedoIcon();
    static juce::Path makeSettingsIcon();

    FrameworkProcessor& processor;
    PresetButtonLookAndFeel* presetButtonLookAndFeel;
    TopBarButtonLookAndFeel* topBarButtonLookAndFeel;

    std::unique_ptr<juce::TextButton> undoButton, redoButton;
    juce::Path undoIcon, redoIcon;
    std::unique_ptr<juce::TextButton> settingsButton;
    /** Only when the DSP graph has a loudness auto-gain unit. */
    std::unique_ptr<AutoGainControl> autoGainControl;
    std::unique_ptr<PresetBar> presetBar;
    std::unique_ptr<OversamplingControl> oversamplingControl;
    std::unique_ptr<juce::DrawableButton> cornerButton;
    std::unique_ptr<juce::ImageButton> cornerImageButton;
    std::unique_ptr<juce::Label> pluginNameLabel;
    std::unique_ptr<juce::DrawableButton> logoButton;
    std::unique_ptr<juce::ImageComponent> logoImage;
    /** Only when the content has an A/B snapshot manager. */
    std::unique_ptr<ABCompareControl> abCompareControl;
    ABCompareManager* abCompareManager;
    juce::Path settingsIcon;

private:
    std::unique_ptr<juce::TextButton> makeIconButton (const juce::String& name, const juce::Path& icon);
    void createCorner();
    void createLogoOrName();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopBarManager)
};
