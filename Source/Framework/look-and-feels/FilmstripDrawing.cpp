/*
 * Provides the shared steps that filmstrip controls run in sequence: choose a strip, cut a frame,
 * centre it, scale it to device pixels, composite it into the control's area, blur it, blend it
 * over a background and stretch it back. Every float size passes through a check against
 * ImageEffects::maxImageSide before it is turned into an int. The only state is the caller's
 * BlurEntries map, which blurThroughEntry fills per component.
 */
#include "FilmstripDrawing.h"

#include "BackgroundCapture.h"
#include "image-effects/ImageAllocation.h"
#include "image-effects/ImageBlend.h"
#include "image-effects/ImageResize.h"
#include "image-effects/StackBlur.h"
#include "theme/CanvasBounds.h"
#include "theme/ThemeManager.h"

namespace Filmstrip
{
    std::optional<juce::Point<int>> devicePixels (juce::Rectangle<float> area, float deviceScale, int minimum)
    {
        // Checked before rounding: a theme's absurd size must not reach the conversion to int.
        const float width = deviceScale * area.getWidth(), height = deviceScale * area.getHeight();
        constexpr float beyond = (float) ImageEffects::maxImageSide + 1.0f;
        // The negated form also rejects NaN, because every comparison with NaN is false.
        if (! (width < beyond && height < beyond))
            return std::nullopt;
        // Rounding comes before the minimum, so a side of 0.4 becomes 0 by default but 1 when a
        // minimum of 1 is asked for.
        const juce::Point<int> size (juce::jmax (minimum, juce::roundToInt (width)), juce::jmax (minimum, juce::roundToInt (height)));
        if (! ImageEffects::isAllocatableSize (size.x, size.y))
            return std::nullopt;
        return size;
    }

    unsigned int blurRadiusPixels (float radius, float deviceScale)
    {
        const float pixels = radius * deviceScale;
        // The negated test sends both negative and NaN radii to 0.
        if (! (pixels >= 0.0f))
            return 0;
        // Example: radius 4 at scale 1.5 gives 6; anything at or beyond maximumBlurRadius is
        // capped to it.
        return pixels < (float) ImageEffects::maximumBlurRadius ? (unsigned int) pixels : ImageEffects::maximumBlurRadius;
    }

    Strip chooseStrip (const std::optional<juce::String>& assetName, const Strip& builtIn, float zoom, bool allowDecoding)
    {
        if (! assetName.has_value() || assetName->isEmpty())
            return builtIn;

        auto* asset = Theme::ThemeManager::getInstance().assets.findAsset (*assetName);
        if (asset == nullptr)
            return builtIn;

        Strip strip = builtIn;
        // When the asset has neither variants nor a valid image, the built-in image is kept. The
        // frame count below is still taken from the asset whichever image was chosen.
        if (! asset->variants.empty() || ! asset->pendingVariants.empty())
            strip.image = asset->getImageForScale (zoom, allowDecoding);
        else if (asset->image.isValid())
            strip.image = asset->image;

        if (asset->frames > 0)
            strip.frameCount = asset->frames;
        return strip;
    }

    juce::Rectangle<int> frameRectangle (const juce::Image& strip, int frameCount, int index)
    {
        // Example: a 600-pixel-tall strip with 6 frames gives 100-pixel frames, and frame 2 starts
        // at row 200. A frame count of 0 gives an empty rectangle, and the index is not clamped
        // here.
        const int frameHeight = frameCount > 0 ? strip.getHeight() / frameCount : 0;
        return { 0, index * frameHeight, strip.getWidth(), frameHeight };
    }

    juce::Rectangle<float> drawRectangle (juce::Rectangle<int> frame, juce::Rectangle<float> target, float scale)
    {
        const auto width = Theme::boundedCanvasSize ((float) frame.getWidth() * scale);
        const auto height = Theme::boundedCanvasSize ((float) frame.getHeight() * scale);
        // When the scaled frame is larger than the target, these offsets fall before the target's
        // origin.
        return { target.getX() + target.getWidth() / 2.0f - width / 2.0f,
                 target.getY() + target.getHeight() / 2.0f - height / 2.0f, width, height };
    }

    juce::Image scaledFrame (const juce::Image& strip, juce::Rectangle<int> frame, juce::Rectangle<float> drawArea, float deviceScale)
    {
        if (! strip.isValid() || frame.isEmpty())
            return {};

        const auto cut = strip.getClippedImage (frame);
        // With no minimum, a side that rounds to 0 is passed on to the allocation check.
        const auto size = devicePixels (drawArea, deviceScale);
        if (! cut.isValid() || ! size.has_value())
            return {};

        return ImageEffects::resizeImage (cut, size->x, size->y);
    }

    juce::Image composite (const juce::Image& frameImage, juce::Rectangle<float> target, juce::Rectangle<float> drawArea, float deviceScale)
    {
        // The minimum of 1 keeps a target that rounds to zero as a 1 x 1 image instead of none.
        const auto size = devicePixels (target, deviceScale, 1);
        auto image = size.has_value() ? ImageEffects::createImage (juce::Image::ARGB, size->x, size->y, true) : juce::Image();
        if (! image.isValid())
            return {};

        juce::Graphics g (image);
        // The offset is the draw area's position inside the target in device pixels; for example,
        // draw x 10 in target x 0 at scale 2 places the frame at 20.
        if (frameImage.isValid() && ! g.isClipEmpty())
            g.drawImageTransformed (frameImage,
                                    juce::AffineTransform::translation ((drawArea.getX() - target.getX()) * deviceScale,
                                                                        (drawArea.getY() - target.getY()) * deviceScale));
        return image;
    }

    juce::Image blurThroughEntry (BlurEntries& entries, const juce::Component* component, unsigned int radius,
                                  const juce::Image& source)
    {
        // operator[] inserts a null entry the first time a component is seen.
        auto& entry = entries[component];
        // A changed radius replaces the whole entry, discarding the old cache along with its
        // blurred image.
        if (entry == nullptr || entry->radius != radius)
        {
            entry = std::make_unique<BlurEntry>();
            entry->cache = std::make_unique<BlurCache> (radius);
            entry->radius = radius;
        }

        auto& cache = *entry->cache;
        // juce::Image equality means sharing the same pixel data, so a newly built composite with
        // equal pixels still triggers a new blur.
        if (cache.dirty || cache.source != source)
            cache.update (source);

        return cache.blurred;
    }

    juce::Image blendOntoBackground (juce::Image background, const juce::Image& composite, int blendMode, float alpha)
    {
        // The blend runs in place on the ARGB version of the background, which is what gets
        // returned.
        background = ImageEffects::convertedToARGB (background);
        ImageEffects::applyBlend (background, composite, toGinBlendMode (blendMode), alpha, {});
        return background;
    }

    void drawStretched (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> target)
    {
        // stretchToFit ignores aspect ratio, so device-pixel images map exactly onto the logical
        // target.
        if (image.isValid() && ! g.isClipEmpty())
            g.drawImage (image, target, juce::RectanglePlacement::stretchToFit);
    }
}
