#include "ThemeManager.h"

#include "ComponentDefinitionParsers.h"
#include "EmbeddedFonts.h"
#include "PanelSizing.h"

#include <algorithm>
#include <cmath>

namespace Theme
{
    namespace
    {
        /** A chain of global colours referring to one another never runs deeper than this. */
        constexpr int maxReferenceDepth = 16;

        const std::optional<ColourValue>* findWellKnownColour (const ThemeGlobal& global, const juce::String& name)
        {
            if (name == "primary")    return &global.colorPrimary;
            if (name == "secondary")  return &global.colorSecondary;
            if (name == "accent")     return &global.colorAccent;
            if (name == "background") return &global.colorBackground;
            if (name == "foreground") return &global.colorForeground;
            if (name == "text")       return &global.colorText;
            return nullptr;
        }

        juce::Colour applyAlpha (juce::Colour colour, float alpha)
        {
            if (! (alpha >= 0.0f))
                return colour;
            // JUCE's own float alpha, which rounds halves to even ("@30" gives 76); it asserts above 1.
            return colour.withAlpha (std::min (alpha, 1.0f));
        }

        juce::Colour resolve (const ThemeGlobal& global, const ColourValue& value, juce::Colour fallback, int depth)
        {
            auto colour = fallback;
            if (const auto* literal = value.getLiteral())
            {
                colour = *literal;
            }
            else if (const auto* name = value.getReferenceName())
            {
                const auto entry = global.palette.find (*name);
                if (entry != global.palette.end())
                    colour = entry->second;
                else if (const auto* member = findWellKnownColour (global, *name);
                         member != nullptr && member->has_value() && depth < maxReferenceDepth)
                    colour = resolve (global, **member, fallback, depth + 1);
            }
            return applyAlpha (colour, value.alpha);
        }

        /** The manager outlives JUCE, but its drawables, images and typefaces must not: JUCE's
            leak detector counts them when a host unloads the plug-in. Deleted with JUCE's other
            shutdown objects, it empties the assets; the next commit arms it again. */
        class AssetsReleasedAtShutdown : private juce::DeletedAtShutdown
        {
        public:
            static void armFor (ThemeManager& manager)
            {
                if (current == nullptr)
                    current = new AssetsReleasedAtShutdown (manager);
            }

        private:
            explicit AssetsReleasedAtShutdown (ThemeManager& m) : manager (m) {}
            ~AssetsReleasedAtShutdown() override
            {
                manager.assets = AssetRegistry();
                current = nullptr;
            }

            ThemeManager& manager;
            static inline AssetsReleasedAtShutdown* current = nullptr;
        };
    } // namespace

    size_t ThemeManager::CacheKeyHash::operator() (const CacheKey& key) const noexcept
    {
        auto mix = [] (size_t h)
        {
            h ^= h >> 33;
            h *= 0xff51afd7ed558ccdULL;
            h ^= h >> 33;
            return h;
        };
        auto hash = (size_t) key.themeLookupID.hash();
        hash ^= mix ((size_t) (juce::uint32) key.type + 0x9e3779b97f4a7c15ULL) + (hash << 6) + (hash >> 2);
        hash ^= mix ((size_t) (juce::uint32) key.variant + 0x632be59bd9b4e019ULL) + (hash << 6) + (hash >> 2);
        return hash;
    }

    ThemeManager& ThemeManager::getInstance()
    {
        // Never deleted: plug-in instances come and go, and a theme reader may outlive any of them.
        static ThemeManager* const instance = new ThemeManager();
        return *instance;
    }

    bool ThemeManager::loadThemeFromFile (const juce::File& themeFile)
    {
        auto theme = ParsedTheme::fromFile (themeFile);
        if (theme == nullptr)
            return false;
        commit (std::move (*theme));
        return true;
    }

    bool ThemeManager::loadThemeFromString (const juce::String& themeText)
    {
        auto theme = ParsedTheme::fromText (themeText);
        if (theme == nullptr)
            return false;
        commit (std::move (*theme));
        return true;
    }

    void ThemeManager::commit (ParsedTheme&& theme)
    {
        // Every section at once; the asset registry's move takes both registries' locks and
        // releases the previous theme's images, drawings and typefaces.
        static_cast<ThemeSections&> (*this) = std::move (theme.sections);
        assets.createPendingAssets();
        if (this == &getInstance())
            AssetsReleasedAtShutdown::armFor (*this);
        loadedThemeFile = theme.sourceFile;
        // Sizes and places what the theme left open, from the component definitions naming each panel.
        computePanelSizes (panels, components, global);
        clearCaches();
        notifyListeners();
    }

    void ThemeManager::clearCaches()
    {
        const std::lock_guard<std::mutex> lock (cacheMutex);
        sliderCache.clear();
        buttonCache.clear();
        meterCache.clear();
    }

    template <typename Definition>
    Definition ThemeManager::lookUp (DefinitionCache<Definition>& cache, ComponentType type,
                                     Definition (*makeDefaults)(), const juce::String& themeLookupID)
    {
        const std::lock_guard<std::mutex> lock (cacheMutex);
        const CacheKey key { themeLookupID, (int) type, 0 };
        if (auto cached = cache.find (key); cached != cache.end())
            return cached->second;

        auto result = makeDefaults();
        auto overlayEntry = [&] (const juce::String& name)
        {
            // An entry of another kind is ignored, as if absent.
            auto entry = components.find (name);
            if (entry != components.end())
                if (const auto* layer = std::get_if<Definition> (&entry->second.definition))
                    overlaySetFields (result, *layer);
        };
        overlayEntry (getComponentTypeName (type));
        if (themeLookupID.isNotEmpty())
            overlayEntry (themeLookupID);

        cache[key] = result;
        return result;
    }

    SliderDefinition ThemeManager::getSliderDefinition (const juce::String& themeLookupID)
    {
        return lookUp (sliderCache, ComponentType::slider, &defaultSliderDefinition, themeLookupID);
    }

    ButtonDefinition ThemeManager::getButtonDefinition (const juce::String& themeLookupID)
    {
        return lookUp (buttonCache, ComponentType::button, &defaultButtonDefinition, themeLookupID);
    }

    MeterDefinition ThemeManager::getMeterDefinition (const juce::String& themeLookupID)
    {
        return lookUp (meterCache, ComponentType::meter, &defaultMeterDefinition, themeLookupID);
    }

    const ComponentDefinition* ThemeManager::findComponentDefinition (const juce::String& name) const
    {
        auto entry = components.find (name);
        return entry != components.end() ? &entry->second : nullptr;
    }

    const PanelDefinition* ThemeManager::findPanelDefinition (const juce::String& name) const
    {
        auto entry = panels.find (name);
        return entry != panels.end() ? &entry->second : nullptr;
    }

    juce::Colour ThemeManager::resolveColour (const std::optional<ColourValue>& value, juce::Colour fallback) const
    {
        if (! value.has_value())
            return fallback;
        return resolve (global, *value, fallback, 0);
    }

    juce::Font ThemeManager::getFont (const std::optional<FontSpec>& spec, const juce::String& typefaceName) const
    {
        if (! spec.has_value())
        {
            if (auto inter = EmbeddedFonts::interRegular())
                return juce::Font (inter).withHeight (14.0f);
            return EmbeddedFonts::lastResort (14.0f, juce::Font::plain);
        }

        juce::Typeface::Ptr typeface;
        if (spec->family == "Inter")
            typeface = EmbeddedFonts::interRegular();
        else if (spec->family == "InterBold")
            typeface = EmbeddedFonts::interBold();
        else
        {
            if (typefaceName.isNotEmpty())
                typeface = assets.getTypeface (typefaceName);
            if (typeface == nullptr && spec->family.isNotEmpty())
                typeface = assets.getTypeface (spec->family);
        }

        // A family the theme neither registers nor names as Inter is drawn in Inter, not looked
        // up among the system's fonts.
        if (typeface == nullptr)
            typeface = EmbeddedFonts::interRegular();
        if (typeface == nullptr)
            return EmbeddedFonts::lastResort (spec->size, juce::Font::plain);
        return spec->toFont (typeface);
    }

    void ThemeManager::setPaletteColour (const juce::String& name, juce::Colour colour)
    {
        global.palette[name] = colour;
        for (const auto& [entry, target] : global.paletteReferences)
            if (target == name)
                global.palette[entry] = colour;
        clearCaches();
        notifyListeners();
    }

    void ThemeManager::addListener (Listener* listener)
    {
        if (listener != nullptr && std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
            listeners.push_back (listener);
    }

    void ThemeManager::removeListener (Listener* listener)
    {
        listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
    }

    void ThemeManager::notifyListeners()
    {
        // In the order of adding (JUCE's ListenerList would go backwards); one removed by an
        // earlier callback is not called any more, one added by a callback waits for the next change.
        const auto toTell = listeners;
        for (auto* listener : toTell)
            if (std::find (listeners.begin(), listeners.end(), listener) != listeners.end())
                listener->themeChanged();
    }
}
