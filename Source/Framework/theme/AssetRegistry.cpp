/*
 * Keeps a theme's named assets (images, filmstrips, drawables, scale variants) and its typefaces
 * under one mutex. Work that needs the message thread is queued at registration. SVG XML and font
 * resource names stay pending until createPendingAssets builds the drawables and typefaces. Scale
 * variants may stay as embedded resource names until getImageForScale decodes them. A replaced
 * entry is released after the lock is let go. Move assignment hands a freshly built registry's
 * contents over, locking the target first and then the source.
 */
#include "AssetRegistry.h"

#include "EmbeddedResource.h"

namespace Theme
{
    // Returns the smallest decoded variant at or above the requested scale. Failing that, and when
    // allowed, it decodes pending variants from the lowest qualifying scale upward and caches the
    // first that succeeds. Otherwise it returns the highest decoded variant, and then the base
    // image. With variants {1: a, 2: b}, scale 1.5 gives b.
    juce::Image AssetRegistry::Asset::getImageForScale (float scale, bool allowDecoding)
    {
        // Plain images and filmstrips carry no variants and always return their single image.
        if (variants.empty() && pendingVariants.empty())
            return image;

        // The map is ordered by ascending scale, so the first match is the closest scale at or
        // above the request.
        for (const auto& [variantScale, variantImage] : variants)
            if (variantScale >= scale && variantImage.isValid())
                return variantImage;

        // Without permission to decode, pending variants are skipped and the fallbacks below
        // apply.
        if (allowDecoding)
        {
            for (const auto& [variantScale, resourceName] : pendingVariants)
            {
                if (variantScale < scale)
                    continue;
                auto decoded = EmbeddedResource::find (resourceName).decodeImage();
                // A resource that fails to decode moves the search on to the next higher pending
                // scale.
                if (decoded.isValid())
                {
                    // The pending entry stays: a later theme load starts from the theme again anyway.
                    variants[variantScale] = decoded;
                    return decoded;
                }
            }
        }

        // With variants {1, 2} and a request for 3, the scale-2 image is returned.
        if (! variants.empty())
            return variants.rbegin()->second;
        return image;
    }

    // Only the source is locked, since the new object is not yet visible to anyone else. Clearing
    // the source leaves it certainly empty instead of merely moved from.
    AssetRegistry::AssetRegistry (AssetRegistry&& other)
    {
        const std::lock_guard<std::mutex> lock (other.mutex);
        assets = std::move (other.assets);
        typefaces = std::move (other.typefaces);
        pendingFonts = std::move (other.pendingFonts);
        other.assets.clear();
        other.typefaces.clear();
        other.pendingFonts.clear();
    }

    AssetRegistry& AssetRegistry::operator= (AssetRegistry&& other)
    {
        if (this == &other)
            return *this;

        // Always the target first, as every caller takes them: a commit moves a fresh registry
        // (which nobody else knows) into the manager's.
        const std::lock_guard<std::mutex> ownLock (mutex);
        const std::lock_guard<std::mutex> sourceLock (other.mutex);
        assets.clear();
        typefaces.clear();
        assets = std::move (other.assets);
        typefaces = std::move (other.typefaces);
        pendingFonts = std::move (other.pendingFonts);
        other.assets.clear();
        other.typefaces.clear();
        other.pendingFonts.clear();
        return *this;
    }

    // The pointer refers to the map's own entry. A later store under this name changes what it
    // points to, and an erase in createPendingAssets or a move of the registry invalidates it.
    AssetRegistry::Asset* AssetRegistry::findAsset (const juce::String& name)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        auto found = assets.find (name);
        return found != assets.end() ? &found->second : nullptr;
    }

    // Fonts are looked up by family alone; the rest of the spec is ignored.
    juce::Typeface::Ptr AssetRegistry::getTypeface (const FontSpec& spec) const
    {
        return getTypeface (spec.family);
    }

    juce::Typeface::Ptr AssetRegistry::getTypeface (const juce::String& name) const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        auto found = typefaces.find (name);
        // An unknown name gives a null Ptr.
        return found != typefaces.end() ? found->second : juce::Typeface::Ptr();
    }

    void AssetRegistry::store (const juce::String& name, Asset asset)
    {
        // The replaced entry (and its drawable and images) is released after the lock is let go.
        Asset replaced;
        {
            const std::lock_guard<std::mutex> lock (mutex);
            auto found = assets.find (name);
            // A new name is emplaced and the function returns with nothing to release.
            if (found == assets.end())
            {
                assets.emplace (name, std::move (asset));
                return;
            }
            replaced = std::move (found->second);
            found->second = std::move (asset);
        }
    }

    void AssetRegistry::registerImage (const juce::String& name, juce::Image image)
    {
        Asset asset;
        asset.kind = imageKind;
        asset.image = std::move (image);
        store (name, std::move (asset));
    }

    void AssetRegistry::registerDrawable (const juce::String& name, std::unique_ptr<juce::Drawable> drawable)
    {
        Asset asset;
        asset.kind = drawableKind;
        asset.drawable = std::move (drawable);
        store (name, std::move (asset));
    }

    void AssetRegistry::registerSvg (const juce::String& name, std::unique_ptr<juce::XmlElement> svg)
    {
        Asset asset;
        asset.kind = drawableKind;
        // The drawable stays null until createPendingAssets parses this XML on the message thread.
        asset.pendingSvg = std::move (svg);
        store (name, std::move (asset));
    }

    void AssetRegistry::registerFontResource (const juce::String& name, const juce::String& resourceName)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // A list, not a map: a name queued twice is built twice, and the later entry wins because
        // assignments run in order.
        pendingFonts.emplace_back (name, resourceName);
    }

    void AssetRegistry::createPendingAssets()
    {
        // Drawables and typefaces are built only here, on the message thread; the assert checks
        // this in debug builds.
        JUCE_ASSERT_MESSAGE_THREAD
        const std::lock_guard<std::mutex> lock (mutex);
        for (auto it = assets.begin(); it != assets.end();)
        {
            auto& asset = it->second;
            if (asset.pendingSvg != nullptr)
            {
                asset.drawable = juce::Drawable::createFromSVG (*asset.pendingSvg);
                asset.pendingSvg.reset();
                // An SVG that yields no drawable removes its asset, so lookups find nothing rather
                // than a drawable-kind asset with no drawable; erase returns the next iterator.
                if (asset.drawable == nullptr)
                {
                    it = assets.erase (it);
                    continue;
                }
            }
            ++it;
        }

        for (const auto& [name, resourceName] : pendingFonts)
            if (auto typeface = EmbeddedResource::find (resourceName).createTypeface())
                typefaces[name] = std::move (typeface);
        // Each queued font is tried once, whether or not it succeeded.
        pendingFonts.clear();
    }

    void AssetRegistry::registerFilmstrip (const juce::String& name, juce::Image image, int frames, bool vertical)
    {
        Asset asset;
        asset.kind = filmstripKind;
        asset.image = std::move (image);
        asset.frames = frames;
        asset.vertical = vertical;
        store (name, std::move (asset));
    }

    void AssetRegistry::registerVariants (const juce::String& name,
                                          std::map<float, juce::Image> decoded,
                                          std::map<float, juce::String> pending)
    {
        Asset asset;
        asset.kind = imageKind;
        // The base image is the lowest-scale decoded variant, so decoded {1: a, 2: b} gives a.
        // With nothing decoded the base image stays empty.
        if (! decoded.empty())
            asset.image = decoded.begin()->second;
        asset.variants = std::move (decoded);
        asset.pendingVariants = std::move (pending);
        store (name, std::move (asset));
    }

    void AssetRegistry::registerFilmstripVariants (const juce::String& name,
                                                   std::map<float, juce::Image> decoded,
                                                   std::map<float, juce::String> pending,
                                                   int frames,
                                                   bool vertical)
    {
        Asset asset;
        asset.kind = filmstripKind;
        if (! decoded.empty())
            asset.image = decoded.begin()->second;
        asset.variants = std::move (decoded);
        asset.pendingVariants = std::move (pending);
        asset.frames = frames;
        asset.vertical = vertical;
        store (name, std::move (asset));
    }

    void AssetRegistry::registerTypeface (const juce::String& name, juce::Typeface::Ptr typeface)
    {
        // replaced is declared before the lock, so it is destroyed after the lock is released, and
        // the old typeface is let go outside the mutex.
        juce::Typeface::Ptr replaced;
        const std::lock_guard<std::mutex> lock (mutex);
        auto& slot = typefaces[name];
        replaced = std::move (slot);
        slot = std::move (typeface);
    }

    juce::StringArray AssetRegistry::getAssetNames() const
    {
        // The names are a snapshot taken under the lock, in the map's key order.
        const std::lock_guard<std::mutex> lock (mutex);
        juce::StringArray names;
        for (const auto& entry : assets)
            names.add (entry.first);
        return names;
    }

    juce::StringArray AssetRegistry::getTypefaceNames() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        juce::StringArray names;
        for (const auto& entry : typefaces)
            names.add (entry.first);
        return names;
    }
}
