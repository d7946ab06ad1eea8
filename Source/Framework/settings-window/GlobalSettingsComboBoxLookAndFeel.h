#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace GlobalSettingsLAF
{
    /** The settings window's combo boxes and their menus: dark flat boxes with a thin border,
        a small triangle, a dot for the ticked item. */
    class ComboBoxLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
        void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                const juce::Colour* textColour) override;
        juce::Font getPopupMenuFont() override;
        void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                           int buttonW, int buttonH, juce::ComboBox&) override;
        juce::Font getComboBoxFont (juce::ComboBox&) override;
    };
}
