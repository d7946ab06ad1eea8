#pragma once

#include "PresetButtonLookAndFeel.h"
#include "TopBarButtonLookAndFeel.h"
#include "processor/GlobalSettingsStore.h"
#include "processor/PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The preset strip of the top bar: the current preset's name (a click asks for the preset
    menu), a functions button (asks for the preset functions menu) and previous and next
    buttons that step through every preset of the folder tree, wrapping around, and load it. */
class PresetBar : public juce::Component
{
public:
    PresetBar (PresetManager& presetManager, PresetButtonLookAndFeel& presetLookAndFeel,
               TopBarButtonLookAndFeel& buttonLookAndFeel);
    ~PresetBar() override;

    /** Shows the preset manager's current name ("Default" when none). */
    void refreshPresetName();
    void setFunctionsMenuOpen (bool open);
    void loadPreviousPreset();
    void loadNextPreset();
    /** The presets in the order the arrows visit them (and the preset menu lists them). */
    juce::Array<juce::File> collectPresetFiles() const;

    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void()> onShowPresetMenu;
    std::function<void()> onShowPresetFunctionsMenu;
    ErrorCallback onPresetLoadError;

    PresetManager& presetManager;
    juce::TextButton functionsButton, nameButton, previousButton, nextButton;
    juce::Path functionsIcon, previousIcon, nextIcon;

private:
    void loadPresetAt (int step);

    TopBarButtonLookAndFeel& topBarLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBar)
};
