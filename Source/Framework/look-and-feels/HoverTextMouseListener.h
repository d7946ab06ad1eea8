#pragma once

#include "ComponentListenerRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Switches a knob's value label between the knob's display name (at rest) and its value
    (while the pointer is over the knob or the knob is held), and back to the value after an
    edit of the label ends. One per knob; it lives in its look's hover registry, which detaches
    it when the knob is deleted. */
class HoverTextMouseListener : public juce::MouseListener,
                               public juce::Label::Listener
{
public:
    using Registry = ComponentListenerRegistry<HoverTextMouseListener>;

    /** Where the filmstrip knob and the opacity slider differ. */
    struct Style
    {
        /** Entering this knob returns the labels of every other knob in `peers` to their names. */
        bool restoresPeersOnEnter = true;
        /** The unit after the value: the slider's text value suffix instead of its "unit". */
        bool unitFromSuffix = false;
        /** Repaint the knob's area in its parent after changing the label. */
        bool repaintsParent = true;
    };

    HoverTextMouseListener (juce::Component& sliderToServe, Style behaviour, const Registry* peerRegistry);

    juce::Label* findValueLabel() const;
    void showValueText();
    void showDisplayName();

    /** The value followed directly by the unit, as the label shows it while hovered. */
    juce::String valueText() const;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label*, juce::TextEditor&) override {}
    void editorHidden (juce::Label*, juce::TextEditor&) override;

    /** Puts the label on the display name as soon as the message loop runs (a new text box
        starts with whatever JUCE put there). */
    static void showDisplayNameSoon (juce::Slider& slider);

    /** Detaches a listener from its knob and the knob's label; the registry's clean-up. */
    static void detach (juce::Component& slider, HoverTextMouseListener& listener);

    juce::Component* slider = nullptr;
    bool dragging = false;

private:
    void setLabelText (juce::Label& label, const juce::String& text);
    void repaintSliderArea();

    Style style;
    const Registry* peers = nullptr;
};
