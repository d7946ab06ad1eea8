/*
 * Shared helpers used by the drawing files. They turn a level into a grey, turn an angle into a
 * point, build a ring path, load a typeface from embedded resource bytes, write a path as SVG path
 * data, and shrink an oversampled ARGB image by averaging blocks of pixels.
 */
#include "Artwork.h"

#include "EmbeddedResources.h"

namespace Artwork
{
    juce::Colour greyLevel (float level, float alpha)
    {
        // Clamps before narrowing to a byte: level 0.5 gives 127.5, which rounds to 128; level 1.2
        // gives 306, which is limited to 255.
        const auto v = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (level * 255.0f));
        return juce::Colour (v, v, v).withAlpha (juce::jlimit (0.0f, 1.0f, alpha));
    }

    // Angle 0 points up, growing clockwise, as a knob pointer turns.
    juce::Point<float> polar (juce::Point<float> centre, float radius, float angleRadians)
    {
        // y grows downward, so cos is subtracted. Angle 0 gives (cx, cy − r), straight up; π/2
        // gives (cx + r, cy), to the right.
        return { centre.x + radius * std::sin (angleRadians), centre.y - radius * std::cos (angleRadians) };
    }

    juce::Path ring (juce::Point<float> centre, float outerRadius, float innerRadius)
    {
        juce::Path p;
        p.addEllipse (centre.x - outerRadius, centre.y - outerRadius, outerRadius * 2.0f, outerRadius * 2.0f);
        p.addEllipse (centre.x - innerRadius, centre.y - innerRadius, innerRadius * 2.0f, innerRadius * 2.0f);
        // Even-odd filling makes the inner ellipse a hole, whichever direction each ellipse was
        // wound in.
        p.setUsingNonZeroWinding (false);
        return p;
    }

    juce::Typeface::Ptr embeddedTypeface (const char* resourceName)
    {
        int size = 0;
        // size is filled in by the lookup and passed on, so the typeface is built from exactly the
        // resource's bytes.
        const char* data = EmbeddedResources::getNamedResource (resourceName, size);
        jassert (data != nullptr);
        return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    }

    juce::String toSvgPathData (const juce::Path& path)
    {
        const auto number = [] (float v)
        {
            // Keeps two decimals, then trims trailing zeros and a bare point. 12.3456 becomes
            // "12.35", 2.5 becomes "2.5" rather than "2.50", and 3.0 becomes "3".
            auto text = juce::String (juce::roundToInt (v * 100.0f) / 100.0, 2);
            while (text.containsChar ('.') && (text.endsWithChar ('0') || text.endsWithChar ('.')))
                text = text.dropLastCharacters (1);
            return text == "-0" ? juce::String ("0") : text;
        };
        const auto point = [&] (float x, float y) { return number (x) + " " + number (y); };

        juce::String d;
        // Each path element becomes one absolute SVG command with its points. Commands are joined
        // with no separator, because each command letter marks where the next one starts.
        for (juce::Path::Iterator it (path); it.next();)
        {
            using E = juce::Path::Iterator::PathElementType;
            switch (it.elementType)
            {
                case E::startNewSubPath: d << "M" << point (it.x1, it.y1); break;
                case E::lineTo:          d << "L" << point (it.x1, it.y1); break;
                case E::quadraticTo:     d << "Q" << point (it.x1, it.y1) << " " << point (it.x2, it.y2); break;
                case E::cubicTo:         d << "C" << point (it.x1, it.y1) << " " << point (it.x2, it.y2) << " " << point (it.x3, it.y3); break;
                case E::closePath:       d << "Z"; break;
                default: break;
            }
        }
        return d;
    }
}

namespace Artwork
{
    // Box-filters an image drawn at factor times the size down to its final size, averaging
    // premultiplied pixels, so small artwork gets clean edges.
    juce::Image downsample (const juce::Image& big, int factor)
    {
        // Integer division drops leftover edge pixels: a 401-pixel-wide source at factor 4 gives
        // 100 columns, and the last source column is never read.
        const int w = big.getWidth() / factor, h = big.getHeight() / factor;
        juce::Image small (big.getFormat(), w, h, true, juce::SoftwareImageType());
        const juce::Image::BitmapData src (big, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData dst (small, juce::Image::BitmapData::writeOnly);
        const int n = factor * factor;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                int sum[4] = { 0, 0, 0, 0 };
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                    {
                        // Reads every source pixel as PixelARGB, so the source must be ARGB for
                        // the channel values to be meaningful.
                        const auto* p = reinterpret_cast<const juce::PixelARGB*> (src.getPixelPointer (x * factor + dx, y * factor + dy));
                        sum[0] += p->getAlpha(); sum[1] += p->getRed(); sum[2] += p->getGreen(); sum[3] += p->getBlue();
                    }
                auto* q = reinterpret_cast<juce::PixelARGB*> (dst.getPixelPointer (x, y));
                // Adding n/2 before dividing rounds to the nearest value. At factor 4, n is 16, so
                // a channel sum of 8 gives (8 + 8) / 16 = 1, not 0.
                q->setARGB ((juce::uint8) ((sum[0] + n / 2) / n), (juce::uint8) ((sum[1] + n / 2) / n),
                            (juce::uint8) ((sum[2] + n / 2) / n), (juce::uint8) ((sum[3] + n / 2) / n));
            }
        return small;
    }
}
