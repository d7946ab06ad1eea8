/*
 * Gives the filmstrip looks' slider value labels their fonts and colours, draws those labels, and
 * supplies small shared helpers. getLabelFont prefers the font from the parent slider's theme
 * definition, then the look's typeface at the label's own height. createStyledTextBox applies the
 * same precedence when it builds the label, and it makes the slider's text-from-value return the
 * display name, so the box starts on the name rather than a number. The remaining statics read
 * component state: the snapshot flag that ScopedSnapshotCapture sets, and the parent zoom times
 * the display scale.
 */
#include "FilmstripTextLookAndFeel.h"

#include "ParentZoom.h"

juce::Font FilmstripTextLookAndFeel::getLabelFont (juce::Label& label)
{
    // A label inside a slider (the slider's text box) takes the theme definition's font; a
    // definition without textFont falls through to the look's own settings below.
    if (auto* slider = dynamic_cast<juce::Slider*> (label.getParentComponent()))
    {
        const auto definition = Theme::Lookups::sliderDefinition (Theme::Lookups::lookupIDOf (*slider));
        if (definition.textFont.has_value())
        {
            const auto height = definition.textFont->size;
            // An unregistered family still keeps the definition's size, using the UI font at that
            // height.
            if (auto face = Theme::Lookups::registeredTypeface (definition.textFont->family))
                return juce::Font (face).withHeight (height);
            return Theme::Lookups::uiFont (height, false);
        }
    }

    // Outside a themed slider only the face changes; the label's own height is kept.
    if (typeface != nullptr)
        return juce::Font (typeface).withHeight (label.getFont().getHeight());

    return label.getFont();
}

void FilmstripTextLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    // While its editor is open the editor shows the text, so only the background is painted.
    if (label.isBeingEdited())
        return;

    // A disabled label draws at half the text colour's alpha, e.g. 178 becomes 89; jmin keeps the
    // rounded value within a byte.
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
    const auto colour = label.findColour (juce::Label::textColourId);
    g.setColour (colour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (colour.getAlpha() * alpha))));

    const auto font = getLabelFont (label);
    g.setFont (font);

    const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
    // The line count is how many font heights fit in the area, at least one: a 40-pixel area with
    // a 15-pixel font allows 2 lines; the 1.0 minimum scale forbids horizontal squashing.
    g.drawFittedText (label.getText(), area, label.getJustificationType(),
                      juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())), 1.0f);
}

juce::Label* FilmstripTextLookAndFeel::createStyledTextBox (juce::Slider& slider)
{
    juce::Component::SafePointer<juce::Slider> safeSlider (&slider);
    // The SafePointer lets the function return an empty string instead of touching a deleted
    // slider.
    slider.textFromValueFunction = [safeSlider] (double)
    {
        return safeSlider != nullptr ? safeSlider->getProperties().getWithDefault ("displayName", juce::String()).toString()
                                     : juce::String();
    };

    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    const auto definition = Theme::Lookups::sliderDefinition (Theme::Lookups::lookupIDOf (slider));

    // A definition's size replaces the look's fontSize and a registered family replaces the look's
    // typeface; with no face at all, the UI font at the chosen height is used.
    auto height = fontSize;
    auto face = typeface;
    if (definition.textFont.has_value())
    {
        height = definition.textFont->size;
        if (auto registered = Theme::Lookups::registeredTypeface (definition.textFont->family))
            face = registered;
    }
    label->setFont (face != nullptr ? juce::Font (face).withHeight (height) : Theme::Lookups::uiFont (height, false));

    // A definition's text colour wins over the look's textColour; white is only the fallback
    // passed to resolveColour.
    label->setColour (juce::Label::textColourId, definition.textColor.has_value()
                                                     ? Theme::Lookups::resolveColour (definition.textColor, juce::Colours::white)
                                                     : textColour);
    label->setColour (juce::Label::outlineColourId, juce::Colour (0x00000000));
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    label->setBorderSize (juce::BorderSize<int> (0));
    return label;
}

void FilmstripTextLookAndFeel::drawPlaceholder (juce::Graphics& g, float x, float y, float width, float height)
{
    g.setColour (juce::Colour (0xFFFF0000));
    g.drawEllipse (x, y, width, height, 2.0f);
    g.setColour (juce::Colours::white);
    g.drawText ("IMG FAIL", juce::Rectangle<float> (x, y, width, height).toNearestInt(), juce::Justification::centred, false);
}

bool FilmstripTextLookAndFeel::isCapturingSnapshot (const juce::Component& component)
{
    // Reads false when the property was never set, which is also the state after
    // ScopedSnapshotCapture removes it.
    return (bool) component.getProperties().getWithDefault ("capturingSnapshot", false);
}

float FilmstripTextLookAndFeel::deviceScaleOf (const juce::Component& component)
{
    // Device pixels per component pixel, e.g. a parent zoom of 1.5 on a display scale of 2 gives
    // 3.
    return getParentZoom (&component) * juce::Component::getApproximateScaleFactorForComponent (&component);
}
