#pragma once

// The parts of the theme system the editor shell waits on: the theme manager (listeners) and
// the asynchronous loader. Until the theme system is part of the build, minimal stand-ins
// with the same interface let the editor open at once with its fixed fallbacks.

#if __has_include("theme/AsyncThemeLoader.h") && __has_include("theme/ThemeManager.h")
 #include "theme/AsyncThemeLoader.h"
 #include "theme/ThemeManager.h"
#else
 #include <juce_graphics/juce_graphics.h>

 #include <atomic>

namespace Theme
{
    class ThemeManager
    {
    public:
        class Listener
        {
        public:
            virtual ~Listener() = default;
            virtual void themeChanged() = 0;
        };

        static ThemeManager& getInstance() { static ThemeManager instance; return instance; }
        void addListener (Listener*) {}
        void removeListener (Listener*) {}
        void setPaletteColour (const juce::String&, juce::Colour) {}
    };
}

class AsyncThemeLoader
{
public:
    AsyncThemeLoader() = default;
    /** reader() gives the theme, or null when none could be read. */
    template <typename Reader>
    explicit AsyncThemeLoader (Reader reader) : failed (reader() == nullptr) {}

    void startLoading() { state = failed ? 3 : 2; }
    bool isFinished() const noexcept { return state.load() >= 2; }
    bool succeeded() const noexcept { return state.load() == 2; }
    juce::String getErrorMessage() const
    {
        return failed ? "Theme::initializeThemeSystem() returned false. Theme file may not be found or failed to parse." : "";
    }
    bool commitOnMessageThread() { return true; }

    std::atomic<int> state { 0 };

private:
    bool failed = false;
};
#endif
