#pragma once

// The X display of the tests labelled "display". scripts/with-display.sh starts Xvfb with
// openbox and names it in VYR_TEST_DISPLAY; only executables that include this use it, so
// every other test stays headless. JUCE-free, for hosts that load a plug-in with dlopen too.

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace TestDisplay
{
    /** Exit status of a display test run without a display: CTest reports it as skipped. */
    constexpr int skippedStatus = 77;

    /** Points DISPLAY at the test display; false when there is none to use. */
    inline bool select()
    {
        if (const char* display = std::getenv ("VYR_TEST_DISPLAY"); display != nullptr && *display != 0)
            ::setenv ("DISPLAY", display, 1);
        const char* display = std::getenv ("DISPLAY");
        return display != nullptr && *display != 0;
    }

    /** Counts X protocol errors and prints each one, where Xlib's default handler would end
        the whole process on the first (JUCE installs its own handler only in applications). */
    class XErrorCounter
    {
    public:
        /** Installs the handler for the process. Call once the display is selected. */
        static void install() { XSetErrorHandler (&handle); }

        static int count() { return errors.load(); }

    private:
        static int handle (Display* display, XErrorEvent* event)
        {
            char text[256] = {};
            XGetErrorText (display, event->error_code, text, (int) sizeof (text));
            std::fprintf (stderr, "X error: %s (request %d.%d, resource 0x%lx)\n", text,
                          (int) event->request_code, (int) event->minor_code, (unsigned long) event->resourceid);
            ++errors;
            return 0;
        }

        static inline std::atomic<int> errors { 0 };
    };
}
