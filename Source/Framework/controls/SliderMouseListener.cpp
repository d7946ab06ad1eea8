/*
 * Adds settings-driven drag sensitivity, a fine-drag mode, a right-click reset and double-click
 * text entry to the CustomSlider it listens to. mouseDown and mouseDrag recompute the full-range
 * drag distance from the modifiers held at each event. mouseUp puts back the unmodified distance,
 * so the next drag starts coarse. With a null slider every handler does nothing.
 */
#include "SliderMouseListener.h"

#include "look-and-feels/CustomSlider.h"

namespace
{
    constexpr int defaultSensitivity = 200;
    constexpr int fineFactor = 4;
}

SliderMouseListener::SliderMouseListener (CustomSlider* s, double value, std::function<int()> sensitivity)
    : slider (s), defaultValue (value), getDragSensitivity (std::move (sensitivity))
{
}

int SliderMouseListener::baseSensitivity() const
{
    // juce::Slider needs at least one pixel for the full range.
    return juce::jmax (1, getDragSensitivity != nullptr ? getDragSensitivity() : defaultSensitivity);
}

void SliderMouseListener::updateDragSensitivity (juce::ModifierKeys modifiers)
{
    if (slider == nullptr)
        return;
    auto pixels = baseSensitivity();
    // Example: a setting of 200 with Shift held gives 800 pixels, so the same mouse movement
    // changes the value a quarter as much.
    if (modifiers.isShiftDown() || modifiers.isCtrlDown())
        pixels *= fineFactor;
    slider->setMouseDragSensitivity (pixels);
}

void SliderMouseListener::mouseDown (const juce::MouseEvent& e)
{
    if (slider == nullptr)
        return;

    if (e.mods.isPopupMenu())
    {
        // If the hook returns true, the value is kept; with no hook, or when the hook declines,
        // the click resets the slider to the default.
        if (onRightClick != nullptr && onRightClick (e.getScreenPosition()))
            return;
        slider->setValue (defaultValue, juce::sendNotificationSync);
        return;
    }

    if (slider->isValueLocked())
        return;

    // A repeated click opens the first Label child's editor and skips the sensitivity update; with
    // no Label child it falls through to a normal press.
    if (e.getNumberOfClicks() > 1)
    {
        for (auto* child : slider->getChildren())
        {
            if (auto* label = dynamic_cast<juce::Label*> (child))
            {
                label->showEditor();
                return;
            }
        }
    }
    updateDragSensitivity (e.mods);
}

void SliderMouseListener::mouseDrag (const juce::MouseEvent& e)
{
    updateDragSensitivity (e.mods);
}

void SliderMouseListener::mouseUp (const juce::MouseEvent&)
{
    if (slider != nullptr)
        slider->setMouseDragSensitivity (baseSensitivity());
}
