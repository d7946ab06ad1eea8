// JUCE 7.0.5's OpenGL context on X11 (juce_OpenGL_linux_X11.h) asks GLX for the visual of its
// frame-buffer configuration while it makes its window, and never frees the answer: every
// editor opened on the OpenGL renderer leaves 640 bytes behind, for as long as the host runs.
//
// JUCE's call binds to the definition below: a definition inside the plug-in comes before the
// GLX library's (and, hidden, it serves the plug-in's own code only). It hands the call on and
// frees the previous answer, which JUCE no longer uses by then (it reads the visual only while
// making the window, on the message thread). So one answer at most stays alive.

#include <juce_core/juce_core.h>

#if JUCE_LINUX && JUCE_MAJOR_VERSION == 7 && JUCE_MINOR_VERSION == 0 && JUCE_BUILDNUMBER <= 5

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dlfcn.h>

#include <mutex>

typedef struct __GLXFBConfigRec* GLXFBConfig;

extern "C" XVisualInfo* glXGetVisualFromFBConfig (Display* display, GLXFBConfig config)
{
    // Both looked up behind the plug-in: GLX's own function, and Xlib's XFree (JUCE loads Xlib
    // itself, so the plug-in does not link it).
    using GetVisual = XVisualInfo* (*) (Display*, GLXFBConfig);
    using Free = int (*) (void*);
    static const auto getVisual = reinterpret_cast<GetVisual> (dlsym (RTLD_NEXT, "glXGetVisualFromFBConfig"));
    static const auto release = reinterpret_cast<Free> (dlsym (RTLD_NEXT, "XFree"));
    if (getVisual == nullptr)
        return nullptr;

    static std::mutex mutex;
    static XVisualInfo* previous = nullptr;

    auto* visual = getVisual (display, config);
    const std::scoped_lock lock (mutex);
    if (previous != nullptr && release != nullptr)
        release (previous);
    previous = visual;
    return visual;
}

#endif
