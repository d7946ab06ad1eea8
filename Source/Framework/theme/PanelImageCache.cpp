/*
 * Renders the panel outline and background as ARGB images and caches them in two process-wide
 * caches keyed by size. This way, panels of the same size share one rendering. Callers use the
 * draw functions, which look up or render the image for the bounds' size and blit it at the
 * bounds' position. The background can be limited to the header strip, and that choice plus the
 * header height become part of its key. clearPanelImageCaches empties both caches.
 */
#include "PanelImageCache.h"

#include "image-effects/ImageAllocation.h"

#include <algorithm>
#include <cmath>

namespace Theme
{
    namespace
    {
        // Clamps derived sizes at zero so very small panels give empty rectangles instead of
        // negative ones.
        float max0 (float v) { return std::max (v, 0.0f); }


        // For example, at 100 by 50 the three shadow strokes are 95 wide and 47, 46 and 45 high,
        // so their bottoms sit at 49.5, 48.5 and 47.5. The outer edge is 99 by 47 starting at 0.5.
        juce::Image outlineImage (int w, int h)
        {
            auto image = ImageEffects::createImage (juce::Image::ARGB, w, h, true);
            // An image that cannot be allocated gives an invalid image, and the caller then
            // neither caches nor draws it.
            if (! image.isValid())
                return {};
            juce::Graphics g (image);
            const float fw = (float) w, fh = (float) h;

            // Three strokes sharing their top-left corner and ending a pixel apart at the
            // bottom make a soft shadow under the panel; the last is a faint outer edge.
            g.setColour (juce::Colour (0x33000000));
            g.drawRoundedRectangle ({ 2.5f, 2.5f, max0 (fw - 5.0f), max0 (fh - 3.0f) }, 10.0f, 1.0f);
            g.setColour (juce::Colour (0x66000000));
            g.drawRoundedRectangle ({ 2.5f, 2.5f, max0 (fw - 5.0f), max0 (fh - 4.0f) }, 10.0f, 1.0f);
            g.setColour (juce::Colour (0x8c000000));
            g.drawRoundedRectangle ({ 2.5f, 2.5f, max0 (fw - 5.0f), max0 (fh - 5.0f) }, 10.0f, 1.0f);
            g.setColour (juce::Colour (0x33000000));
            g.drawRoundedRectangle ({ 0.5f, 0.5f, max0 (fw - 1.0f), max0 (max0 (fh - 2.0f) - 1.0f) }, 12.0f, 1.0f);
            return image;
        }

        // For example, at 100 by 50 the inner fill is 98 by 46 at (1, 1), centred at (50, 24). The
        // vignette radius is half the diagonal, sqrt(98² + 46²) / 2, about 54.1.
        juce::Image backgroundImage (int w, int h, bool headerOnly, int headerHeight)
        {
            auto image = ImageEffects::createImage (juce::Image::ARGB, w, h, true);
            if (! image.isValid())
                return {};
            juce::Graphics g (image);

            const float innerW = max0 ((float) w - 2.0f);
            const float innerH = max0 (max0 ((float) h - 2.0f) - 2.0f);
            const float cx = innerW * 0.5f + 1.0f, cy = innerH * 0.5f + 1.0f;
            const float radius = std::sqrt (innerW * innerW + innerH * innerH) * 0.5f;
            const juce::Rectangle<float> fill (1.0f, 1.0f, innerW, innerH);
            constexpr float corner = 11.0f;

            {
                juce::Graphics::ScopedSaveState state (g);
                // In header-only mode the three fills are clipped to the header strip, and a
                // negative header height clips to nothing.
                if (headerOnly)
                    g.reduceClipRegion (0, 0, w, std::max (headerHeight, 0));

                // A dark vignette, lighter in the middle ...
                g.setGradientFill (juce::ColourGradient (juce::Colour (0x8024282b), cx, cy,
                                                         juce::Colour (0x80202326), cx + radius, cy, true));
                g.fillRoundedRectangle (fill, corner);
                // ... a faint highlight from above ...
                g.setGradientFill (juce::ColourGradient (juce::Colour (0x0affffff), cx, -125.0f,
                                                         juce::Colour (0x00ffffff), cx, cy, true));
                g.fillRoundedRectangle (fill, corner);
                // ... and a faint top-to-bottom sheen.
                g.setGradientFill (juce::ColourGradient (juce::Colour (0x08ffffff), 0.0f, 1.0f,
                                                         juce::Colour (0x08000000), 0.0f, innerH + 1.0f, false));
                g.fillRoundedRectangle (fill, corner);
            }

            // A dark rim and a light inner bevel over the whole panel.
            g.setColour (juce::Colour (0x66000000));
            g.drawRoundedRectangle ({ 1.5f, 1.5f, max0 (innerW - 1.0f), max0 (innerH - 1.0f) }, 11.0f, 1.0f);
            g.setColour (juce::Colour (0x1fffffff));
            g.drawRoundedRectangle ({ 2.5f, 2.5f, max0 (innerW - 3.0f), max0 (innerH - 3.0f) }, 10.0f, 1.0f);
            return image;
        }

        // Returns the stored image when the key is present; otherwise it renders the image once
        // and stores it for later calls.
        template <typename Render>
        juce::Image cached (PanelImageCache& cache, std::int64_t key, Render&& render)
        {
            const auto found = cache.find (key);
            if (found != cache.end())
                return found->second;

            // An image that could not be made is not kept: the panel draws nothing until it can.
            auto image = render();
            if (image.isValid())
                cache.emplace (key, image);
            return image;
        }

        // Skips invalid images and empty clips. Opacity is reset inside a saved state, so the
        // image is drawn at full opacity and the caller's state comes back afterwards.
        void drawAt (juce::Graphics& g, const juce::Image& image, juce::Point<int> origin)
        {
            if (! image.isValid() || g.isClipEmpty())
                return;

            juce::Graphics::ScopedSaveState state (g);
            g.setOpacity (1.0f);
            g.drawImageAt (image, origin.x, origin.y);
        }
    }

    // A function-local static, so one cache is shared by every panel in the process and lives
    // until it is explicitly cleared.
    PanelImageCache& getPanelOutlineImageCache()
    {
        static PanelImageCache cache;
        return cache;
    }

    PanelImageCache& getPanelBackgroundImageCache()
    {
        static PanelImageCache cache;
        return cache;
    }

    // Empties both caches, so the next draw of each size renders again.
    void clearPanelImageCaches()
    {
        getPanelOutlineImageCache().clear();
        getPanelBackgroundImageCache().clear();
    }

    // Width goes in the high 32 bits and height in the low 32 bits. For example, 300 by 200 gives
    // (300 << 32) | 200.
    std::int64_t panelOutlineCacheKey (int width, int height)
    {
        return ((std::int64_t) width << 32) | (std::int64_t) height;
    }

    // A full background ignores the header height when drawn, so it shares the plain size key.
    // Header-only images add the low 14 bits of the header height at bit 48 and a flag at bit 62.
    // For example, a header of 30 adds (30 << 48) | (1 << 62).
    std::int64_t panelBackgroundCacheKey (int width, int height, bool headerOnly, int headerHeight)
    {
        auto key = panelOutlineCacheKey (width, height);
        if (headerOnly)
            key |= ((std::int64_t) (headerHeight & 0x3fff) << 48) | ((std::int64_t) 1 << 62);
        return key;
    }

    juce::Image renderPanelOutlineImage (int width, int height)
    {
        // Non-positive sizes return an empty image and are never rendered or cached.
        if (width <= 0 || height <= 0)
            return {};

        return cached (getPanelOutlineImageCache(), panelOutlineCacheKey (width, height),
                       [&] { return outlineImage (width, height); });
    }

    juce::Image renderPanelBackgroundImage (int width, int height, bool headerOnly, int headerHeight)
    {
        if (width <= 0 || height <= 0)
            return {};

        return cached (getPanelBackgroundImageCache(), panelBackgroundCacheKey (width, height, headerOnly, headerHeight),
                       [&] { return backgroundImage (width, height, headerOnly, headerHeight); });
    }

    void drawPanelOutlineImage (juce::Graphics& g, juce::Rectangle<int> bounds)
    {
        // Checks the clip before looking up the image, so fully clipped panels neither render nor
        // fill the cache.
        if (g.isClipEmpty())
            return;

        drawAt (g, renderPanelOutlineImage (bounds.getWidth(), bounds.getHeight()), bounds.getPosition());
    }

    void drawPanelBackgroundImage (juce::Graphics& g, juce::Rectangle<int> bounds,
                                   const PanelDefinition& definition, bool headerOnly, bool useHeaderHeight)
    {
        if (g.isClipEmpty())
            return;

        // With useHeaderHeight false the height is 0, so a header-only background is clipped to
        // nothing and only the rim and bevel are drawn.
        const int headerHeight = useHeaderHeight ? definition.drawnHeaderHeight() : 0;
        drawAt (g, renderPanelBackgroundImage (bounds.getWidth(), bounds.getHeight(), headerOnly, headerHeight),
                bounds.getPosition());
    }
}
