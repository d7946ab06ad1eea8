#pragma once

#include "FontSpec.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Theme
{
    /** The images, drawables, filmstrips and typefaces one theme names in its "assets" section.
        A theme load fills a fresh registry (image tasks may register concurrently, hence the
        mutex); the theme manager then takes its contents over by move assignment. */
    class AssetRegistry
    {
    public:
        enum Kind
        {
            imageKind = 1,
            drawableKind = 2,
            filmstripKind = 3
        };

        struct Asset
        {
            Asset() = default;
            Asset (Asset&&) = default;
            Asset& operator= (Asset&&) = default;

            /** The sharpest image for a display scale: the smallest decoded variant at least as
                large, else (when allowed) the smallest pending one that decodes, else the largest
                decoded variant, else `image`. Takes no lock: committed assets are used on the
                message thread only. Pass allowDecoding false while the zoom is being dragged. */
            juce::Image getImageForScale (float scale, bool allowDecoding);

            juce::Image image;
            std::unique_ptr<juce::Drawable> drawable;
            /** An SVG read off the message thread, waiting to become `drawable` there. */
            std::unique_ptr<juce::XmlElement> pendingSvg;
            int kind = imageKind;
            int frames = 0;
            bool vertical = true;
            std::map<float, juce::Image> variants;
            std::map<float, juce::String> pendingVariants;
        };

        AssetRegistry() = default;
        AssetRegistry (AssetRegistry&& other);
        AssetRegistry& operator= (AssetRegistry&& other);

        /** Valid until the entry is replaced or the registry's contents are replaced. */
        Asset* findAsset (const juce::String& name);

        /** The typeface registered under the font's family (or under the name); null when none. */
        juce::Typeface::Ptr getTypeface (const FontSpec& spec) const;
        juce::Typeface::Ptr getTypeface (const juce::String& name) const;

        void registerImage (const juce::String& name, juce::Image image);
        void registerDrawable (const juce::String& name, std::unique_ptr<juce::Drawable> drawable);

        /** A drawable asset whose drawing is made later by createPendingAssets: drawables are
            components, which JUCE lets only the message thread create and repaint. */
        void registerSvg (const juce::String& name, std::unique_ptr<juce::XmlElement> svg);

        /** A typeface to be made later by createPendingAssets from the named embedded font: JUCE
            makes its own typefaces on the message thread through the same FreeType library, without
            a lock, so a theme's typefaces are made there too. */
        void registerFontResource (const juce::String& name, const juce::String& resourceName);

        /** Message thread: turns every pending SVG into its drawable, dropping the assets whose SVG
            does not convert, then makes the pending typefaces in the order they were registered
            (a font from which no typeface can be made registers nothing). */
        void createPendingAssets();
        void registerFilmstrip (const juce::String& name, juce::Image image, int frames, bool vertical);
        void registerVariants (const juce::String& name,
                               std::map<float, juce::Image> decoded,
                               std::map<float, juce::String> pending);
        void registerFilmstripVariants (const juce::String& name,
                                        std::map<float, juce::Image> decoded,
                                        std::map<float, juce::String> pending,
                                        int frames,
                                        bool vertical);
        void registerTypeface (const juce::String& name, juce::Typeface::Ptr typeface);

        juce::StringArray getAssetNames() const;
        juce::StringArray getTypefaceNames() const;

    private:
        void store (const juce::String& name, Asset asset);

        std::map<juce::String, Asset> assets;
        std::map<juce::String, juce::Typeface::Ptr> typefaces;
        /** Typeface name and font resource, in document order, until the message thread makes them. */
        std::vector<std::pair<juce::String, juce::String>> pendingFonts;
        mutable std::mutex mutex;
    };
}
