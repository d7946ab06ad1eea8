/*
 * Resizes an image with a separable Lanczos filter in two passes. makeTaps precomputes, for each
 * output column and each output row, a first source index and a list of normalised weights.
 * resizeImage then filters every source row horizontally into a float buffer of the new width.
 * Those rows are combined vertically into the result, with each channel rounded and clamped to a
 * byte. Every byte of a pixel is filtered as its own channel, so ARGB is filtered in its stored
 * premultiplied form.
 */
#include "ImageResize.h"

#include "ImageAllocation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ImageEffects
{
    namespace
    {
        // Kernel radius in source pixels at scale 1; the kernel is zero beyond it.
        constexpr double lobes = 3.0;

        double sinc (double x)
        {
            // Avoids dividing zero by zero at the origin, where the limit of sinc is 1.
            if (std::abs (x) < 1.0e-9)
                return 1.0;

            const double px = juce::MathConstants<double>::pi * x;
            return std::sin (px) / px;
        }

        double lanczos (double x)
        {
            return std::abs (x) < lobes ? sinc (x) * sinc (x / lobes) : 0.0;
        }

        /** The taps of one output position along one axis: the first source index and its
            normalised weights. */
        struct Taps
        {
            int first = 0;
            std::vector<float> weights;
        };

        std::vector<Taps> makeTaps (int sourceLength, int targetLength)
        {
            const double scale = (double) targetLength / (double) sourceLength;
            // Shrinking by 4 gives stretch 4, so the kernel reaches 12 source pixels each side;
            // enlarging keeps stretch at 1.
            const double stretch = std::max (1.0, 1.0 / scale); // widen the filter when shrinking
            const double support = lobes * stretch;

            std::vector<Taps> taps ((size_t) targetLength);
            // One accumulator over the whole source length, zeroed again after each output
            // position so it can be reused.
            std::vector<double> weights ((size_t) sourceLength, 0.0);

            for (int i = 0; i < targetLength; ++i)
            {
                // Maps the output pixel's centre into source coordinates; e.g. shrinking 4 to 2
                // gives scale 0.5 and puts output 0 at 0.5 / 0.5 - 0.5 = 0.5, between source
                // pixels 0 and 1.
                const double centre = (i + 0.5) / scale - 0.5;
                // first and last are the integers strictly inside centre plus or minus support,
                // since the kernel is zero at and beyond its ends; e.g. centre 0.5 and support 3
                // give -2 through 3.
                const int first = (int) std::floor (centre - support) + 1;
                const int last = (int) std::ceil (centre + support) - 1;

                // Taps outside the source repeat the edge pixel: fold their weight onto it.
                int lowest = sourceLength, highest = -1;
                double total = 0.0;

                for (int j = first; j <= last; ++j)
                {
                    const double w = lanczos ((j - centre) / stretch);
                    // Zero weights are skipped, so they neither widen the index range nor count
                    // toward the total.
                    if (w == 0.0)
                        continue;

                    // Clamping folds every out-of-range tap onto index 0 or sourceLength - 1.
                    const int index = std::clamp (j, 0, sourceLength - 1);
                    weights[(size_t) index] += w;
                    lowest = std::min (lowest, index);
                    highest = std::max (highest, index);
                    total += w;
                }

                auto& t = taps[(size_t) i];
                // When no tap carried weight or the weights cancel out, the accumulator is cleared
                // and the nearest source pixel takes the whole weight.
                if (highest < lowest || total == 0.0)
                {
                    for (int j = lowest; j <= highest; ++j)
                        weights[(size_t) j] = 0.0;

                    t.first = std::clamp ((int) std::lround (centre), 0, sourceLength - 1);
                    t.weights = { 1.0f };
                    continue;
                }

                // The index range lowest to highest becomes one contiguous list of weights, with a
                // zero wherever no tap landed, and dividing by the total makes them sum to 1 so
                // flat areas keep their value.
                t.first = lowest;
                for (int j = lowest; j <= highest; ++j)
                {
                    t.weights.push_back ((float) (weights[(size_t) j] / total));
                    weights[(size_t) j] = 0.0;
                }
            }

            return taps;
        }

        std::uint8_t toByte (float v)
        {
            return (std::uint8_t) std::clamp ((int) std::lround (v), 0, 255);
        }
    }

    juce::Image resizeImage (const juce::Image& source, int width, int height)
    {
        // The source's pixels and the target size are checked before any buffer is sized from
        // them.
        if (! hasPixels (source) || ! isAllocatableSize (width, height))
            return {};

        const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
        // Bytes per pixel serve as the channel count, so each byte is filtered independently.
        const int channels = in.pixelStride;
        const int sourceWidth = in.width, sourceHeight = in.height;

        // The rows pass holds sourceHeight rows of the new width: never more pixels than the
        // largest image, whatever the source.
        if ((juce::int64) width * sourceHeight > (juce::int64) maxImageSide * maxImageSide)
            return {};

        // Each table depends only on one axis: its source length and target length.
        const auto horizontal = makeTaps (sourceWidth, width);
        const auto vertical = makeTaps (sourceHeight, height);

        // Rows first: sourceHeight rows of the new width, in floats.
        const auto rowFloats = (size_t) width * (size_t) channels;
        // Zero-filled because the loop below only ever adds into it.
        std::vector<float> rows (rowFloats * (size_t) sourceHeight, 0.0f);

        for (int y = 0; y < sourceHeight; ++y)
        {
            const auto* line = in.getLinePointer (y);
            auto* out = rows.data() + (size_t) y * rowFloats;

            for (int x = 0; x < width; ++x)
            {
                const auto& t = horizontal[(size_t) x];
                for (size_t k = 0; k < t.weights.size(); ++k)
                {
                    // makeTaps clamps its indices, so t.first + k always stays inside the row.
                    const auto* p = line + (size_t) (t.first + (int) k) * (size_t) channels;
                    for (int c = 0; c < channels; ++c)
                        out[(size_t) x * (size_t) channels + (size_t) c] += t.weights[k] * p[c];
                }
            }
        }

        // Left uncleared, because every byte is written below.
        auto result = createImage (source.getFormat(), width, height, false);
        if (! result.isValid())
            return {};
        const juce::Image::BitmapData outData (result, juce::Image::BitmapData::writeOnly);
        std::vector<float> column (rowFloats);
        const bool premultiplied = source.getFormat() == juce::Image::ARGB;

        for (int y = 0; y < height; ++y)
        {
            // Reset for each output row, since the weighted rows are added into it.
            std::fill (column.begin(), column.end(), 0.0f);
            const auto& t = vertical[(size_t) y];

            for (size_t k = 0; k < t.weights.size(); ++k)
            {
                // Whole filtered rows are weighted and summed, reading the float buffer in order.
                const auto* r = rows.data() + (size_t) (t.first + (int) k) * rowFloats;
                for (size_t b = 0; b < rowFloats; ++b)
                    column[b] += t.weights[k] * r[b];
            }

            auto* line = outData.getLinePointer (y);

            for (int x = 0; x < width; ++x)
            {
                auto* p = line + (size_t) x * (size_t) channels;
                const float* v = column.data() + (size_t) x * (size_t) channels;

                // toByte clamps the filter's undershoot to 0 and its overshoot to 255.
                for (int c = 0; c < channels; ++c)
                    p[c] = toByte (v[c]);

                if (premultiplied)
                {
                    // The filter's negative lobes can overshoot: keep the premultiplied form valid.
                    auto* pixel = reinterpret_cast<juce::PixelARGB*> (p);
                    // E.g. alpha 200 with red overshooting to 210 stores red as 200.
                    const auto alpha = pixel->getAlpha();
                    pixel->setARGB (alpha,
                                    std::min (pixel->getRed(), alpha),
                                    std::min (pixel->getGreen(), alpha),
                                    std::min (pixel->getBlue(), alpha));
                }
            }
        }

        return result;
    }
}
