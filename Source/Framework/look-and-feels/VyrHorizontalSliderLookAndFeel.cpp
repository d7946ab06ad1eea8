/*
 * Draws a slider as a bar at the left, of fixed or theme-given width, with the value text to its
 * right. Linear and rotary styles both end in drawBar. The value box is an invisible label over
 * the text area that shows only while it is edited, and drawBar skips its own text meanwhile.
 * getSliderLayout places the box exactly where drawValue draws. Definitions come from a class-wide
 * cache that a theme change clears.
 */
#include "VyrHorizontalSliderLookAndFeel.h"

#include "ValueText.h"

#include <cmath>

namespace
{
    // Even at proportion 0 the bar shows 7 px. On a range spanning zero, the moving block is this
    // wide.
    constexpr float minimumBar = 7.0f;

    /** The slider's value box: invisible over the drawn value until a double-click opens
        its editor, which then shows in the slider's font, right-aligned, all text selected. */
    class EditableSliderLabel : public juce::Label
    {
    public:
        juce::Font editorFont;

    protected:
        void editorShown (juce::TextEditor* editor) override
        {
            // The alpha goes to 1 so the editor can be seen. Selecting all makes typing replace
            // the whole value.
            juce::Label::editorShown (editor);
            setAlpha (1.0f);
            if (editor != nullptr)
            {
                editor->applyFontToAllText (editorFont);
                editor->setJustification (juce::Justification::centredRight);
                editor->selectAll();
            }
        }

        void editorAboutToBeHidden (juce::TextEditor* editor) override
        {
            juce::Label::editorAboutToBeHidden (editor);
            // The label hides again so the drawn value text shows in its place.
            setAlpha (0.0f);
        }
    };
}

bool VyrHorizontalSliderLookAndFeel::isBeingTyped (const juce::Slider& slider)
{
    // A child label being edited is the slider's value box in edit mode.
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->isBeingEdited())
            return true;
    return false;
}

VyrHorizontalSliderLookAndFeel::VyrHorizontalSliderLookAndFeel()
    : Theme::ThemedTextLookAndFeel (12.0f, juce::Colours::white)
{
}

float VyrHorizontalSliderLookAndFeel::getBarWidth() const
{
    // The theme's barWidth overrides this default of 141.
    return 141.0f;
}

Theme::SliderStyleCache& VyrHorizontalSliderLookAndFeel::styleCache()
{
    // This cache is separate from the dropdown look's, and every instance of this class shares it.
    static Theme::SliderStyleCache cache;
    return cache;
}

void VyrHorizontalSliderLookAndFeel::themeChanged()
{
    onMessageThread ([] { styleCache().clear(); });
}

float VyrHorizontalSliderLookAndFeel::barWidthFor (const Theme::SliderDefinition& definition) const
{
    return definition.barWidth.value_or (getBarWidth());
}

void VyrHorizontalSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                       float sliderPos, float, float, juce::Slider::SliderStyle,
                                                       juce::Slider& slider)
{
    // The pixel position becomes a proportion of the width, and zero width gives 0 rather than
    // dividing. Example: x 0, width 200, sliderPos 50 gives 0.25.
    const auto proportion = width != 0 ? (sliderPos - (float) x) / (float) width : 0.0f;
    drawBar (g, juce::Rectangle<int> (x, y, width, height).toFloat(), proportion, slider);
}

void VyrHorizontalSliderLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                       float sliderPosProportional, float, float, juce::Slider& slider)
{
    drawBar (g, juce::Rectangle<int> (x, y, width, height).toFloat(), sliderPosProportional, slider);
}

bool VyrHorizontalSliderLookAndFeel::isHot (const juce::Slider& slider)
{
    return slider.isMouseOver() || slider.isMouseButtonDown();
}

VyrHorizontalSliderLookAndFeel::BarColours VyrHorizontalSliderLookAndFeel::barColours (const Theme::SliderDefinition& definition,
                                                                                     bool hot, juce::Colour textFallback)
{
    BarColours colours;
    colours.track = Theme::Lookups::resolveColour (definition.trackColor, juce::Colour (0xff2a2a2a));
    const auto fill = Theme::Lookups::resolveColour (definition.fillColor, juce::Colour (0xff45ddff));
    colours.text = Theme::Lookups::resolveColour (definition.textColor, textFallback);
    colours.bar = fill;

    // The hover colour replaces the bar colour. The text follows it unless the text is
    // transparent, so hidden text stays hidden.
    if (hot && definition.fillHoverColor.has_value())
    {
        colours.bar = Theme::Lookups::resolveColour (definition.fillHoverColor, fill);
        if (! colours.text.isTransparent())
            colours.text = colours.bar;
    }
    return colours;
}

void VyrHorizontalSliderLookAndFeel::drawTrack (juce::Graphics& g, juce::Rectangle<float> area, float width,
                                                const BarColours& colours)
{
    if (! colours.track.isTransparent())
    {
        g.setColour (colours.track);
        g.fillRect (area.getX(), area.getY(), width, area.getHeight());
    }
    // The bar colour is left set on the context, and drawBar's fillRect relies on it.
    g.setColour (colours.bar);
}

void VyrHorizontalSliderLookAndFeel::drawValue (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                                                juce::Colour colour, juce::Rectangle<float> area, float barWidth)
{
    g.setColour (colour);
    g.setFont (font);
    // The text starts 4 px past the bar and is right-aligned 4 px before the edge. Example: area
    // 220 wide, bar 141 gives x 145, width 71.
    g.drawText (text,
                juce::Rectangle<float> (area.getX() + barWidth + 4.0f, area.getY(),
                                        juce::jmax (juce::jmax (area.getWidth() - barWidth, 0.0f) - 8.0f, 0.0f),
                                        juce::jmax (area.getHeight(), 0.0f)),
                juce::Justification::centredRight, false);
}

juce::String VyrHorizontalSliderLookAndFeel::valueText (const juce::Slider& slider, bool rateReadsOff)
{
    // A fraction in "%" reads as its percentage, with the decimals of the scaled interval.
    const auto scale = percentTextScale (slider);
    const auto value = slider.getValue() * scale;
    const auto interval = slider.getInterval() * scale;

    // Decimals come from the scaled interval only when it lies between 0 and 1, so a free slider
    // shows whole numbers. Example: interval 0.001 in "%" scales to 0.1, giving 1 decimal, and
    // 0.256 reads "25.6".
    int decimals = 0;
    if (interval > 0.0 && interval < 1.0)
        decimals = juce::jlimit (0, 6, (int) std::lround (-std::log10 (interval)));

    // A rate at its maximum means the modulation is switched off.
    if (rateReadsOff && Theme::Lookups::lookupIDOf (slider).contains ("rate") && slider.getValue() >= slider.getMaximum())
        return "Off";

    // The suffix is appended with no space added.
    auto text = stripNegativeZero (formatFixedDecimals (value, decimals));
    const auto suffix = slider.getTextValueSuffix();
    if (suffix.isNotEmpty())
        text += suffix;
    return text;
}

void VyrHorizontalSliderLookAndFeel::drawBar (juce::Graphics& g, juce::Rectangle<float> area, float proportion,
                                              juce::Slider& slider)
{
    const auto& definition = styleCache().get (slider);
    const auto colours = barColours (definition, isHot (slider), textColour);
    const auto barWidth = barWidthFor (definition);
    const auto w = juce::jmax (barWidth, 0.0f);
    const auto q = juce::jlimit (0.0f, 1.0f, proportion);

    drawTrack (g, area, w, colours);
    // A range spanning zero draws a 7 px block that travels across w - 7; otherwise the bar grows
    // from 7 px to w. Example: w 141, q 0.5 gives a bar 74 px wide, or a block at offset 67.
    if (slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0)
        g.fillRect (area.getX() + (w - minimumBar) * q, area.getY(), minimumBar, area.getHeight());
    else
        g.fillRect (area.getX(), area.getY(), (w - minimumBar) * q + minimumBar, area.getHeight());

    // While the value box is being typed in, its editor shows the text, so drawing it here would
    // double it.
    if (isBeingTyped (slider))
        return;

    drawValue (g, valueText (slider, true), textFontFor (definition), colours.text,
               area, barWidth);
}

juce::Label* VyrHorizontalSliderLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // The "unit" property becomes the text value suffix, so the shown text and the text read back
    // from typing both carry it. It is set only when it differs.
    const auto unit = slider.getProperties().getWithDefault ("unit", juce::String()).toString();
    if (unit.isNotEmpty() && unit != slider.getTextValueSuffix())
        slider.setTextValueSuffix (unit);

    // The slider takes ownership of the returned label.
    auto* label = new EditableSliderLabel();

    // The font comes from a fresh look-up: the text box may be made before the first paint.
    const auto font = textFontFor (Theme::Lookups::sliderDefinition (Theme::Lookups::lookupIDOf (slider)));
    label->setFont (font);
    label->editorFont = font;

    // The label starts fully transparent over the drawn value, and only a double-click opens its
    // editor.
    label->setAlpha (0.0f);
    label->setEditable (false, true, false);

    label->setColour (juce::Label::textColourId, textColour);
    label->setColour (juce::TextEditor::textColourId, textColour);
    label->setColour (juce::CaretComponent::caretColourId, textColour);
    // Every background and outline is transparent, so the open editor shows just its text over the
    // slider.
    for (auto id : { (int) juce::Label::backgroundColourId, (int) juce::Label::outlineColourId,
                     (int) juce::TextEditor::backgroundColourId, (int) juce::TextEditor::outlineColourId,
                     (int) juce::TextEditor::focusedOutlineColourId })
        label->setColour (id, juce::Colours::transparentBlack);
    // Selected text in the editor is black on cyan.
    label->setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff45ddff));
    label->setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xff000000));

    label->setJustificationType (juce::Justification::centredRight);
    return label;
}

juce::Slider::SliderLayout VyrHorizontalSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    const auto barWidth = (int) barWidthFor (styleCache().peek (slider));

    juce::Slider::SliderLayout layout;
    layout.sliderBounds = { 0, 0, slider.getWidth(), slider.getHeight() };
    // The box starts 4 px past the bar and is 8 px narrower than the remaining width, clamped at
    // 0: the same rectangle drawValue uses.
    layout.textBoxBounds = { barWidth + 4, 0, juce::jmax (slider.getWidth() - barWidth - 8, 0), juce::jmax (slider.getHeight(), 0) };
    return layout;
}
