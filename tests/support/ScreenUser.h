#pragma once

// A user at the test display: clicks and key presses through xdotool, and what the X server
// shows. Sees a plug-in only through X, so it serves hosts whose plug-in runs its own copy of
// JUCE (loaded with dlopen) as well as JUCE's own hosting. The host's duties while it waits
// (pumping its message loop, answering the plug-in's requests) are the pump it is given.
// JUCE-free.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

extern char** environ;

class ScreenUser
{
public:
    struct Point
    {
        int x = 0, y = 0;
    };

    ScreenUser (Display* d, std::function<void()> hostPump) : display (d), pump (std::move (hostPump)) {}

    /** Runs a program with its arguments (no shell) and waits for it; true when it succeeded. */
    static bool run (std::vector<std::string> arguments)
    {
        std::vector<char*> argv;
        for (auto& a : arguments)
            argv.push_back (a.data());
        argv.push_back (nullptr);
        pid_t pid = 0;
        if (posix_spawnp (&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return false;
        int status = 0;
        return waitpid (pid, &status, 0) == pid && WIFEXITED (status) && WEXITSTATUS (status) == 0;
    }

    static bool click (Point p)
    {
        return run ({ "xdotool", "mousemove", std::to_string (p.x), std::to_string (p.y), "click", "1" });
    }

    /** Presses the keys one after the other ("ctrl+minus", "Down", "Return"...). */
    static bool press (const std::vector<std::string>& keys)
    {
        std::vector<std::string> arguments { "xdotool", "key", "--clearmodifiers", "--delay", "4" };
        arguments.insert (arguments.end(), keys.begin(), keys.end());
        return run (arguments);
    }

    /** Runs the host's pump until the condition holds; false after the timeout without it. */
    bool waitFor (const std::function<bool()>& condition, int timeoutMs = 10000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        for (;;)
        {
            XSync (display, False);
            if (condition())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            pump();
        }
    }

    /** Lets the host run for a while. */
    void idle (int milliseconds)
    {
        waitFor ([] { return false; }, milliseconds);
    }

    /** Clicks at the point (giving its window the keyboard focus), then presses the keys, until
        done() holds: the window manager hands the focus over in its own time (five tries). Keys
        whose effect saturates (zooming to a limit) may be pressed again safely. */
    bool pressUntil (Point focusPoint, const std::vector<std::string>& keys, const std::function<bool()>& done,
                     int timeoutPerTryMs = 1500)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            click (focusPoint);
            idle (100);
            press (keys);
            if (waitFor (done, timeoutPerTryMs))
                return true;
        }
        return false;
    }

    Point screenPositionOf (Window window) const
    {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child);
        return { x, y };
    }

    /** The shown window with this name and size anywhere below the root (window managers
        put a frame around it), or 0. */
    Window findWindow (const std::string& name, int width, int height) const
    {
        // With the server held, no window goes away halfway through the walk (an X error).
        XGrabServer (display);
        const auto found = findBelow (DefaultRootWindow (display), name, width, height);
        XUngrabServer (display);
        XFlush (display);
        return found;
    }

    /** The windows at the top of the window tree that are shown (pop-up menus among them). */
    std::set<Window> shownTopLevelWindows() const
    {
        std::set<Window> shown;
        XGrabServer (display);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count; ++i)
            {
                XWindowAttributes attributes {};
                if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                    shown.insert (children[i]);
            }
            if (children != nullptr)
                XFree (children);
        }
        XUngrabServer (display);
        XFlush (display);
        return shown;
    }

    /** A digest of the window's pixels as the X server shows them; 0 when it is not shown. */
    std::uint64_t pixelDigest (Window window, int width, int height) const
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
            return 0;
        XImage* image = XGetImage (display, window, 0, 0, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0;
        std::uint64_t digest = 1469598103934665603ull; // FNV-1a over the colour of each pixel
        const bool packed = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
        for (int y = 0; y < height; ++y)
        {
            const auto* row = reinterpret_cast<const std::uint32_t*> (image->data + (size_t) y * (size_t) image->bytes_per_line);
            for (int x = 0; x < width; ++x)
            {
                digest ^= (packed ? row[x] : (std::uint32_t) XGetPixel (image, x, y)) & 0xffffffu;
                digest *= 1099511628211ull;
            }
        }
        XDestroyImage (image);
        return digest == 0 ? 1 : digest;
    }

    /** Waits until the window's pixels differ from `previous` and then hold still for a
        moment (a repaint may come in parts); the digest it settled on, or 0. */
    std::uint64_t waitForNewPicture (Window window, int width, int height, std::uint64_t previous)
    {
        std::uint64_t now = 0;
        if (! waitFor ([&] { now = pixelDigest (window, width, height); return now != 0 && now != previous; }, 5000))
            return 0;
        for (int look = 0; look < 20; ++look)
        {
            idle (20);
            const auto later = pixelDigest (window, width, height);
            if (later == now)
                break;
            now = later;
        }
        return now;
    }

    Display* const display;

private:
    Window findBelow (Window window, const std::string& name, int width, int height) const
    {
        // The name as stored, whatever its encoding (JUCE stores UTF-8, which XFetchName refuses).
        XTextProperty property {};
        if (XGetWMName (display, window, &property) != 0 && property.value != nullptr)
        {
            const std::string windowName (reinterpret_cast<const char*> (property.value), property.nitems);
            XFree (property.value);
            XWindowAttributes attributes {};
            if (windowName == name && XGetWindowAttributes (display, window, &attributes) != 0
                && attributes.map_state == IsViewable && attributes.width == width && attributes.height == height)
                return window;
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return 0;
        Window found = 0;
        for (unsigned int i = 0; i < count && found == 0; ++i)
            found = findBelow (children[i], name, width, height);
        if (children != nullptr)
            XFree (children);
        return found;
    }

    std::function<void()> pump;
};
