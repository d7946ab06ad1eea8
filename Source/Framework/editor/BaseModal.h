#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A message shown inside the editor: covers its parent, dims it and draws a rounded box
    with the subclass's texts and one button at the bottom. A press outside the box or on
    the button calls onClose. */
class BaseModal : public juce::Component
{
public:
    explicit BaseModal (const juce::String& buttonText);
    ~BaseModal() override;

    /** The box, centred in the component. */
    juce::Rectangle<float> getModalBounds() const;

    std::function<void()> onClose;
    juce::Colour panelColour;
    juce::Typeface::Ptr typeface;
    juce::TextButton closeButton;
    juce::Image backgroundSnapshot;
    float dimOpacity = 0.75f;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

protected:
    virtual juce::Point<int> getModalSize() const { return { 400, 280 }; }
    virtual void paintContent (juce::Graphics&, juce::Rectangle<float> box) { juce::ignoreUnused (box); }
    virtual void layoutContent (juce::Rectangle<int> area) { juce::ignoreUnused (area); }

    /** Font (the theme's typeface, else the UI font), colour and justification of a text. */
    void styleLabel (juce::Label& label, float height, juce::Colour colour, juce::Justification justification) const;
    juce::Font getModalFont (float height, bool bold = false) const;

    /** The colours of a modal's own action button (download, replace), brighter than the
        closing button. */
    static void styleActionButton (juce::TextButton& button);

    /** White at the given alpha, as the modals' texts use it. */
    static juce::Colour white (float alpha) { return juce::Colours::white.withAlpha (alpha); }

    /** Takes a row of the given height from the top of area (never more than is left). */
    static juce::Rectangle<int> takeRow (juce::Rectangle<int>& area, int height) { return area.removeFromTop (height); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseModal)
};
