/*
 * Draws a theme-driven slider as a bar along the bottom of its bounds, with the display name above
 * it and JUCE's value text box laid inside the bar. Every paint, layout and text-box call reads
 * the slider's definition again through getDefinition, then splits the bounds with computeLayout.
 * The members fontSize, textColour and typeface are fallbacks, used only where the definition
 * leaves a font or colour unset.
 */
#include "CompactBarSliderLookAndFeel.h"

#include "ValueText.h"

// The definition is found from the slider's lookup ID on each call and is not stored here, so a
// theme change shows on the next paint or layout.
Theme::SliderDefinition CompactBarSliderLookAndFeel::getDefinition (const juce::Slider& slider)
{
    return Theme::Lookups::sliderDefinition (Theme::Lookups::lookupIDOf (slider));
}

CompactBarSliderLookAndFeel::Layout CompactBarSliderLookAndFeel::computeLayout (juce::Rectangle<int> bounds,
                                                                                const Theme::SliderDefinition& definition)
{
    const int h = bounds.getHeight();
    const int w = bounds.getWidth();

    // An explicit textBoxHeight wins, with a floor of 1; otherwise the bar takes 55% of the height
    // with a floor of 14. For example, h = 40 gives 22, and h = 20 gives 11, raised to 14. The
    // next line caps it at h, so h = 10 gives a 10-pixel bar and no room for text.
    int barHeight = definition.textBoxHeight.has_value() ? juce::jmax (1, (int) *definition.textBoxHeight)
                                                         : juce::jmax (14, juce::roundToInt ((float) h * 0.55f));
    barHeight = juce::jmin (barHeight, h);

    int barWidth = w;
    // A barWidth above 1 is in pixels, capped at the width; 1 or below is a fraction of the width.
    // With w = 200: 0.5 gives 100, 120 gives 120, 300 gives 200. Any result is raised to at least
    // 1.
    if (definition.barWidth.has_value())
    {
        const auto v = *definition.barWidth;
        barWidth = juce::jmax (1, v > 1.0f ? juce::jmin (juce::roundToInt (v), w) : juce::roundToInt ((float) w * v));
    }

    Layout layout;
    // The bar sits at the bottom-left and is as tall as barHeight.
    layout.barArea = { bounds.getX(), bounds.getY() + h - barHeight, barWidth, barHeight };

    const int textHeight = h - barHeight;
    // The text fills what is above the bar, less a one-pixel gap when there is more than one
    // pixel.
    layout.textArea = { bounds.getX(), bounds.getY(), w, textHeight > 1 ? textHeight - 1 : textHeight };
    return layout;
}

// Font order: the definition's textFont through the ThemeManager, then the set typeface at
// fontSize, then the UI font at fontSize.
juce::Font CompactBarSliderLookAndFeel::getTextFont (const Theme::SliderDefinition& definition) const
{
    if (definition.textFont.has_value())
        return Theme::ThemeManager::getInstance().getFont (definition.textFont);
    if (typeface != nullptr)
        return juce::Font (typeface).withHeight (fontSize);
    return Theme::Lookups::uiFont (fontSize, false);
}

// Matching ignores case and surrounding spaces; unknown or absent values fall back to
// left-aligned.
juce::Justification CompactBarSliderLookAndFeel::getTextJustification (const Theme::SliderDefinition& definition)
{
    const auto align = definition.textAlign.value_or (juce::String()).trim().toLowerCase();
    if (align == "centre" || align == "center")
        return juce::Justification::centred;
    if (align == "right")
        return juce::Justification::centredRight;
    return juce::Justification::centredLeft;
}

// The angles are ignored, and sliderPos is used as a 0..1 fill proportion, clamped below.
void CompactBarSliderLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                    float, float, juce::Slider& slider)
{
    const auto definition = getDefinition (slider);
    const auto layout = computeLayout ({ x, y, width, height }, definition);

    using Theme::Lookups::resolveColour;
    const bool enabled = slider.isEnabled();
    // Hovering or dragging a child of the slider, such as its value text box, also counts as
    // hover.
    const bool hovered = enabled && slider.isMouseOverOrDragging (true);

    const auto background = resolveColour (definition.backgroundColor, juce::Colour (0x80000000));
    const auto fill = resolveColour (definition.fillColor, juce::Colour (0xFF4A90D9));
    const auto bar = hovered && definition.fillHoverColor.has_value() ? resolveColour (definition.fillHoverColor, fill) : fill;
    const auto edge = resolveColour (definition.thumbColor, bar.brighter (0.35f));
    const auto outline = resolveColour (definition.outlineColor, juce::Colour (0x40FFFFFF));
    const auto text = resolveColour (definition.textColor, textColour);

    const auto position = juce::jlimit (0.0f, 1.0f, sliderPos);
    const auto barArea = layout.barArea.toFloat();

    // A bar with no width or no height draws nothing, not even its outline.
    if (layout.barArea.getWidth() > 0 && layout.barArea.getHeight() > 0)
    {
        {
            // The rounded clip is scoped so that the outline and name drawn later are not clipped
            // by it.
            juce::Graphics::ScopedSaveState saved (g);
            juce::Path clip;
            clip.addRoundedRectangle (barArea, 5.0f);
            g.reduceClipRegion (clip);

            g.setColour (background);
            g.fillRect (barArea);

            const auto filled = barArea.getWidth() * position;
            // A disabled slider shows only the background, with no fill.
            if (filled > 0.0f && enabled)
            {
                g.setColour (bar);
                g.fillRect (barArea.withWidth (filled));

                // A one-pixel edge line sits at the last filled pixel and is kept inside the bar.
                // For example, with a bar at x = 10, width 100 and position 0.5: filled = 50, so
                // edgeX = max(10, min(59, 109)) = 59.
                const auto edgeX = juce::jmax (barArea.getX(), juce::jmin (barArea.getX() + filled - 1.0f, barArea.getRight() - 1.0f));
                g.setColour (edge);
                g.fillRect (juce::Rectangle<float> (edgeX, barArea.getY(), 1.0f, barArea.getHeight()));
            }
        }

        g.setColour (outline);
        // The outline is inset by half a pixel so that its one-pixel stroke falls on whole pixels
        // inside the bar.
        g.drawRoundedRectangle (barArea.getX() + 0.5f, barArea.getY() + 0.5f, juce::jmax (0.0f, barArea.getWidth() - 1.0f),
                                juce::jmax (0.0f, barArea.getHeight() - 1.0f), 5.0f, 1.0f);
    }

    // The name comes from the "displayName" property; an empty name draws no text.
    const auto name = slider.getProperties().getWithDefault ("displayName", juce::String()).toString();
    if (layout.textArea.getWidth() > 0 && layout.textArea.getHeight() > 0 && name.isNotEmpty())
    {
        // A disabled slider draws its name at about half the colour's alpha.
        const auto alpha = juce::jmin (255, juce::roundToInt ((float) text.getAlpha() * (enabled ? 1.0f : 0.5f)));
        g.setColour (text.withAlpha ((juce::uint8) alpha));
        g.setFont (getTextFont (definition));
        g.drawText (name, layout.textArea, getTextJustification (definition), true);
    }
}

juce::Slider::SliderLayout CompactBarSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    const auto layout = computeLayout ({ 0, 0, slider.getWidth(), slider.getHeight() }, getDefinition (slider));
    const auto& bar = layout.barArea;

    juce::Slider::SliderLayout result;
    result.sliderBounds = { 0, 0, slider.getWidth(), slider.getHeight() };
    // The value text box covers the bar, inset by 5 pixels on each side: a 200-pixel bar at x = 0
    // gives a box from x = 5 that is 190 wide.
    result.textBoxBounds = { bar.getX() + 5, bar.getY(), juce::jmax (0, bar.getWidth() - 10), juce::jmax (0, bar.getHeight()) };
    return result;
}

juce::Label* CompactBarSliderLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // A text function is installed only when none is set, so one set by the owner stays in place.
    // The suffix is cleared because the function appends the "unit" property instead. Both the
    // value and the interval are scaled, so the decimals follow the displayed scale. The function
    // returns an empty string once the slider is gone.
    if (slider.textFromValueFunction == nullptr)
    {
        slider.setTextValueSuffix ({});
        juce::Component::SafePointer<juce::Slider> safeSlider (&slider);
        slider.textFromValueFunction = [safeSlider] (double value)
        {
            if (safeSlider == nullptr)
                return juce::String();
            const auto scale = percentTextScale (*safeSlider);
            auto text = formatValueText (value * scale, safeSlider->getInterval() * scale);
            const auto unit = safeSlider->getProperties().getWithDefault ("unit", juce::String()).toString();
            if (unit.isNotEmpty())
                text << unit;
            return text;
        };
    }

    // The base class builds the label, which is then restyled from the definition.
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    const auto definition = getDefinition (slider);

    label->setFont (getTextFont (definition));
    label->setJustificationType (getTextJustification (definition));
    label->setMinimumHorizontalScale (1.0f);

    using Theme::Lookups::resolveColour;
    const auto text = resolveColour (definition.textColor, textColour);
    label->setColour (juce::Label::textColourId, text);
    // The background and outline are transparent so the drawn bar shows through the label.
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    label->setColour (juce::Label::outlineColourId, juce::Colour (0x00000000));
    label->setBorderSize (juce::BorderSize<int> (0));

    label->setColour (juce::Label::textWhenEditingColourId, resolveColour (definition.textEditorTextColor, text));
    label->setColour (juce::TextEditor::backgroundColourId, resolveColour (definition.textEditorBackgroundColor, juce::Colour (0xFF1A1D1F)));
    label->setColour (juce::TextEditor::textColourId, resolveColour (definition.textEditorTextColor, text));
    label->setColour (juce::TextEditor::highlightColourId, resolveColour (definition.textEditorHighlightColor, juce::Colour (0x804A90D9)));
    label->setColour (juce::TextEditor::focusedOutlineColourId,
                      resolveColour (definition.textEditorFocusedOutlineColor, juce::Colour (0xFF4A90D9)));

    // The label passes clicks through to the slider, so presses drag the bar; CustomSlider opens
    // this label's editor on a double-click.
    label->setInterceptsMouseClicks (false, false);
    return label;
}

// A label inside a slider uses the same font as the drawn text; any other label keeps its own
// font.
juce::Font CompactBarSliderLookAndFeel::getLabelFont (juce::Label& label)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (label.getParentComponent()))
        return getTextFont (getDefinition (*slider));
    return label.getFont();
}
