#pragma once

#include "ParsedTheme.h"

#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Theme
{
    /** The one process-wide holder of the loaded theme. A load reads the document into fresh
        records and replaces the manager's only when the whole document was read; lookups hand
        out copies; colours and fonts always resolve to something; listeners hear of every change
        in the order they were added.

        The committed sections are its public ThemeSections members (global, topBar, components,
        the style maps, panels, assets...): readers use them directly, and a commit replaces them
        all at once, so a section added to the document is committed with the rest.

        Threads: commits (loads, palette changes) and every reader of the public records run on
        the message thread. Off the message thread, read a theme with ParsedTheme and hand it to
        commit() there (AsyncThemeLoader does), so a commit never overlaps a reader. */
    class ThemeManager : public ThemeSections
    {
    public:
        class Listener
        {
        public:
            virtual ~Listener() = default;
            virtual void themeChanged() = 0;
        };

        struct CacheKey
        {
            juce::String themeLookupID;
            int type = 0;
            int variant = 0;

            bool operator== (const CacheKey& other) const
            {
                return type == other.type && variant == other.variant && themeLookupID == other.themeLookupID;
            }
        };

        struct CacheKeyHash
        {
            size_t operator() (const CacheKey& key) const noexcept;
        };

        /** The process-wide manager every editor reads. */
        static ThemeManager& getInstance();

        /** Built-in defaults only. Besides the instance, only tests make managers of their own. */
        ThemeManager() = default;

        bool loadThemeFromFile (const juce::File& themeFile);
        bool loadThemeFromString (const juce::String& themeText);

        /** Replaces every record with the parsed theme's, then tells the listeners. */
        void commit (ParsedTheme&& theme);

        void clearCaches();

        /** Merged definitions: the built-in defaults, then the kind's entry ("slider", "button",
            "meter"), then the id's entry, each layer copying only the fields it sets. Cached per
            id until the next commit or palette change. */
        SliderDefinition getSliderDefinition (const juce::String& themeLookupID);
        ButtonDefinition getButtonDefinition (const juce::String& themeLookupID);
        MeterDefinition getMeterDefinition (const juce::String& themeLookupID);

        /** The entry as the theme gives it (no defaults, no layering); valid until the next commit. */
        const ComponentDefinition* findComponentDefinition (const juce::String& name) const;
        const PanelDefinition* findPanelDefinition (const juce::String& name) const;

        juce::Colour resolveColour (const std::optional<ColourValue>& value, juce::Colour fallback) const;
        juce::Font getFont (const std::optional<FontSpec>& spec, const juce::String& typefaceName = {}) const;

        void setPaletteColour (const juce::String& name, juce::Colour colour);

        void addListener (Listener* listener);
        void removeListener (Listener* listener);

        juce::String loadedThemeFile;

    private:
        template <typename Definition>
        using DefinitionCache = std::unordered_map<CacheKey, Definition, CacheKeyHash>;

        template <typename Definition>
        Definition lookUp (DefinitionCache<Definition>& cache, ComponentType type,
                           Definition (*makeDefaults)(), const juce::String& themeLookupID);

        void notifyListeners();

        // The kinds this system looks up; the mutex guards them and nothing else.
        DefinitionCache<SliderDefinition> sliderCache;
        DefinitionCache<ButtonDefinition> buttonCache;
        DefinitionCache<MeterDefinition> meterCache;
        std::mutex cacheMutex;
        std::vector<Listener*> listeners;
    };
}
