/*
 * Keeps a knob's value label on the knob's display name at rest, and on its formatted value while
 * the pointer is over the knob or the knob is pressed or dragged. The mouse callbacks decide which
 * text to show. The dragging flag stops an exit during a drag from reverting the label, and
 * entering one knob can revert the other knobs in the peer registry. After a label edit, and for a
 * new text box, the update is posted to the message loop behind a SafePointer, because the knob
 * may be gone by then. After detach clears slider, the mouse callbacks return early.
 */
#include "HoverTextMouseListener.h"

#include "ValueText.h"

namespace
{
    // The value label is taken to be the first Label among the knob's direct children; null if
    // there is none.
    juce::Label* firstLabelChild (juce::Component& component)
    {
        for (auto* child : component.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }

    juce::String displayNameOf (const juce::Component& slider)
    {
        return slider.getProperties().getWithDefault ("displayName", juce::String()).toString();
    }

    void repaintInParent (juce::Component& component)
    {
        if (auto* parent = component.getParentComponent())
            parent->repaint (component.getBoundsInParent());
    }
}

HoverTextMouseListener::HoverTextMouseListener (juce::Component& sliderToServe, Style behaviour, const Registry* peerRegistry)
    : slider (&sliderToServe), style (behaviour), peers (peerRegistry)
{
}

juce::Label* HoverTextMouseListener::findValueLabel() const
{
    return slider != nullptr ? firstLabelChild (*slider) : nullptr;
}

juce::String HoverTextMouseListener::valueText() const
{
    // Only a juce::Slider has a value; any other component yields an empty text.
    auto* s = dynamic_cast<juce::Slider*> (slider);
    if (s == nullptr)
        return {};

    // Value and interval are multiplied by the same scale, so the step used for formatting matches
    // the number shown.
    const auto scale = percentTextScale (*s);
    auto text = formatValueText (s->getValue() * scale, s->getInterval() * scale);
    const auto unit = style.unitFromSuffix ? s->getTextValueSuffix()
                                           : s->getProperties().getWithDefault ("unit", juce::String()).toString();
    // The unit is appended with no space, e.g. "25" and "%" give "25%"; an empty unit adds
    // nothing.
    if (unit.isNotEmpty())
        text << unit;
    return text;
}

void HoverTextMouseListener::setLabelText (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    if (style.repaintsParent)
        repaintSliderArea();
}

void HoverTextMouseListener::repaintSliderArea()
{
    if (slider != nullptr)
        repaintInParent (*slider);
}

void HoverTextMouseListener::showValueText()
{
    auto* label = findValueLabel();
    // A label being edited is left alone so the user's typing is not overwritten.
    if (label != nullptr && ! label->isBeingEdited())
        setLabelText (*label, valueText());
}

void HoverTextMouseListener::showDisplayName()
{
    auto* label = findValueLabel();
    if (label == nullptr || label->isBeingEdited())
        return;
    const auto name = displayNameOf (*slider);
    // An empty display name leaves the label as it is rather than blanking it.
    if (name.isNotEmpty())
        setLabelText (*label, name);
}

void HoverTextMouseListener::mouseEnter (const juce::MouseEvent&)
{
    if (slider == nullptr)
        return;

    if (style.restoresPeersOnEnter && peers != nullptr)
        peers->forEach ([this] (juce::Component& other, HoverTextMouseListener& listener)
                        {
                            if (&listener != this && ! other.isMouseOver (true))
                                listener.showDisplayName();
                        });
    showValueText();
}

void HoverTextMouseListener::mouseDown (const juce::MouseEvent&)
{
    if (slider == nullptr)
        return;
    // mouseDown and mouseDrag both set dragging, so mouseExit ignores leaving the knob while it is
    // held.
    dragging = true;
    showValueText();
}

void HoverTextMouseListener::mouseDrag (const juce::MouseEvent&)
{
    if (slider == nullptr)
        return;
    dragging = true;
    showValueText();
}

void HoverTextMouseListener::mouseUp (const juce::MouseEvent&)
{
    if (slider == nullptr)
        return;
    dragging = false;
    // On release the label stays on the value if the pointer is still over the knob or one of its
    // children; otherwise it returns to the name.
    if (! slider->isMouseOver (true))
        showDisplayName();
}

void HoverTextMouseListener::mouseExit (const juce::MouseEvent& event)
{
    // While the knob is held, leaving does nothing; mouseUp decides afterwards.
    if (slider == nullptr || dragging || slider->isMouseButtonDown())
        return;

    // Moving onto a child (the value label) is not leaving the knob.
    const auto position = slider->getLocalPoint (event.eventComponent, event.position);
    // The position is converted into the knob's space because eventComponent may be the label
    // child.
    if (slider->getLocalBounds().toFloat().contains (position))
        return;

    showDisplayName();
}

void HoverTextMouseListener::editorHidden (juce::Label*, juce::TextEditor&)
{
    // The update runs after the editor has been torn down, through a temporary listener with no
    // peers. The copied style keeps the repaint behaviour, and the SafePointer drops the update if
    // the knob was deleted in the meantime.
    juce::Component::SafePointer<juce::Component> safeSlider (slider);
    const auto behaviour = style;
    juce::MessageManager::callAsync ([safeSlider, behaviour]
                                     {
                                         if (safeSlider == nullptr)
                                             return;
                                         HoverTextMouseListener update (*safeSlider, behaviour, nullptr);
                                         update.showValueText();
                                     });
}

void HoverTextMouseListener::showDisplayNameSoon (juce::Slider& slider)
{
    juce::Component::SafePointer<juce::Component> safeSlider (&slider);
    // Unlike showDisplayName, this does not check whether the label is being edited, and it
    // repaints the parent whatever the Style says.
    juce::MessageManager::callAsync ([safeSlider]
                                     {
                                         if (safeSlider == nullptr)
                                             return;
                                         auto* label = firstLabelChild (*safeSlider);
                                         const auto name = displayNameOf (*safeSlider);
                                         if (label == nullptr || name.isEmpty())
                                             return;
                                         label->setText (name, juce::dontSendNotification);
                                         repaintInParent (*safeSlider);
                                     });
}

void HoverTextMouseListener::detach (juce::Component& slider, HoverTextMouseListener& listener)
{
    slider.removeMouseListener (&listener);
    // The label normally dies with its knob; when it does not (an editor's clean-up runs
    // first), it must not keep a listener that is about to be deleted.
    if (auto* label = firstLabelChild (slider))
        label->removeListener (&listener);
    // With slider cleared, any mouse callback that still reaches this listener returns early.
    listener.slider = nullptr;
}
