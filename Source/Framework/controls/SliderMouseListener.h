#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class CustomSlider;

/** Listens to one parameter slider's mouse (after the slider's own handlers): the drag
    sensitivity from the settings with a fine mode (Shift or Ctrl, four times the distance),
    right-click to the default value (unless a menu hook takes the click) and a multiple
    click that opens the value editor. */
class SliderMouseListener : public juce::MouseListener
{
public:
    SliderMouseListener (CustomSlider* slider, double defaultValue, std::function<int()> getDragSensitivity);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** Pixels for a full-range drag from the settings, four times as many with Shift or Ctrl. */
    void updateDragSensitivity (juce::ModifierKeys modifiers);

    /** Takes a right-click at a screen position; true when it handled the click. */
    std::function<bool (juce::Point<int>)> onRightClick;
    CustomSlider* slider = nullptr;
    double defaultValue = 0.0;
    std::function<int()> getDragSensitivity;

private:
    int baseSensitivity() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderMouseListener)
};
