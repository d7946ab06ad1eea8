#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A dark rounded combo box with a gold focus outline and a chevron, and menu colours to
    match. Fixed colours: it does not read the theme. */
class ThemedComboBoxLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ThemedComboBoxLookAndFeel();

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::Font getPopupMenuFont() override;

    /** Where the chevron of a box of this size goes. */
    static juce::Rectangle<float> arrowArea (int width, int height);

    const juce::Colour background { 0xff2a2d30 };
    const juce::Colour hoverBackground { 0xff34383c };
    const juce::Colour outline { 0x33ffffff };
    const juce::Colour focusedOutline { 0x66d4af37 };
    const juce::Colour text { 0xffeaeaea };
    const juce::Colour mutedText { 0x80ffffff };
    const juce::Colour arrow { 0xccffffff };
    const juce::Colour menuBackground { 0xff202326 };
    const juce::Colour accent { 0xffd4af37 };
    const float cornerRadius = 4.0f;
};
