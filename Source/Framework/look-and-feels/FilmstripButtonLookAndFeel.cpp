/*
 * Draws a themed button from a vertical filmstrip and draws its text in the theme's colour. The
 * strip comes from the theme's asset when there is one, else the built-in strip, and the frame is
 * picked from the toggle, hover and down states. With no fade, blend or blur, the frame is drawn
 * straight into the button. Otherwise a device-pixel composite is built and optionally blurred,
 * then either blended over a snapshot of the parent or drawn with the theme's opacity. Both draw
 * methods return early while the button carries the "capturingSnapshot" property, and each painted
 * button gets one registered mouse listener.
 */
#include "FilmstripButtonLookAndFeel.h"

#include "BackgroundCapture.h"
#include "BuiltInStrips.h"
#include "FilmstripKnobLookAndFeel.h"
#include "ParentZoom.h"
#include "BackgroundCapture.h"
#include "image-effects/ImageAllocation.h"
#include "image-effects/ImageResize.h"
#include "theme/CanvasBounds.h"

namespace
{
    // Handed to the button registry as its detach function; it only removes the listener from the
    // button's mouse listeners.
    void detachButtonListener (juce::Component& button, FilmstripButtonLookAndFeel::ButtonMouseListener& listener)
    {
        button.removeMouseListener (&listener);
    }

    // A component without the property counts as not capturing.
    bool isCapturingSnapshot (const juce::Component& component)
    {
        return (bool) component.getProperties().getWithDefault ("capturingSnapshot", false);
    }
}

void FilmstripButtonLookAndFeel::ButtonMouseListener::mouseEnter (const juce::MouseEvent&)
{
    // isMouseOver (true) also counts the knob's children, so a knob whose label is under the
    // pointer keeps its current text.
    FilmstripKnobLookAndFeel::hoverRegistry().forEach ([] (juce::Component& slider, HoverTextMouseListener& listener)
                                                       {
                                                           if (! slider.isMouseOver (true))
                                                               listener.showDisplayName();
                                                       });
}

FilmstripButtonLookAndFeel::FilmstripButtonLookAndFeel()
{
    defaultFilmstrip = BuiltInStrips::button();
}

FilmstripButtonLookAndFeel::Registry& FilmstripButtonLookAndFeel::buttonRegistry()
{
    // Created on first use and never deleted, so it stays valid even during static destruction.
    static auto* registry = new Registry (&detachButtonListener);
    return *registry;
}

void FilmstripButtonLookAndFeel::ensureButtonListener (juce::Component* button)
{
    // A null button, or one already in the registry, is left alone, so repeated paints still
    // register one listener per button.
    if (button == nullptr || buttonRegistry().find (button) != nullptr)
        return;
    auto& listener = buttonRegistry().add (*button, std::make_unique<ButtonMouseListener>());
    // The true flag delivers events from the button's nested children as well, so entering a child
    // also triggers mouseEnter.
    button->addMouseListener (&listener, true);
}

int FilmstripButtonLookAndFeel::frameIndexFor (bool toggled, bool highlighted, bool down, int frameCount)
{
    // Down outranks hover: toggled and down gives 3 + 2 = 5, and untoggled and hovered gives 1.
    const int index = (toggled ? 3 : 0) + (down ? 2 : highlighted ? 1 : 0);
    // Short strips are clamped to their last frame: toggled and hovered asks for 4, so a 4-frame
    // strip shows frame 3. A frame count of 0 or less yields 0.
    return juce::jmin (index, juce::jmax (0, frameCount - 1));
}

juce::Rectangle<int> FilmstripButtonLookAndFeel::drawRectangleFor (juce::Rectangle<int> frame, int buttonWidth, int buttonHeight, float scale)
{
    // Kept within the canvas bounds: the scale comes from the theme, and the sizes become ints.
    const auto width = Theme::boundedCanvasSize ((float) frame.getWidth() * scale);
    // Example: a 40 x 30 frame at scale 1.5 becomes 60 x 45, which sits at (20, 2) in a 100 x 50
    // button after truncation.
    const auto height = Theme::boundedCanvasSize ((float) frame.getHeight() * scale);
    return { (int) ((float) buttonWidth / 2.0f - width / 2.0f), (int) ((float) buttonHeight / 2.0f - height / 2.0f),
             (int) width, (int) height };
}

void FilmstripButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                       bool highlighted, bool down)
{
    // The button is being painted into its own background snapshot: it must not appear there
    // (and must not snapshot again, which would recurse without end).
    if (isCapturingSnapshot (button))
        return;

    // The listener is attached on first paint, because no other hook reaches every button this
    // look draws.
    ensureButtonListener (&button);

    const int width = button.getWidth();
    const int height = button.getHeight();

    // A missing built-in strip is shown as a 1-pixel red outline, even when the theme has its own
    // asset.
    if (! defaultFilmstrip.isValid())
    {
        g.setColour (juce::Colour (0xFFFF0000));
        g.drawRect (0, 0, width, height, 1);
        return;
    }

    const auto definition = Theme::ThemeManager::getInstance().getButtonDefinition (Theme::Lookups::lookupIDOf (button));
    const auto assetName = definition.asset.has_value() ? std::optional<juce::String> (definition.asset->name) : std::nullopt;
    // Scale-variant decoding is held back while the parent zoom is being dragged.
    const auto strip = Filmstrip::chooseStrip (assetName, { defaultFilmstrip, defaultFrameCount },
                                               getParentZoom (&button), ! isParentZoomDragging (&button));
    // An unusable strip or a frame count below 1 draws nothing at all.
    if (! strip.image.isValid() || strip.frameCount < 1)
        return;

    const auto frame = Filmstrip::frameRectangle (strip.image, strip.frameCount,
                                                  frameIndexFor (button.getToggleState(), highlighted, down, strip.frameCount));
    const auto scale = definition.filmstripScale.value_or (1.0f);
    const auto drawArea = drawRectangleFor (frame, width, height, scale);

    // An opacity of 1 or more counts as no fade.
    const bool fades = definition.filmstripOpacity.has_value() && *definition.filmstripOpacity < 1.0f;
    const bool blends = definition.filmstripBlendMode.value_or (0) != 0;
    const bool blurs = definition.blurRadius.value_or (0.0f) > 0.0f;

    // This is the fast path: the graphics context scales the frame from the strip straight into
    // the integer draw area.
    if (! fades && ! blends && ! blurs)
    {
        g.drawImage (strip.image, drawArea.getX(), drawArea.getY(), drawArea.getWidth(), drawArea.getHeight(),
                     frame.getX(), frame.getY(), frame.getWidth(), frame.getHeight());
        return;
    }

    // k is device pixels per logical pixel, the parent zoom times the display scale; for example,
    // zoom 2 on a 1.5x display gives 3.
    const auto k = getParentZoom (&button) * juce::Component::getApproximateScaleFactorForComponent (&button);
    // These stay unbounded floats, unlike drawRectangleFor, and the offsets go negative when the
    // scaled frame is larger than the button.
    const auto drawWidth = (float) frame.getWidth() * scale;
    const auto drawHeight = (float) frame.getHeight() * scale;
    const auto drawX = (float) width / 2.0f - drawWidth / 2.0f;
    const auto drawY = (float) height / 2.0f - drawHeight / 2.0f;

    // Sizes are truncated, and checked first: a theme's scale or size may be absurd, and
    // images beyond the largest are not made (nothing is drawn instead).
    const auto pixels = [] (float v) { return v >= 0.0f && v < (float) ImageEffects::maxImageSide + 1.0f ? (int) v : 0; };

    juce::Image scaled;
    {
        const auto cut = strip.image.getClippedImage (frame);
        const int scaledWidth = pixels (k * drawWidth);
        // Either side truncating below 1, or past the largest image, leaves scaled null; the
        // composite is then still made, but stays empty.
        const int scaledHeight = pixels (k * drawHeight);
        if (cut.isValid() && scaledWidth >= 1 && scaledHeight >= 1)
            scaled = ImageEffects::resizeImage (cut, scaledWidth, scaledHeight);
    }

    juce::Image composite;
    {
        // The composite is the whole button at k times its size, cleared to transparent, so the
        // frame keeps its offset inside it.
        composite = ImageEffects::createImage (juce::Image::ARGB, pixels ((float) width * k), pixels ((float) height * k), true);
        if (composite.isValid())
        {
            juce::Graphics cg (composite);
            if (scaled.isValid() && ! cg.isClipEmpty())
                cg.drawImageAt (scaled, (int) (drawX * k), (int) (drawY * k));
        }
    }

    // The radius is converted to device pixels, and the blur is cached per button in blurCaches.
    if (blurs && composite.isValid())
        composite = Filmstrip::blurThroughEntry (blurCaches, &button, Filmstrip::blurRadiusPixels (*definition.blurRadius, k), composite);

    const juce::Rectangle<float> bounds (0.0f, 0.0f, (float) width, (float) height);
    auto* parent = blendingParentOf (button);

    // Without a blending parent, a blend mode is ignored and the composite falls through to the
    // plain opacity path.
    if (blends && parent != nullptr)
    {
        juce::Image background;
        {
            // The snapshot paints the parent, and with it this button again.
            const ScopedSnapshotCapture capturing (button);
            // This snapshot covers the button's own rectangle in the parent's coordinates, at the
            // same device scale as the composite.
            background = snapshotParentArea (*parent, { button.getX(), button.getY(), width, height }, k);
        }
        // An invalid composite leaves the snapshot drawn alone. When fading, the opacity becomes
        // the blend alpha rather than a graphics opacity.
        if (composite.isValid())
            background = Filmstrip::blendOntoBackground (background, composite, *definition.filmstripBlendMode,
                                                         fades ? *definition.filmstripOpacity : 1.0f);
        // The device-pixel image is stretched back over the button's logical bounds.
        Filmstrip::drawStretched (g, background, bounds);
        return;
    }

    if (fades)
        g.setOpacity (*definition.filmstripOpacity);
    Filmstrip::drawStretched (g, composite, bounds);
}

void FilmstripButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (button.getButtonText().isEmpty() || isCapturingSnapshot (button))
        return;

    const auto definition = Theme::ThemeManager::getInstance().getButtonDefinition (Theme::Lookups::lookupIDOf (button));
    // A theme colour that cannot be resolved, or no theme colour, falls back to textColour.
    g.setColour (definition.textColor.has_value() ? Theme::Lookups::resolveColour (definition.textColor, textColour) : textColour);
    g.setFont (juce::Font (15.0f));
    // The text is centred in the whole button and shortened with an ellipsis when it is too wide.
    g.drawText (button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(), juce::Justification::centred, true);
}
