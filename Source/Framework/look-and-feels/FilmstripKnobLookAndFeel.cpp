/*
 * Draws a rotary slider as the filmstrip frame for its value, and styles its value label and text
 * editor from the slider's theme definition. Drawing follows the same steps as the button, with
 * two differences: any blending parent sends every effect through a parent snapshot, and without
 * one a blur applies only to the scaled frame. Slider definitions come from a shared style cache.
 * Hover listeners live in a shared registry that the button look also walks, and
 * createSliderTextBox replaces a slider's listener each time it makes a label. clearCaches empties
 * both for an editor that closes.
 */
#include "FilmstripKnobLookAndFeel.h"

#include "BackgroundCapture.h"
#include "BuiltInStrips.h"
#include "ParentZoom.h"

#include <cstdint>

FilmstripKnobLookAndFeel::FilmstripKnobLookAndFeel()
{
    defaultFilmstrip = BuiltInStrips::knob();
}

Theme::SliderStyleCache& FilmstripKnobLookAndFeel::styleCache()
{
    // Created on first use and never deleted, shared by every instance of this look.
    static auto* cache = new Theme::SliderStyleCache();
    return *cache;
}

HoverTextMouseListener::Registry& FilmstripKnobLookAndFeel::hoverRegistry()
{
    // Never deleted. FilmstripButtonLookAndFeel walks this same registry when the pointer enters a
    // button.
    static auto* registry = new HoverTextMouseListener::Registry (&HoverTextMouseListener::detach);
    return *registry;
}

void FilmstripKnobLookAndFeel::clearCaches (const juce::Component* within)
{
    // The style cache is always cleared whole, while hover listeners are dropped only inside the
    // given root.
    styleCache().clear();
    hoverRegistry().clearWithin (within);
}

int FilmstripKnobLookAndFeel::frameIndexFor (const juce::Slider& slider, float sliderPos, int frameCount)
{
    const auto minimum = slider.getMinimum();
    const auto maximum = slider.getMaximum();
    // For a range that straddles zero, a value within 0.01% of the span counts as zero. Example:
    // for -12 to 12 the limit is 24 x 0.0001 = 0.0024, and with 100 frames the knob shows frame
    // 49.
    if (minimum < 0.0 && maximum > 0.0 && std::abs (slider.getValue()) < (maximum - minimum) * 0.0001)
        return (frameCount - 1) / 2;
    // Example: a position of 0.25 with 100 frames gives 99 x 0.25 = 24.75, which rounds to frame
    // 25.
    return juce::roundToInt ((float) (frameCount - 1) * sliderPos);
}

void FilmstripKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                 float, float, juce::Slider& slider)
{
    if (isCapturingSnapshot (slider))
        return;

    // The definition is held by reference into the shared cache.
    const auto& definition = styleCache().get (slider);
    const auto strip = Filmstrip::chooseStrip (definition.asset, { defaultFilmstrip, defaultFrameCount },
                                               getParentZoom (&slider), ! isParentZoomDragging (&slider));

    const juce::Rectangle<float> target ((float) x, (float) y, (float) width, (float) height);
    // Unlike the button, an unusable strip here draws a placeholder.
    if (! strip.image.isValid() || strip.frameCount < 1)
    {
        drawPlaceholder (g, target.getX(), target.getY(), target.getWidth(), target.getHeight());
        return;
    }

    const auto frame = Filmstrip::frameRectangle (strip.image, strip.frameCount, frameIndexFor (slider, sliderPos, strip.frameCount));
    // The default scale here is 0.5, whereas the button defaults to 1.
    const auto drawArea = Filmstrip::drawRectangle (frame, target, definition.filmstripScale.value_or (0.5f));

    const bool fades = definition.filmstripOpacity.has_value() && *definition.filmstripOpacity < 1.0f;
    const bool blends = definition.filmstripBlendMode.value_or (0) != 0;
    const bool blurs = definition.blurRadius.value_or (0.0f) > 0.0f;

    // drawPlain rounds the draw area to whole pixels and lets the graphics context do the scaling.
    const auto drawPlain = [&]
    {
        g.drawImage (strip.image, juce::roundToInt (drawArea.getX()), juce::roundToInt (drawArea.getY()),
                     juce::roundToInt (drawArea.getWidth()), juce::roundToInt (drawArea.getHeight()),
                     frame.getX(), frame.getY(), frame.getWidth(), frame.getHeight());
    };

    if (! fades && ! blends && ! blurs)
    {
        drawPlain();
        return;
    }

    const auto k = deviceScaleOf (slider);
    const auto blurRadius = [&] { return Filmstrip::blurRadiusPixels (*definition.blurRadius, k); };
    auto* parent = blendingParentOf (slider);

    // With a blending parent, even a fade alone goes through the composite and the snapshot, with
    // the opacity applied as the blend alpha and blend mode 0 passed on when none is set.
    if (parent != nullptr)
    {
        const auto scaled = Filmstrip::scaledFrame (strip.image, frame, drawArea, k);
        auto composite = Filmstrip::composite (scaled, target, drawArea, k);
        if (blurs)
            composite = Filmstrip::blurThroughEntry (blurCaches, &slider, blurRadius(), composite);

        juce::Image background;
        {
            // Marks the slider as capturing for this block, so that painting it again during the
            // snapshot returns at the top of this method.
            const ScopedSnapshotCapture capturing (slider);
            background = captureComponentBackground (g, parent, { slider.getX(), slider.getY(), juce::roundToInt (target.getWidth()),
                                                                  juce::roundToInt (target.getHeight()) }, k);
        }

        background = Filmstrip::blendOntoBackground (background, composite, definition.filmstripBlendMode.value_or (0),
                                                     definition.filmstripOpacity.value_or (1.0f));
        // The blended device-pixel result is stretched back over the whole slider target.
        Filmstrip::drawStretched (g, background, target);
        return;
    }

    // The opacity is set before both of the remaining paths, so it applies to the plain frame and
    // to the blurred one.
    if (fades)
        g.setOpacity (*definition.filmstripOpacity);

    if (! blurs)
    {
        drawPlain();
        return;
    }

    // Without a parent there is no composite: only the scaled frame is blurred, and it is
    // stretched over the draw area rather than the target.
    const auto scaled = Filmstrip::scaledFrame (strip.image, frame, drawArea, k);
    const auto blurred = Filmstrip::blurThroughEntry (blurCaches, &slider, blurRadius(), scaled);
    Filmstrip::drawStretched (g, blurred, drawArea);
}

juce::Slider::SliderLayout FilmstripKnobLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    auto layout = juce::LookAndFeel_V2::getSliderLayout (slider);
    // The text box is widened to the slider's full width, starting at x 0, whatever the default
    // layout chose.
    layout.textBoxBounds.setX (0);
    layout.textBoxBounds.setWidth (juce::jmax (0, slider.getWidth()));

    // This lookup uses the slider's name, whereas drawing and editor styling use lookupIDOf. The
    // offset is truncated to whole pixels.
    const auto definition = Theme::Lookups::sliderDefinition (slider.getName());
    if (definition.textBoxYOffset.has_value())
        layout.textBoxBounds.translate (0, (int) *definition.textBoxYOffset);
    return layout;
}

juce::Label* FilmstripKnobLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    slider.setTextValueSuffix ({});
    auto* label = createStyledTextBox (slider);
    setupHoverTextBehavior (label, &slider);

    // The slider's address is stored so that styleEditor can check that the label still belongs to
    // this slider.
    label->getProperties().set ("ownerSliderPtr", (juce::int64) (std::intptr_t) &slider);
    juce::Component::SafePointer<juce::Label> safeLabel (label);
    // The SafePointer makes the callback do nothing once the label is deleted.
    label->onEditorShow = [safeLabel]
    {
        if (safeLabel != nullptr)
            styleEditor (*safeLabel);
    };
    return label;
}

void FilmstripKnobLookAndFeel::setupHoverTextBehavior (juce::Label* label, juce::Slider* slider)
{
    if (label == nullptr || slider == nullptr)
        return;

    auto& registry = hoverRegistry();
    // The old listener is removed first, so recreating the text box still leaves one hover
    // listener per slider.
    registry.remove (*slider);

    auto& listener = registry.add (*slider, std::make_unique<HoverTextMouseListener> (*slider, HoverTextMouseListener::Style(), &registry));
    // The same listener takes the slider's mouse events (children included) and the label's
    // changes.
    slider->addMouseListener (&listener, true);
    label->addListener (&listener);

    HoverTextMouseListener::showDisplayNameSoon (*slider);
}

void FilmstripKnobLookAndFeel::styleEditor (juce::Label& label)
{
    auto* editor = label.getCurrentTextEditor();
    const auto* owner = label.getProperties().getVarPointer ("ownerSliderPtr");
    if (editor == nullptr || owner == nullptr || ! owner->isInt64() || (juce::int64) *owner == 0)
        return;

    // The label lives inside its slider, so the stored address names the label's parent;
    // going through the parent keeps a stale address from ever being followed.
    auto* slider = dynamic_cast<juce::Slider*> (label.getParentComponent());
    if (slider == nullptr || (juce::int64) (std::intptr_t) slider != (juce::int64) *owner)
        return;

    const auto definition = Theme::Lookups::sliderDefinition (Theme::Lookups::lookupIDOf (*slider));
    // A theme value is resolved with the fallback; without a value the `absent` colour is used.
    // Only the text colour has a different absent colour, the label's own text colour.
    const auto colour = [] (const auto& value, juce::Colour fallback, juce::Colour absent)
    {
        return value.has_value() ? Theme::Lookups::resolveColour (value, fallback) : absent;
    };

    editor->setColour (juce::TextEditor::backgroundColourId,
                       colour (definition.textEditorBackgroundColor, juce::Colour (0xE6000000), juce::Colour (0xE6000000)));
    editor->setColour (juce::TextEditor::textColourId,
                       colour (definition.textEditorTextColor, juce::Colours::white, label.findColour (juce::Label::textColourId)));
    editor->setColour (juce::TextEditor::highlightColourId,
                       colour (definition.textEditorHighlightColor, juce::Colour (0x660000FF), juce::Colour (0x660000FF)));
    const auto highlightedText = colour (definition.textEditorHighlightedTextColor, juce::Colours::white, juce::Colours::white);
    editor->setColour (juce::TextEditor::highlightedTextColourId, highlightedText);
    // The caret takes the same colour as the highlighted text.
    editor->setColour (juce::CaretComponent::caretColourId, highlightedText);
    editor->setColour (juce::TextEditor::outlineColourId,
                       colour (definition.textEditorOutlineColor, juce::Colour (0x80FFFFFF), juce::Colour (0x80FFFFFF)));
    editor->setColour (juce::TextEditor::focusedOutlineColourId,
                       colour (definition.textEditorFocusedOutlineColor, juce::Colour (0xCCFFFFFF), juce::Colour (0xCCFFFFFF)));

    editor->setFont (label.getFont());
    editor->setJustification (juce::Justification::centred);
    editor->setBorder (juce::BorderSize<int> (0));
    editor->setIndents (0, 0);
}

float FilmstripKnobLookAndFeel::editorCornerRadius (juce::TextEditor& editor)
{
    // The radius is found by walking from the editor to its label and from the label to its
    // slider; a break anywhere in that chain, or no theme radius, gives 2.
    if (auto* label = dynamic_cast<juce::Label*> (editor.getParentComponent()))
        if (auto* slider = dynamic_cast<juce::Slider*> (label->getParentComponent()))
            if (const auto radius = Theme::Lookups::sliderDefinition (Theme::Lookups::lookupIDOf (*slider)).textEditorCornerRadius)
                return *radius;
    return 2.0f;
}

void FilmstripKnobLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, editorCornerRadius (editor));
}

void FilmstripKnobLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const bool focused = editor.hasKeyboardFocus (true);
    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
    // The half-pixel inset keeps the 1-pixel stroke fully inside the editor.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, editorCornerRadius (editor), 1.0f);
}
