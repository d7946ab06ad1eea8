/*
 * Builds read-only mirror sliders. execute checks that exactly one source is named and makes a
 * disabled rotary slider that ignores the mouse, with the source's range and current value. It
 * then keeps the mirror in step, through a VirtualSliderListener for a slider or through the
 * button's onClick for a button. The handler owns the listeners and links, and the sources object
 * takes ownership of the mirror itself.
 */
#include "VirtualSliderHandler.h"

namespace Actions
{
    VirtualSliderHandler::VirtualSliderListener::VirtualSliderListener (juce::Slider* mirror, juce::Slider* source)
        : virtualSlider (mirror), sourceSlider (source)
    {
    }

    VirtualSliderHandler::VirtualSliderListener::~VirtualSliderListener()
    {
        // If the source slider is already gone, there is nothing to detach from.
        if (auto* source = sourceSlider.getComponent())
            source->removeListener (this);
    }

    void VirtualSliderHandler::VirtualSliderListener::sliderValueChanged (juce::Slider* changed)
    {
        // Copies only from the slider this listener was made for, and only while the mirror still
        // exists; dontSendNotification keeps the mirror's own listeners quiet.
        if (changed == sourceSlider.getComponent() && virtualSlider != nullptr)
            virtualSlider->setValue (changed->getValue(), juce::dontSendNotification);
    }

    bool VirtualSliderHandler::validateParams (const juce::var& params)
    {
        if (! params.isObject())
            return false;
        const bool hasSlider = params.getProperty ("sourceSlider", {}).toString().isNotEmpty();
        const bool hasButton = params.getProperty ("sourceButton", {}).toString().isNotEmpty();
        // Passes only when exactly one of the two ids is a non-empty string, so naming both fails,
        // and so does naming neither.
        return hasSlider != hasButton;
    }

    void VirtualSliderHandler::execute (const juce::var& params, const ActionContext&, juce::Component* host, ActionManager&)
    {
        // Without a host or a sources object there is nowhere to place the mirror.
        if (host == nullptr || sources == nullptr)
            return;

        const auto sourceSliderId = params.getProperty ("sourceSlider", {}).toString();
        const auto sourceButtonId = params.getProperty ("sourceButton", {}).toString();
        // The same exactly-one rule as validateParams, checked before anything is created.
        if (sourceSliderId.isEmpty() == sourceButtonId.isEmpty())
            return;
        // The name defaults to "virtualSlider" when the params give no id.
        const auto id = params.getProperty ("virtualSliderId", "virtualSlider").toString();

        auto mirror = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
        mirror->setName (id);
        mirror->setInterceptsMouseClicks (false, false);
        mirror->setEnabled (false);

        if (sourceSliderId.isNotEmpty())
        {
            auto* source = sources->findSliderByThemeLookupID (sourceSliderId);
            if (source == nullptr)
                return;
            // The step is fixed at 0.01 whatever the source's step: a 0..10 source gives a 0..10
            // mirror that moves in 0.01 steps.
            mirror->setRange (source->getMinimum(), source->getMaximum(), 0.01);
            mirror->setTextValueSuffix (source->getTextValueSuffix());
            mirror->getProperties().set ("sourceSlider", sourceSliderId);
            mirror->setValue (source->getValue(), juce::dontSendNotification);
            // The listener is registered on the source and kept in the handler's list before the
            // mirror's ownership moves to sources; it then reaches the mirror through its
            // SafePointer.
            auto listener = std::make_unique<VirtualSliderListener> (mirror.get(), source);
            source->addListener (listener.get());
            listeners.push_back (std::move (listener));
            sources->adoptVirtualSlider (std::move (mirror), id, host, source);
            return;
        }

        auto* button = sources->findButtonByThemeLookupID (sourceButtonId);
        if (button == nullptr)
            return;
        // The button's toggle state maps to 0 for off and 1 for on.
        mirror->setRange (0.0, 1.0, 0.01);
        mirror->getProperties().set ("sourceButton", sourceButtonId);
        mirror->setValue (button->getToggleState() ? 1.0 : 0.0, juce::dontSendNotification);

        auto link = std::make_unique<ButtonLink>();
        link->virtualSlider = mirror.get();
        link->sourceButton = button;
        // Replaces any onClick the button already had. The SafePointers are captured by value, so
        // a click after the mirror or the button is deleted does nothing.
        button->onClick = [mirrorSlider = link->virtualSlider, sourceButton = link->sourceButton]
        {
            if (mirrorSlider != nullptr && sourceButton != nullptr)
                mirrorSlider->setValue (sourceButton->getToggleState() ? 1.0 : 0.0, juce::dontSendNotification);
        };
        buttonLinks.push_back (std::move (link));
        // A null source tells the owner that this mirror follows a button.
        sources->adoptVirtualSlider (std::move (mirror), id, host, nullptr);
    }
}
