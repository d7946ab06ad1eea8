// JUCE 7.0.5's OpenGL context on X11 (juce_OpenGL_linux_X11.h) asks GLX for the visual of its
// frame-buffer configuration while it makes its window, and never frees the answer: every
// editor opened on the OpenGL renderer leaves 640 bytes behind, for as long as the host runs.
//
// JUCE's call binds to the definition below: a definition inside the plug-in comes before the
// GLX library's (and, hidden, it serves the plug-in's own code only). It hands the call on and
// frees the previous answer, which JUCE no longer uses by then (it reads the visual only while
// making the window, on the message thread). So one answer at most stays alive.
//
// The call is handed on to the definition the process itself would use: a GLX interposer the
// host preloaded (VirtualGL's, say) or loaded globally comes before the system's GLX, as it
// does for JUCE's other GLX calls. Its frame-buffer configurations and its visuals must come
// from the same place, or the visual is null and JUCE dereferences it.

#include <juce_core/juce_core.h>

#if JUCE_LINUX && JUCE_MAJOR_VERSION == 7 && JUCE_MINOR_VERSION == 0 && JUCE_BUILDNUMBER <= 5

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dlfcn.h>

#include <mutex>

typedef struct __GLXFBConfigRec* GLXFBConfig;

extern "C" XVisualInfo* glXGetVisualFromFBConfig (Display*, GLXFBConfig);

namespace
{
    /** The process's own definition of a function: RTLD_DEFAULT searches the global scope (the
        host, what it preloaded, what it loaded globally) before the plug-in's dependencies.
        RTLD_NEXT would search only the latter from a plug-in loaded with RTLD_LOCAL, as hosts
        load plug-ins, and so skip the host's interposers. */
    void* processDefinition (const char* name, void* ownDefinition)
    {
        void* found = dlsym (RTLD_DEFAULT, name);
        // The definition in this file is hidden, so the global search does not find it; in a
        // build that exported it, the search would find this very function: then the next
        // definition behind the plug-in is taken instead.
        if (found == ownDefinition)
            found = dlsym (RTLD_NEXT, name);
        return found;
    }
}

extern "C" XVisualInfo* glXGetVisualFromFBConfig (Display* display, GLXFBConfig config)
{
    // GLX's function, and Xlib's XFree to free its answers with (JUCE loads Xlib itself, so the
    // plug-in does not link it), both from where the rest of the process finds them.
    using GetVisual = XVisualInfo* (*) (Display*, GLXFBConfig);
    using Free = int (*) (void*);
    static const auto getVisual = reinterpret_cast<GetVisual> (
        processDefinition ("glXGetVisualFromFBConfig", reinterpret_cast<void*> (&glXGetVisualFromFBConfig)));
    static const auto release = reinterpret_cast<Free> (processDefinition ("XFree", nullptr));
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
