#include "StackBlur.h"

#include "ImageAllocation.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ImageEffects
{
    namespace
    {
        /** Exact division of a tent sum by (radius + 1)^2 through one multiply and shift:
            sums stay below 2^24 and divisors below 2^16, so a 40-bit reciprocal rounded up
            gives the same quotient as the division. */
        struct TentDivider
        {
            explicit TentDivider (unsigned int radius)
            {
                const std::uint64_t divisor = std::uint64_t (radius + 1) * (radius + 1);
                multiplier = ((std::uint64_t (1) << shift) / divisor) + 1;
            }

            std::uint8_t operator() (std::uint32_t sum) const noexcept
            {
                return (std::uint8_t) ((sum * multiplier) >> shift);
            }

            static constexpr int shift = 40;
            std::uint64_t multiplier;
        };

        /** The horizontal pass over `lines` rows of `length` pixels: row l starts at byte
            l * sourceStride of the source and l * destinationStride of the destination. All
            channels of a pixel are processed together. */
        template <int channels>
        void blurRows (const std::uint8_t* source, size_t sourceStride,
                       std::uint8_t* destination, size_t destinationStride,
                       int length, int lines, unsigned int radius, const TentDivider& divide)
        {
            const int r = (int) radius;
            std::vector<std::uint8_t> padded ((size_t) (length + 2 * r + 2) * channels);

            for (int line = 0; line < lines; ++line)
            {
                const auto* in = source + (size_t) line * sourceStride;
                auto* out = destination + (size_t) line * destinationStride;

                // padded[k] holds pixel clamp (k - r - 1): the edges repeat.
                for (int k = 0; k < length + 2 * r + 2; ++k)
                {
                    const auto* p = in + (size_t) std::clamp (k - r - 1, 0, length - 1) * channels;
                    for (int c = 0; c < channels; ++c)
                        padded[(size_t) k * channels + (size_t) c] = p[c];
                }

                const auto at = [&] (int position, int c) -> std::uint32_t
                {
                    return padded[(size_t) (position + r + 1) * channels + (size_t) c];
                };

                std::uint32_t sum[channels], sumIn[channels], sumOut[channels];

                for (int c = 0; c < channels; ++c)
                {
                    sum[c] = sumIn[c] = sumOut[c] = 0;

                    for (int i = -r; i <= r; ++i)
                        sum[c] += (std::uint32_t) (r + 1 - std::abs (i)) * at (i, c);

                    for (int i = 1; i <= r + 1; ++i)
                        sumIn[c] += at (i, c);

                    for (int i = -r; i <= 0; ++i)
                        sumOut[c] += at (i, c);
                }

                for (int x = 0; x < length; ++x)
                {
                    auto* o = out + (size_t) x * channels;

                    for (int c = 0; c < channels; ++c)
                    {
                        o[c] = divide (sum[c]);

                        // Slide the tent one pixel on: the leading half gains, the trailing half loses.
                        sum[c] += sumIn[c] - sumOut[c];
                        sumOut[c] += at (x + 1, c) - at (x - r, c);
                        sumIn[c] += at (x + r + 2, c) - at (x + 1, c);
                    }
                }
            }
        }

        /** The vertical pass: every column slides its own tent down the image at once, a row at
            a time, so memory is read in order. */
        void blurColumns (const std::uint8_t* source, size_t sourceStride,
                          std::uint8_t* destination, size_t destinationStride,
                          int width, int height, int channels, unsigned int radius, const TentDivider& divide)
        {
            const int r = (int) radius;
            const size_t rowBytes = (size_t) width * (size_t) channels;
            std::vector<std::uint32_t> sum (rowBytes, 0), sumIn (rowBytes, 0), sumOut (rowBytes, 0);

            const auto row = [&] (int y) { return source + (size_t) std::clamp (y, 0, height - 1) * sourceStride; };

            for (int i = -r; i <= r; ++i)
            {
                const auto* p = row (i);
                const auto weight = (std::uint32_t) (r + 1 - std::abs (i));
                for (size_t b = 0; b < rowBytes; ++b)
                    sum[b] += weight * p[b];
            }

            for (int i = 1; i <= r + 1; ++i)
            {
                const auto* p = row (i);
                for (size_t b = 0; b < rowBytes; ++b)
                    sumIn[b] += p[b];
            }

            for (int i = -r; i <= 0; ++i)
            {
                const auto* p = row (i);
                for (size_t b = 0; b < rowBytes; ++b)
                    sumOut[b] += p[b];
            }

            for (int y = 0; y < height; ++y)
            {
                auto* out = destination + (size_t) y * destinationStride;
                const auto* next = row (y + 1);
                const auto* leaving = row (y - r);
                const auto* entering = row (y + r + 2);

                for (size_t b = 0; b < rowBytes; ++b)
                {
                    out[b] = divide (sum[b]);
                    sum[b] += sumIn[b] - sumOut[b];
                    sumOut[b] += (std::uint32_t) next[b] - leaving[b];
                    sumIn[b] += (std::uint32_t) entering[b] - next[b];
                }
            }
        }
    }

    void applyStackBlur (juce::Image& image, unsigned int radius)
    {
        if (! hasPixels (image))
            return;

        radius = std::clamp (radius, minimumBlurRadius, maximumBlurRadius);
        const TentDivider divide (radius);

        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
        const int width = data.width, height = data.height;
        const int channels = data.pixelStride;
        const auto lineStride = (size_t) data.lineStride;

        // The rows are blurred into a packed copy, the columns from it back into the image.
        const auto packedStride = (size_t) width * (size_t) channels;
        std::vector<std::uint8_t> rows (packedStride * (size_t) height);

        switch (channels)
        {
            case 4: blurRows<4> (data.data, lineStride, rows.data(), packedStride, width, height, radius, divide); break;
            case 3: blurRows<3> (data.data, lineStride, rows.data(), packedStride, width, height, radius, divide); break;
            case 1: blurRows<1> (data.data, lineStride, rows.data(), packedStride, width, height, radius, divide); break;
            default: jassertfalse; return;
        }

        blurColumns (rows.data(), packedStride, data.data, lineStride, width, height, channels, radius, divide);
    }
}
