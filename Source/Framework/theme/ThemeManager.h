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

    Threads: commits (loads, palette changes) and every reader of the public records run on
    the message thread. Off the message thread, read a theme with ParsedTheme and hand it to
    commit() there (AsyncThemeLoader does), so a commit never overlaps a reader. */
class ThemeManager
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

    juce::Colour resolveColour (const std::optional<ColourValue>& value, juce::Colour fallback) const;
    juce::Font getFont (const std::optional<FontSpec>& spec, const juce::String& typefaceName = {}) const;

    void setPaletteColour (const juce::String& name, juce::Colour colour);

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    ThemeGlobal global;
    TopBarTheme topBar;
    GlobalSettingsTheme globalSettings;
    PanelDefinitions panels;
    AssetRegistry assets;
    juce::String loadedThemeFile;

private:
    void notifyListeners();

    std::mutex cacheMutex;
    std::vector<Listener*> listeners;
};
} // namespace Theme
