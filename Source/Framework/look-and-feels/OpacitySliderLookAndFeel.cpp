/*
 * Draws a rotary slider as one whole image whose alpha follows the slider position, and builds its
 * value label with hover-text behaviour. Painting takes one of three paths. With a blend mode or
 * blur and a parent to blend onto, the frame is rendered into a device-resolution composite,
 * optionally blurred, and blended over a snapshot of the parent area. Otherwise a blur is drawn
 * directly with the alpha and any blend mode is ignored; with neither, the image is drawn straight
 * into its scaled rectangle. Hover listeners live in one shared registry that clearCaches prunes
 * by root component.
 */
#include "OpacitySliderLookAndFeel.h"

#include "BackgroundCapture.h"
#include "ParentZoom.h"
#include "image-effects/ImageAllocation.h"
#include "image-effects/ImageResize.h"

std::unique_ptr<juce::LookAndFeel> makeOpacitySliderLookAndFeel()
{
    return std::make_unique<OpacitySliderLookAndFeel>();
}

HoverTextMouseListener::Registry& OpacitySliderLookAndFeel::hoverRegistry()
{
    // Created on the first call and never deleted; every instance of this look shares the one
    // registry.
    static auto* registry = new HoverTextMouseListener::Registry (&HoverTextMouseListener::detach);
    return *registry;
}

void OpacitySliderLookAndFeel::clearCaches (const juce::Component* within)
{
    hoverRegistry().clearWithin (within);
}

void OpacitySliderLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                 float, float, juce::Slider& slider)
{
    // While this slider's own parent snapshot is being taken (see ScopedSnapshotCapture below), it
    // draws nothing, so the captured background does not contain the slider itself.
    if (isCapturingSnapshot (slider))
        return;

    const auto definition = Theme::Lookups::sliderDefinition (Theme::Lookups::lookupIDOf (slider));
    // The whole image is the one frame, whatever frame count the asset declares.
    const auto image = Filmstrip::chooseStrip (definition.asset, { defaultFilmstrip, 1 },
                                               getParentZoom (&slider), ! isParentZoomDragging (&slider)).image;

    const juce::Rectangle<float> target ((float) x, (float) y, (float) width, (float) height);
    if (! image.isValid())
    {
        drawPlaceholder (g, target.getX(), target.getY(), target.getWidth(), target.getHeight());
        return;
    }

    // A missing filmstripScale falls back to 0.5.
    const auto drawArea = Filmstrip::drawRectangle (image.getBounds(), target, definition.filmstripScale.value_or (0.5f));

    // Opacity only counts as fading below 1; alpha is the position times that opacity, clamped to
    // 0..1. For example, with position 0.5 and opacity 0.8 the alpha is 0.4; without an opacity it
    // is 0.5, and position 0 makes the image invisible.
    const bool fades = definition.filmstripOpacity.has_value() && *definition.filmstripOpacity < 1.0f;
    const bool blends = definition.filmstripBlendMode.value_or (0) != 0;
    const bool blurs = definition.blurRadius.value_or (0.0f) > 0.0f;
    const auto alpha = juce::jlimit (0.0f, 1.0f, fades ? *definition.filmstripOpacity * sliderPos : sliderPos);

    const auto k = deviceScaleOf (slider);
    const auto blurRadius = [&] { return Filmstrip::blurRadiusPixels (*definition.blurRadius, k); };
    auto* parent = blendingParentOf (slider);

    // Blending needs a parent to snapshot; without one, the blur-only or plain path below draws
    // the image, and the blend mode has no effect.
    if ((blends || blurs) && parent != nullptr)
    {
        const auto scaled = Filmstrip::scaledFrame (image, image.getBounds(), drawArea, k);

        // A composite beyond the largest image (an absurd size from the theme) is not made.
        const auto compositeSize = Filmstrip::devicePixels (target, k, 1);
        // The composite covers the whole target at device scale k, cleared to transparent, so the
        // frame can sit anywhere inside it.
        auto composite = compositeSize.has_value() ? ImageEffects::createImage (juce::Image::ARGB, compositeSize->x, compositeSize->y, true)
                                                   : juce::Image();
        if (composite.isValid())
        {
            juce::Graphics cg (composite);
            cg.setOpacity (alpha);
            // The frame goes in at drawArea's offset within target, in device pixels. For example,
            // with target at (10, 10), drawArea at (20, 15) and k = 2, it is drawn at (20, 10).
            if (scaled.isValid() && ! cg.isClipEmpty())
                cg.drawImageAt (scaled, juce::roundToInt ((drawArea.getX() - target.getX()) * k),
                                juce::roundToInt ((drawArea.getY() - target.getY()) * k));
        }

        if (blurs)
            composite = Filmstrip::blurThroughEntry (blurCaches, &slider, blurRadius(), composite);

        juce::Image background;
        {
            // The capture guard must stay alive for the snapshot call only; it makes this slider's
            // own paint return early at the top while the parent is rendered.
            const ScopedSnapshotCapture capturing (slider);
            background = snapshotParentArea (*parent, { slider.getX(), slider.getY(), juce::roundToInt (target.getWidth()),
                                                        juce::roundToInt (target.getHeight()) }, k);
        }

        // The alpha was already applied when the frame went into the composite, so the blend
        // itself uses full strength.
        background = Filmstrip::blendOntoBackground (background, composite, definition.filmstripBlendMode.value_or (0), 1.0f);
        Filmstrip::drawStretched (g, background, target);
        return;
    }

    // The opacity set here applies to both remaining paths.
    g.setOpacity (alpha);

    if (blurs)
    {
        const auto scaled = Filmstrip::scaledFrame (image, image.getBounds(), drawArea, k);
        Filmstrip::drawStretched (g, Filmstrip::blurThroughEntry (blurCaches, &slider, blurRadius(), scaled), drawArea);
        return;
    }

    // The whole source image is scaled into drawArea, rounded to whole pixels.
    g.drawImage (image, juce::roundToInt (drawArea.getX()), juce::roundToInt (drawArea.getY()),
                 juce::roundToInt (drawArea.getWidth()), juce::roundToInt (drawArea.getHeight()),
                 0, 0, image.getWidth(), image.getHeight());
}

juce::Slider::SliderLayout OpacitySliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    // Starts from the standard layout and only shifts the text box down by textBoxYOffset, looked
    // up by the slider's name.
    auto layout = juce::LookAndFeel_V2::getSliderLayout (slider);
    const auto definition = Theme::Lookups::sliderDefinition (slider.getName());
    if (definition.textBoxYOffset.has_value())
        layout.textBoxBounds.translate (0, (int) *definition.textBoxYOffset);
    return layout;
}

juce::Label* OpacitySliderLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    const auto unit = slider.getProperties().getWithDefault ("unit", juce::String()).toString();
    // The "unit" property becomes the suffix only when it is set and differs, so an unchanged unit
    // leaves the suffix alone.
    if (unit.isNotEmpty() && unit != slider.getTextValueSuffix())
        slider.setTextValueSuffix (unit);

    auto* label = createStyledTextBox (slider);
    setupHoverTextBehavior (label, &slider);
    return label;
}

void OpacitySliderLookAndFeel::setupHoverTextBehavior (juce::Label* label, juce::Slider* slider)
{
    if (label == nullptr || slider == nullptr)
        return;

    HoverTextMouseListener::Style style;
    style.restoresPeersOnEnter = false;
    style.unitFromSuffix = true;
    style.repaintsParent = false;

    // The registry owns the listener and returns a reference to it; that same object is attached
    // to the slider (not its children) and to the label.
    auto& registry = hoverRegistry();
    auto& listener = registry.add (*slider, std::make_unique<HoverTextMouseListener> (*slider, style, nullptr));
    slider->addMouseListener (&listener, false);
    label->addListener (&listener);

    HoverTextMouseListener::showDisplayNameSoon (*slider);
}
