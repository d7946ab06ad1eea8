#pragma once

#include "VyrTextControlLookAndFeel.h"

#include <vector>

/** A choice parameter as a box with the current option and a small arrow, and the pop-up
    menu of options the slider opens on a click. */
class VyrDropdownLookAndFeel : public VyrTextControlLookAndFeel
{
public:
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    int getPopupMenuBorderSize() override  { return 1; }

    void themeChanged() override;

    /** The slider's options: the theme's "dropdownOptions", replaced by the slider's own
        "dropdownOptions" property when that is an array, else "Option 1".."Option N". */
    static std::vector<juce::String> optionsFor (const juce::Slider& slider, const Theme::SliderDefinition& definition);

    /** The text shown for the slider's value: its option, or "???" outside the list. */
    static juce::String selectedText (const juce::Slider& slider, const std::vector<juce::String>& options);

    static Theme::SliderStyleCache& styleCache();

protected:
    void drawControl (juce::Graphics&, juce::Rectangle<int> area, float proportion, juce::Slider&) override;

private:
    void resolveColours();
    juce::Font menuFont() const;

    bool coloursResolved = false;
    juce::Colour bodyText, accentPrimary, accentSecondary, menuBackground;
};
