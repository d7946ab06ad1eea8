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

#include <algorithm>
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

    /** Runs the host's pump until the condition holds; false after the timeout without it. The
        default is generous: everything runs late on a loaded machine, and a condition that is
        met returns at once. */
    bool waitFor (const std::function<bool()>& condition, int timeoutMs = 60000)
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

    /** Clicks at the point, then presses the keys once the keyboard focus has settled in the
        embedded window there, until done() holds. The window manager and the plug-in hand the
        focus over in their own time after a click, and keys pressed meanwhile may go elsewhere
        or be dropped: then click and keys come again, after waiting firstRetryMs for the effect
        and twice as long each time after (ten seconds at most), for up to two minutes. Keys
        whose effect must come once wait ten seconds, the default: an effect slower than that
        would come twice. Keys whose effect saturates (zooming to a limit) may come again
        sooner. */
    bool pressUntil (Point focusPoint, const std::vector<std::string>& keys, const std::function<bool()>& done,
                     int firstRetryMs = 10000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes (2);
        for (int retryMs = firstRetryMs;; retryMs = std::min (2 * retryMs, 10000))
        {
            click (focusPoint);
            lastFocus = 0; // the click may move the focus: it settles from now on
            if (waitFor ([&] { return focusSettledInsideWindowAt (focusPoint); }, 10000))
            {
                press (keys);
                if (waitFor (done, retryMs))
                    return true;
            }
            if (std::chrono::steady_clock::now() > deadline)
                return false;
        }
    }

    /** The windows at the point, from the root's child down to the deepest: the window
        manager's frame, the application's window, then the windows inside it. */
    std::vector<Window> windowsAt (Point p) const
    {
        std::vector<Window> chain;
        const Window root = DefaultRootWindow (display);
        for (Window current = root;;)
        {
            int x = 0, y = 0;
            Window child = 0;
            if (XTranslateCoordinates (display, root, current, p.x, p.y, &x, &y, &child) == 0 || child == 0)
                return chain;
            chain.push_back (child);
            current = child;
        }
    }

    /** Whether the keyboard focus has been on one window for a fifth of a second, and that
        window is inside the application's window at the point (an embedded editor or a window
        of its own inside it), not the window manager's frame or the application's window. */
    bool focusSettledInsideWindowAt (Point p)
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus (display, &focus, &revert);
        const auto now = std::chrono::steady_clock::now();
        if (focus != lastFocus)
        {
            lastFocus = focus;
            focusSince = now;
        }
        return now - focusSince >= std::chrono::milliseconds (200) && isInsideWindowAt (focus, p);
    }

    /** Whether the window is inside the application's window at the point: one of the windows
        there below it, or a window inside one of those. */
    bool isInsideWindowAt (Window window, Point p) const
    {
        const auto chain = windowsAt (p);
        if (chain.size() <= 2)
            return false;
        const Window root = DefaultRootWindow (display);
        while (window != 0 && window != root && window != PointerRoot)
        {
            if (std::find (chain.begin() + 2, chain.end(), window) != chain.end())
                return true;
            Window rootReturn = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree (display, window, &rootReturn, &parent, &children, &count) == 0)
                return false;
            if (children != nullptr)
                XFree (children);
            window = parent;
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

    /** A digest of the window's pixels (of the area from x, y) as the X server shows them; 0
        when it is not shown. */
    std::uint64_t pixelDigest (Window window, int width, int height, int x = 0, int y = 0) const
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
            return 0;
        XImage* image = XGetImage (display, window, x, y, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);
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

    /** The colour of one pixel of the window as the X server shows it (0xRRGGBB); 0 when it
        is not shown. */
    std::uint32_t pixelColour (Window window, Point p) const
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
            return 0;
        XImage* image = XGetImage (display, window, p.x, p.y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0;
        const auto colour = (std::uint32_t) (XGetPixel (image, 0, 0) & 0xffffffu);
        XDestroyImage (image);
        return colour;
    }

    /** Waits until the digest() of a window's pixels holds still (a repaint comes in parts, and
        a loaded machine pauses between them): unchanged for a tenth of a second and four looks
        in a row, or a minute at most. The digest it settled on. */
    std::uint64_t settledDigest (const std::function<std::uint64_t()>& digest)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes (1);
        auto settled = digest();
        auto stillSince = std::chrono::steady_clock::now();
        for (int stillLooks = 0;;)
        {
            idle (25);
            const auto now = digest();
            if (now != settled)
            {
                settled = now;
                stillSince = std::chrono::steady_clock::now();
                stillLooks = 0;
            }
            else if (++stillLooks >= 4 && std::chrono::steady_clock::now() - stillSince >= std::chrono::milliseconds (100))
                return settled;
            if (std::chrono::steady_clock::now() > deadline)
                return settled;
        }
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
    Window lastFocus = 0;
    std::chrono::steady_clock::time_point focusSince;
};
