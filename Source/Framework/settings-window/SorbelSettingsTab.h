#pragma once

#include "GlobalSettingsButtonLookAndFeel.h"
#include "GlobalSettingsComboBoxLookAndFeel.h"
#include "SettingsTabBase.h"

#include <array>
#include <functional>

/** "Color Palette": recolours the editor through four palette entries of the theme, each with
    a swatch that opens a colour picker, and eight ready-made palettes. Every change reaches
    the theme at once and is reported to the controller, which stores it. */
class SorbelSettingsTab : public SettingsTabBase
{
public:
    /** Primary, secondary, text and background colours as ARGB. */
    using DefaultPalette = std::array<juce::uint32, 4>;

    struct Preset
    {
        const char* name;
        DefaultPalette colours;
    };

    /** The palette entry each colour edits, in the order primary, secondary, text, background. */
    static const std::array<const char*, 4> paletteEntries;
    /** The preset buttons after "Default", in grid order. */
    static const std::array<Preset, 7> presets;

    SorbelSettingsTab (GlobalSettingsLAF::ComboBoxLookAndFeel&, GlobalSettingsLAF::ButtonLookAndFeel&, DefaultPalette);
    ~SorbelSettingsTab() override;

    juce::String getTabName() const override { return "Color Palette"; }

    void setPrimaryColour (juce::Colour);
    void setSecondaryColour (juce::Colour);
    void setTextColour (juce::Colour);
    void setBackgroundColour (juce::Colour);
    /** Sets colour `which` (0 primary .. 3 background) without reporting it. */
    void setColour (int which, juce::Colour);
    /** Sets all four, then reports them in order. */
    void applyPalette (const DefaultPalette& colours);
    /** Reports colour `which` through its change callback. */
    void reportColour (int which);
    void showColorPicker (int which);

    juce::Colour getColour (int which) const { return juce::Colour (currentColours[(size_t) which]); }

    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void (juce::Colour)> onPrimaryChanged, onSecondaryChanged, onTextChanged, onBackgroundChanged;
    std::function<void()> onColoursApplied;

    std::array<juce::Label, 4> rowLabels;
    std::array<juce::TextButton, 4> swatches;
    juce::Label presetsTitle;
    std::array<juce::TextButton, 8> presetButtons;

private:
    GlobalSettingsLAF::ComboBoxLookAndFeel& comboBoxLookAndFeel;
    GlobalSettingsLAF::ButtonLookAndFeel& buttonLookAndFeel;
    DefaultPalette currentColours {};
    DefaultPalette defaultPalette;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SorbelSettingsTab)
};
