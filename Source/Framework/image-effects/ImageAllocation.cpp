/*
 * Wraps JUCE image creation, copying, format conversion and rescaling so that each returns a null
 * image rather than one with no pixel memory behind it. Every new image comes from createImage.
 * createImage checks the size with isAllocatableSize before allocating, then checks with hasPixels
 * that memory was actually obtained. The other functions first test their source with hasPixels
 * and return a null image as soon as any step fails.
 */
#include "ImageAllocation.h"

#include <cstring>

namespace ImageEffects
{
    bool hasPixels (const juce::Image& image)
    {
        if (! image.isValid())
            return false;
        // Mapping a single pixel is enough to learn whether any pixel memory exists, without
        // mapping the whole bitmap.
        const juce::Image::BitmapData pixels (image, 0, 0, 1, 1);
        return pixels.data != nullptr;
    }

    juce::Image createImage (juce::Image::PixelFormat format, int width, int height, bool clearImage)
    {
        if (! isAllocatableSize (width, height))
            return {};
        // The image type is fixed to software whatever the platform default would be.
        juce::Image image (format, width, height, clearImage, juce::SoftwareImageType());
        return hasPixels (image) ? image : juce::Image();
    }

    juce::Image copyImage (const juce::Image& source)
    {
        if (! hasPixels (source))
            return {};
        // Left uncleared, because every row is overwritten below.
        auto copy = createImage (source.getFormat(), source.getWidth(), source.getHeight(), false);
        if (! copy.isValid())
            return {};

        const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData to (copy, juce::Image::BitmapData::writeOnly);
        // Copying row by row, and only width times pixelStride bytes of each, means the line
        // strides of the two images need not match.
        const auto rowBytes = (size_t) from.width * (size_t) from.pixelStride;
        for (int y = 0; y < from.height; ++y)
            std::memcpy (to.getLinePointer (y), from.getLinePointer (y), rowBytes);
        return copy;
    }

    juce::Image convertedToARGB (const juce::Image& source)
    {
        if (! hasPixels (source))
            return {};
        // Returning the source hands back the same ref-counted image, so the result shares its
        // pixels rather than being a copy.
        if (source.getFormat() == juce::Image::ARGB)
            return source;

        // Cleared, so any pixel the drawing below leaves alone is transparent.
        auto converted = createImage (juce::Image::ARGB, source.getWidth(), source.getHeight(), true);
        if (! converted.isValid())
            return {};

        if (source.getFormat() == juce::Image::SingleChannel)
        {
            // As JUCE converts: white with the channel as alpha.
            const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData to (converted, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < from.height; ++y)
            {
                const auto* in = reinterpret_cast<const juce::PixelAlpha*> (from.getLinePointer (y));
                auto* out = reinterpret_cast<juce::PixelARGB*> (to.getLinePointer (y));
                for (int x = 0; x < from.width; ++x)
                    out[x].set (in[x]);
            }
            return converted;
        }

        // RGB and any other format are converted by letting JUCE's renderer draw the source into
        // the cleared ARGB image.
        juce::Graphics g (converted);
        g.drawImageAt (source, 0, 0);
        return converted;
    }

    juce::Image rescaledImage (const juce::Image& source, int width, int height,
                               juce::Graphics::ResamplingQuality quality)
    {
        if (! hasPixels (source))
            return {};
        // At the same size the source itself comes back, sharing its pixels.
        if (source.getWidth() == width && source.getHeight() == height)
            return source;

        // Cleared even without alpha (JUCE's is not): edge pixels the resampling only partly
        // covers would otherwise keep whatever the memory held.
        auto scaled = createImage (source.getFormat(), width, height, true);
        if (! scaled.isValid())
            return {};

        juce::Graphics g (scaled);
        g.setImageResamplingQuality (quality);
        // Scaling by target size over source size maps the whole source onto the new image; e.g.
        // 100 wide to 50 wide scales by 0.5.
        g.drawImageTransformed (source, juce::AffineTransform::scale ((float) width / (float) source.getWidth(),
                                                                      (float) height / (float) source.getHeight()), false);
        return scaled;
    }
}
