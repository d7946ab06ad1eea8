/*
 * Filters and reshapes mouse input for a parameter slider before JUCE's Slider sees it. Popup-menu
 * clicks and a locked value are dropped first. Clicks outside the bar area are then ignored, and
 * the three click modes are handled here. Any other press or drag goes to the base class with its
 * position stretched from the bar to the whole slider. Value text is scaled by percentTextScale in
 * both directions, and the dropdown mode builds its menu from the range and writes the chosen item
 * back asynchronously.
 */
#include "CustomSlider.h"

#include "ThemedLookAndFeel.h"
#include "ValueText.h"
#include "processor/PercentText.h"

#include <cmath>

std::unique_ptr<CustomSlider> CustomSlider::makeCustomSlider()
{
    return std::make_unique<CustomSlider>();
}

CustomSlider::~CustomSlider()
{
    options.clear();
    depthControl.reset();
}

// An unset property reads as unlocked.
bool CustomSlider::isValueLocked() const
{
    return (bool) getProperties().getWithDefault ("valueLocked", false);
}

void CustomSlider::setValueLocked (bool locked)
{
    getProperties().set ("valueLocked", locked);
}

// Stretches x from the bar width to the full width, and y from the area above the exclusion to the
// full height. For example, barWidth 100 on a 200-wide slider maps x = 50 to 100, and height 40
// with exclusion 10 maps y = 15 to 20.
juce::MouseEvent CustomSlider::mapMouseToBar (const juce::MouseEvent& e) const
{
    auto position = e.position;
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    if (barWidth > 0.0f && width > 0.0f)
        position.x = position.x / barWidth * width;

    if (bottomExclusion > 0.0f && height > 0.0f && height - bottomExclusion > 0.0f)
        position.y = position.y / (height - bottomExclusion) * height;

    return e.withNewPosition (position);
}

void CustomSlider::mouseDown (const juce::MouseEvent& e)
{
    // Right-clicks belong to the slider manager's own listener (modulation menus, reset).
    if (e.mods.isPopupMenu() || isValueLocked())
        return;

    if (barWidth > 0.0f && (float) e.x > barWidth)
        return;

    if (bottomExclusion > 0.0f && (float) e.y > (float) getHeight() - bottomExclusion)
        return;

    if (dropdownMode)
    {
        showDropdownMenu();
        return;
    }

    if (textSelectorMode)
    {
        if (auto* themed = dynamic_cast<Theme::ThemedLookAndFeel*> (&getLookAndFeel()))
        {
            // The look decides which option lies under the mouse; index 0 is the minimum, and a
            // negative index (no option) changes nothing.
            const int index = themed->getOptionIndexAt ((float) e.x, *this);
            if (index >= 0)
                setValue (getMinimum() + index, juce::sendNotificationAsync);
        }
        return;
    }

    if (textToggleMode)
    {
        // Values at or above the midpoint of the range count as on, and the click jumps to the
        // opposite end. For example, in 0..1 a value of 1 becomes 0.
        const bool isOn = getValue() >= (getMaximum() + getMinimum()) * 0.5;
        setValue (isOn ? getMinimum() : getMaximum(), juce::sendNotificationAsync);
        return;
    }

    juce::Slider::mouseDown (mapMouseToBar (e));
}

void CustomSlider::mouseDrag (const juce::MouseEvent& e)
{
    // Toggle and selector modes change value only on press, so drags must not move them.
    if (e.mods.isPopupMenu() || isValueLocked() || textToggleMode || textSelectorMode)
        return;

    if (isEnabled())
        juce::Slider::mouseDrag (mapMouseToBar (e));
}

void CustomSlider::mouseUp (const juce::MouseEvent& e)
{
    // Selector mode skips the base class's release handling, since the press never reached it.
    if (textSelectorMode)
        return;

    juce::Slider::mouseUp (e);
}

void CustomSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A double-click in a plain mode opens the value text box (the first Label child) for typing.
    if (e.mods.isPopupMenu() || isValueLocked() || inAnyClickMode())
        return;

    for (auto* child : getChildren())
    {
        if (auto* valueBox = dynamic_cast<juce::Label*> (child))
        {
            valueBox->showEditor();
            return;
        }
    }
}

void CustomSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Dropped entirely while locked, so an enclosing view does not scroll either.
    if (isValueLocked())
        return;

    juce::Slider::mouseWheelMove (e, wheel);
}

void CustomSlider::resized()
{
    juce::Slider::resized();

    if (depthControl != nullptr)
        depthControl->setBounds (getWidth() - 9, 20, 8, 8);
}

juce::String CustomSlider::getTextFromValue (double value)
{
    // A fraction in "%" reads as its percentage (a text function of the owner decides alone).
    const auto scale = percentTextScale (*this);
    // Only applies when no text function is set. For example, 0.5 at scale 100 is formatted as 50,
    // with decimals taken from the interval times 100, and then the suffix is added.
    if (textFromValueFunction == nullptr && scale != 1.0)
        return stripNegativeZero (formatFixedDecimals (value * scale, PercentText::decimalsForInterval (getInterval() * scale))
                                  + getTextValueSuffix());
    return stripNegativeZero (juce::Slider::getTextFromValue (value));
}

double CustomSlider::getValueFromText (const juce::String& text)
{
    // A typed percentage of a fraction in "%" sets the fraction: "50%" is 0.5.
    return juce::Slider::getValueFromText (text) / percentTextScale (*this);
}

juce::PopupMenu CustomSlider::buildDropdownMenu() const
{
    // The range 0..3 gives 4 items; the current item is the value rounded to the nearest step from
    // the minimum. Indices without a text show as "Option n".
    const int count = (int) (getMaximum() - getMinimum()) + 1;
    const auto current = (int) std::lround (getValue() - getMinimum());

    juce::PopupMenu menu;
    for (int i = 0; i < count; ++i)
    {
        const auto text = (size_t) i < options.size() ? options[(size_t) i] : "Option " + juce::String (i + 1);
        menu.addItem (i + 1, text, true, i == current);
    }
    return menu;
}

void CustomSlider::showDropdownMenu()
{
    auto menu = buildDropdownMenu();
    menu.setLookAndFeel (&getLookAndFeel());

    juce::Component::SafePointer<CustomSlider> safeThis (this);
    // The menu opens at least as wide as the slider and uses its look. Result 0 (dismissed) is
    // ignored, and the SafePointer drops a result that arrives after the slider is deleted. Ids
    // map back as value = id + minimum - 1; for example, id 2 with minimum 0 sets 1.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMinimumWidth (getWidth()),
                        [safeThis] (int result)
                        {
                            if (result > 0 && safeThis != nullptr)
                                safeThis->setValue (result + safeThis->getMinimum() - 1, juce::sendNotificationAsync);
                        });
}
