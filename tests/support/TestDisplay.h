#pragma once

// The X display of the tests labelled "display". scripts/with-display.sh starts Xvfb with
// openbox and names it in VYR_TEST_DISPLAY; only executables that include this use it, so
// every other test stays headless. JUCE-free, for hosts that load a plug-in with dlopen too.

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace TestDisplay
{
    /** Exit status of a display test run without a display: CTest reports it as skipped. */
    constexpr int skippedStatus = 77;

    /** How long one display test may run before its hang watchdog ends it: the twenty-round
        editor sessions take two to four minutes on a loaded machine, and scripts/test.sh gives
        CTest's own limit of ten minutes. */
    constexpr int hangLimitSeconds = 540;

    /** The harness's display when it names one, else DISPLAY (empty when neither is set). */
    inline std::string chosenName()
    {
        for (const char* variable : { "VYR_TEST_DISPLAY", "DISPLAY" })
            if (const char* name = std::getenv (variable); name != nullptr && *name != 0)
                return name;
        return {};
    }

    /** Whether an X server answers on the display: a connection is opened and closed again.
        A name alone proves nothing: CTest gives every test a display nobody serves. */
    inline bool answers (const std::string& name)
    {
        if (name.empty())
            return false;
        Display* connection = XOpenDisplay (name.c_str());
        if (connection == nullptr)
            return false;
        XCloseDisplay (connection);
        return true;
    }

    /** Points DISPLAY at the test display; true when an X server answers there. */
    inline bool select()
    {
        const auto name = chosenName();
        if (! name.empty())
            ::setenv ("DISPLAY", name.c_str(), 1);
        return answers (name);
    }

    /** What a display test executable ends with when select() found no display, with the
        reason on stderr: skipped without one, or where DISPLAY names one that does not
        answer; failed where the harness (scripts/with-display.sh) named one that does not
        answer, since its X server died and the tests would otherwise pass as skipped. */
    inline int reportNoDisplay()
    {
        const auto name = chosenName();
        const char* harness = std::getenv ("VYR_TEST_DISPLAY");
        if (harness != nullptr && *harness != 0)
        {
            std::fprintf (stderr, "the test display %s of scripts/with-display.sh does not answer\n", harness);
            return 1;
        }
        if (name.empty())
            std::fprintf (stderr, "no X display: run the display tests through scripts/with-display.sh\n");
        else
            std::fprintf (stderr, "no X server answers on DISPLAY=%s: run the display tests through scripts/with-display.sh\n",
                          name.c_str());
        return skippedStatus;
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
