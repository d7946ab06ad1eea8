// A GLX interposer of the kind hosts preload (LD_PRELOAD), as VirtualGL's faker is: it defines
// two GLX entry points, counts the calls that reach it and hands each on to the system's GLX.
// The display tests of the CLAP plug-in run with it preloaded and read the counts.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dlfcn.h>

#include <atomic>

typedef struct __GLXFBConfigRec* GLXFBConfig;

namespace
{
    std::atomic<int> chooseConfigCalls { 0 }, visualCalls { 0 };

    void* systemGlx (const char* name)
    {
        static void* const library = dlopen ("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
        return library != nullptr ? dlsym (library, name) : nullptr;
    }
}

extern "C"
{
    __attribute__ ((visibility ("default"))) GLXFBConfig* glXChooseFBConfig (Display* display, int screen,
                                                                             const int* attributes, int* count)
    {
        ++chooseConfigCalls;
        using Choose = GLXFBConfig* (*) (Display*, int, const int*, int*);
        static const auto choose = reinterpret_cast<Choose> (systemGlx ("glXChooseFBConfig"));
        return choose != nullptr ? choose (display, screen, attributes, count) : nullptr;
    }

    __attribute__ ((visibility ("default"))) XVisualInfo* glXGetVisualFromFBConfig (Display* display, GLXFBConfig config)
    {
        ++visualCalls;
        using GetVisual = XVisualInfo* (*) (Display*, GLXFBConfig);
        static const auto getVisual = reinterpret_cast<GetVisual> (systemGlx ("glXGetVisualFromFBConfig"));
        return getVisual != nullptr ? getVisual (display, config) : nullptr;
    }

    /** Calls that reached the interposer so far: of glXChooseFBConfig, of glXGetVisualFromFBConfig. */
    __attribute__ ((visibility ("default"))) void vyrCountingGlxInterposerCalls (int* chooseConfig, int* visual)
    {
        *chooseConfig = chooseConfigCalls.load();
        *visual = visualCalls.load();
    }
}
