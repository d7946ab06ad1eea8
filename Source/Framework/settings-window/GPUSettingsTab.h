#pragma once

#include "GlobalSettingsComboBoxLookAndFeel.h"
#include "SettingsTabBase.h"

#include <functional>

/** "Display": the renderer the editor uses when it next opens, the renderer the open editor
    runs with, and the OpenGL driver the editor last recorded. */
class GPUSettingsTab : public SettingsTabBase
{
public:
    explicit GPUSettingsTab (GlobalSettingsLAF::ComboBoxLookAndFeel&);
    ~GPUSettingsTab() override;

    juce::String getTabName() const override { return "Display"; }

    void setActiveRenderer (const juce::String& name);
    /** "vendor | renderer | version" as the editor records it, "Apple Metal", or empty. */
    void setDriverInfo (const juce::String& info);

    /** Renderer entry of a stored renderer name. */
    int getRendererEntry (const juce::String& stored) const;

    void resized() override;

    std::function<void (const juce::String&)> onRendererChanged;

    juce::Label title, statusLabel, statusValue;
    juce::Label vendorCaption, vendorValue, rendererCaption, rendererValue, versionCaption, versionValue;
    juce::Label rendererLabel;
    juce::ComboBox rendererBox;
    juce::Label note;
    juce::String fallbackRenderer { "Software" };
    juce::String activeRenderer { "Software" };

private:
    void showDriverRows (bool vendorAndRenderer, bool version);

    GlobalSettingsLAF::ComboBoxLookAndFeel& comboBoxLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GPUSettingsTab)
};
