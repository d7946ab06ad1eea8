#include "FilmstripDrawing.h"

#include "BackgroundCapture.h"
#include "image-effects/ImageBlend.h"
#include "image-effects/ImageResize.h"
#include "theme/ThemeManager.h"

namespace Filmstrip
{
    Strip chooseStrip (const std::optional<juce::String>& assetName, const Strip& builtIn, float zoom, bool allowDecoding)
    {
        if (! assetName.has_value() || assetName->isEmpty())
            return builtIn;

        auto* asset = Theme::ThemeManager::getInstance().assets.findAsset (*assetName);
        if (asset == nullptr)
            return builtIn;

        Strip strip = builtIn;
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
        const int frameHeight = frameCount > 0 ? strip.getHeight() / frameCount : 0;
        return { 0, index * frameHeight, strip.getWidth(), frameHeight };
    }

    juce::Rectangle<float> drawRectangle (juce::Rectangle<int> frame, juce::Rectangle<float> target, float scale)
    {
        const auto width = (float) frame.getWidth() * scale;
        const auto height = (float) frame.getHeight() * scale;
        return { target.getX() + target.getWidth() / 2.0f - width / 2.0f,
                 target.getY() + target.getHeight() / 2.0f - height / 2.0f, width, height };
    }

    juce::Image scaledFrame (const juce::Image& strip, juce::Rectangle<int> frame, juce::Rectangle<float> drawArea, float deviceScale)
    {
        if (! strip.isValid() || frame.isEmpty())
            return {};

        const auto cut = strip.getClippedImage (frame);
        const int width = juce::roundToInt (deviceScale * drawArea.getWidth());
        const int height = juce::roundToInt (deviceScale * drawArea.getHeight());
        if (! cut.isValid() || width < 1 || height < 1)
            return {};

        return ImageEffects::resizeImage (cut, width, height);
    }

    juce::Image composite (const juce::Image& frameImage, juce::Rectangle<float> target, juce::Rectangle<float> drawArea, float deviceScale)
    {
        const int width = juce::jmax (1, juce::roundToInt (deviceScale * target.getWidth()));
        const int height = juce::jmax (1, juce::roundToInt (deviceScale * target.getHeight()));
        juce::Image image (juce::Image::ARGB, width, height, true);

        juce::Graphics g (image);
        if (frameImage.isValid() && ! g.isClipEmpty())
            g.drawImageTransformed (frameImage,
                                    juce::AffineTransform::translation ((drawArea.getX() - target.getX()) * deviceScale,
                                                                        (drawArea.getY() - target.getY()) * deviceScale));
        return image;
    }

    juce::Image blurThroughEntry (BlurEntries& entries, const juce::Component* component, unsigned int radius,
                                  const juce::Image& source)
    {
        auto& entry = entries[component];
        if (entry == nullptr || entry->radius != radius)
        {
            entry = std::make_unique<BlurEntry>();
            entry->cache = std::make_unique<BlurCache> (radius);
            entry->radius = radius;
        }

        auto& cache = *entry->cache;
        if (cache.dirty || cache.source != source)
            cache.update (source);

        return cache.blurred;
    }

    juce::Image blendOntoBackground (juce::Image background, const juce::Image& composite, int blendMode, float alpha)
    {
        if (background.isValid())
        {
            background = background.convertedToFormat (juce::Image::ARGB);
            ImageEffects::applyBlend (background, composite, toGinBlendMode (blendMode), alpha, {});
        }
        return background;
    }

    void drawStretched (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> target)
    {
        if (image.isValid() && ! g.isClipEmpty())
            g.drawImage (image, target, juce::RectanglePlacement::stretchToFit);
    }
}
