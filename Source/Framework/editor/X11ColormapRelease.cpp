#include "X11ColormapRelease.h"

// Xlib's declarations, which JUCE's X11Symbols are written in.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX && JUCE_MAJOR_VERSION == 7 && JUCE_MINOR_VERSION == 0 && JUCE_BUILDNUMBER <= 5

#include <map>
#include <mutex>
#include <set>

// JUCE calls Xlib through the function pointers of its X11Symbols, so the four calls involved
// are wrapped there: a colormap JUCE creates is remembered, a window created with it is tied to
// it, and when that window is destroyed the colormap goes too. A colormap JUCE frees itself (the
// OpenGL context frees its own at once) is forgotten, so nothing is freed twice.
namespace X11ColormapRelease
{
namespace
{
    struct Originals
    {
        juce::X11Symbols::XCreateColormap createColormap = nullptr;
        juce::X11Symbols::XFreeColormap freeColormap = nullptr;
        juce::X11Symbols::XCreateWindow createWindow = nullptr;
        juce::X11Symbols::XDestroyWindow destroyWindow = nullptr;
    };

    struct Held
    {
        std::mutex mutex;
        Originals originals;
        std::set<Colormap> created;          // made by JUCE, not yet given to a window
        std::map<::Window, Colormap> byWindow;
    };

    Held& held()
    {
        static auto* instance = new Held(); // outlives every window, whatever the exit order
        return *instance;
    }

    Colormap createColormap (::Display* display, ::Window window, Visual* visual, int alloc)
    {
        auto& h = held();
        const std::scoped_lock lock (h.mutex);
        const auto colormap = h.originals.createColormap (display, window, visual, alloc);
        if (colormap != None)
            h.created.insert (colormap);
        return colormap;
    }

    void freeColormap (::Display* display, Colormap colormap)
    {
        auto& h = held();
        const std::scoped_lock lock (h.mutex);
        h.created.erase (colormap);
        for (auto entry = h.byWindow.begin(); entry != h.byWindow.end();)
            entry = entry->second == colormap ? h.byWindow.erase (entry) : std::next (entry);
        h.originals.freeColormap (display, colormap);
    }

    ::Window createWindow (::Display* display, ::Window parent, int x, int y, unsigned int width, unsigned int height,
                           unsigned int borderWidth, int depth, unsigned int windowClass, Visual* visual,
                           unsigned long valueMask, XSetWindowAttributes* attributes)
    {
        auto& h = held();
        const std::scoped_lock lock (h.mutex);
        const auto window = h.originals.createWindow (display, parent, x, y, width, height, borderWidth, depth,
                                                      windowClass, visual, valueMask, attributes);
        if (window != None && (valueMask & CWColormap) != 0 && attributes != nullptr
            && h.created.erase (attributes->colormap) > 0)
            h.byWindow[window] = attributes->colormap;
        return window;
    }

    void destroyWindow (::Display* display, ::Window window)
    {
        auto& h = held();
        const std::scoped_lock lock (h.mutex);
        h.originals.destroyWindow (display, window);
        if (const auto entry = h.byWindow.find (window); entry != h.byWindow.end())
        {
            h.originals.freeColormap (display, entry->second);
            h.byWindow.erase (entry);
        }
    }
}

void install()
{
    // The window system binds every X function afresh when it starts: it must exist first.
    // Without an X server there are no windows, and nothing to wrap.
    if (juce::XWindowSystem::getInstance()->getDisplay() == nullptr)
        return;
    auto* symbols = juce::X11Symbols::getInstance();
    auto& h = held();
    const std::scoped_lock lock (h.mutex);
    if (symbols->xDestroyWindow == &destroyWindow)
        return;
    h.originals = { symbols->xCreateColormap, symbols->xFreeColormap, symbols->xCreateWindow, symbols->xDestroyWindow };
    // Windows of an earlier set of X functions are gone with the display they lived on.
    h.created.clear();
    h.byWindow.clear();
    symbols->xCreateColormap = &createColormap;
    symbols->xFreeColormap = &freeColormap;
    symbols->xCreateWindow = &createWindow;
    symbols->xDestroyWindow = &destroyWindow;
}

int numHeldColormaps()
{
    auto& h = held();
    const std::scoped_lock lock (h.mutex);
    return (int) (h.created.size() + h.byWindow.size());
}
}

#else

namespace X11ColormapRelease
{
void install() {}
int numHeldColormaps() { return 0; }
}

#endif
