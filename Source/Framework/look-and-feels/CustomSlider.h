#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The slider of every parameter control. Its look may draw something narrower than the
    component (a bar with its value beside it, a word, a dropdown field), so only the bar
    area reacts to clicks and the position inside it is stretched to the whole slider. Three
    click modes make it a two-state toggle, a menu of options, or a field whose look says
    which option lies under the mouse. The value lock is the "valueLocked" property. */
class CustomSlider : public juce::Slider
{
public:
    static std::unique_ptr<CustomSlider> makeCustomSlider();

    CustomSlider() = default;
    ~CustomSlider() override;

    bool isValueLocked() const;
    void setValueLocked (bool locked);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void resized() override;
    /** Texts of a fraction in "%" (maximum 4 or less) show and read its percentage. */
    juce::String getTextFromValue (double value) override;
    double getValueFromText (const juce::String& text) override;

    /** The option menu a click opens in dropdown mode: one item per whole step of the range,
        the current one ticked, result id = index + 1. */
    juce::PopupMenu buildDropdownMenu() const;

    /** The modulation depth handle, a child owned by the slider. */
    std::unique_ptr<juce::Component> depthControl;
    /** Set for sliders that show a 0..1 parameter as 0..100 (not owned). */
    const juce::NormalisableRange<float>* displayRange = nullptr;
    /** The bound parameter's own range, for LFO and envelope parameters (not owned). */
    const juce::NormalisableRange<float>* parameterRange = nullptr;
    /** Width of the clickable bar from the left edge, in pixels; 0 means the whole width. */
    float barWidth = 0.0f;
    /** Height at the bottom edge that ignores clicks; 0 means none. */
    float bottomExclusion = 0.0f;
    bool textToggleMode = false;
    bool dropdownMode = false;
    bool textSelectorMode = false;
    /** Option texts by index; index 0 stands for the slider's minimum. */
    std::vector<juce::String> options;

private:
    void showDropdownMenu();
    juce::MouseEvent mapMouseToBar (const juce::MouseEvent& e) const;
    bool inAnyClickMode() const noexcept { return textToggleMode || dropdownMode || textSelectorMode; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSlider)
};
