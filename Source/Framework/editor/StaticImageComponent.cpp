// DrawImageHandler::StaticImageComponent: a theme image drawn plainly, or blended with what
// lies beneath it, optionally blurred.

#include "DrawImageHandler.h"

#include "image-effects/ImageAllocation.h"
#include "image-effects/ImageBlend.h"
#include "image-effects/ImageResize.h"
#include "image-effects/StackBlur.h"
#include "look-and-feels/BackgroundCapture.h"
#include "look-and-feels/ParentZoom.h"

namespace Actions
{
    using StaticImageComponent = DrawImageHandler::StaticImageComponent;

    namespace
    {
        /** A size at a zoom in whole pixels (halves away from zero); 0 beyond the largest image. */
        int zoomedPixels (int size, float zoom)
        {
            // Example: size 100 at zoom 1.25 gives 125, and 33 at 1.5 gives 49.5, which rounds to
            // 50.
            const float pixels = (float) size * zoom;
            return pixels < (float) ImageEffects::maxImageSide + 1.0f ? (int) std::lround (pixels) : 0;
        }
    }

    StaticImageComponent::StaticImageComponent (juce::Image imageToDraw, std::unique_ptr<juce::Drawable> drawableToDraw,
                                                const Theme::StaticImageDefinition& imageDefinition)
        : definition (imageDefinition), image (std::move (imageToDraw)), drawable (std::move (drawableToDraw))
    {
        // Clicks pass through to whatever lies beneath.
        setInterceptsMouseClicks (false, false);
        // blurCache exists only for a positive radius, so every blur path checks both blurCache
        // and blurRadius.
        if (definition.blurRadius.has_value() && *definition.blurRadius > 0.0f)
        {
            blurRadius = *definition.blurRadius;
            blurCache = std::make_unique<BlurCache>();
            // Cast after the limit so that a huge theme value cannot overflow the int.
            blurCache->radius = (int) std::min (blurRadius, 1000.0f); // the theme's number may be anything
        }
    }

    // Blurs a copy of the resized artwork with the radius scaled by zoom (radius 4 at zoom 1.5
    // gives 6), so the source stays unblurred. The blur is recomputed on every call, and the cache
    // records the source and the result, with dirty set while the work runs.
    juce::Image StaticImageComponent::blurred (const juce::Image& resized, float zoom)
    {
        // Limited before rounding: the blur takes 254 at most, and the theme's number may be anything.
        const auto radius = juce::jmax (0, (int) std::lround (std::min (blurRadius * zoom, 1000.0f)));
        blurCache->dirty = true;
        blurCache->source = resized;
        auto copy = ImageEffects::copyImage (resized);
        ImageEffects::applyStackBlur (copy, (unsigned int) radius);
        blurCache->blurred = copy;
        blurCache->dirty = false;
        return copy;
    }

    void StaticImageComponent::paint (juce::Graphics& g)
    {
        // While paintBlended snapshots the parent, this component paints nothing, so it does not
        // appear in its own background.
        if ((! image.isValid() && drawable == nullptr) || capturing)
            return;

        // Blending needs a non-zero blend mode, a raster image and a blending parent; a
        // drawable-only image is always drawn plainly.
        const bool blends = definition.blendMode.has_value() && *definition.blendMode != 0
                            && image.isValid() && blendingParentOf (*this) != nullptr;
        // paintBlended returns false only when no background could be captured, and then the image
        // is drawn plainly instead.
        if (blends && paintBlended (g))
            return;
        drawPlain (g, getLocalBounds());
    }

    bool StaticImageComponent::paintBlended (juce::Graphics& g)
    {
        const auto zoom = getParentZoom (this);

        // The parent's pixels under this component, without this component in them.
        capturing = true;
        auto background = snapshotParentArea (*getParentComponent(), getBounds(), zoom);
        capturing = false;
        background = ImageEffects::convertedToARGB (background);
        if (! background.isValid())
            return false;

        auto artwork = ImageEffects::resizeImage (image, zoomedPixels (getWidth(), zoom), zoomedPixels (getHeight(), zoom));
        // Artwork that cannot be resized draws nothing, rather than falling back to the plain
        // draw.
        if (! artwork.isValid())
            return true;
        if (blurCache != nullptr && blurRadius > 0.0f)
            artwork = blurred (artwork, zoom);

        ImageEffects::applyBlend (background, artwork, toGinBlendMode (*definition.blendMode),
                                  definition.opacity.value_or (1.0f));
        // An empty clip skips only the final draw; the blend above has already been computed.
        if (! g.getClipBounds().isEmpty())
            g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
        return true;
    }

    void StaticImageComponent::drawPlain (juce::Graphics& g, juce::Rectangle<int> area)
    {
        // The theme's opacity is clamped to 0..1 for images; drawables get the value as given
        // below.
        if (definition.opacity.has_value())
            g.setOpacity (juce::jlimit (0.0f, 1.0f, *definition.opacity));

        const auto placement = juce::RectanglePlacement::fillDestination;
        if (! image.isValid())
        {
            if (drawable != nullptr)
                drawable->drawWithin (g, area.toFloat(), placement, definition.opacity.value_or (1.0f));
            return;
        }

        // Without a blur, the image is scaled straight into the area.
        if (blurCache == nullptr || blurRadius <= 0.0f)
        {
            g.drawImage (image, area.toFloat(), placement);
            return;
        }

        const auto zoom = getParentZoom (this);
        // Resizing to the area's size at the parent zoom blurs at screen resolution, so the blur
        // radius is scaled by that same zoom.
        auto artwork = ImageEffects::resizeImage (image, zoomedPixels (area.getWidth(), zoom), zoomedPixels (area.getHeight(), zoom));
        if (! artwork.isValid())
            return;
        g.drawImage (blurred (artwork, zoom), area.toFloat(), placement);
    }
}
