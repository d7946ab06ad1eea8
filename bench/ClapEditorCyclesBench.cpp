// Vyr.clap's editor opened and closed again and again in a host's window while the host's
// audio thread runs, as a user of a CLAP host does, with the host process's resident memory
// and heap in use after every few cycles. Growth that levels off is caches filling; growth
// that goes on at every cycle is something each editor leaves behind.
//
//   ClapEditorCyclesBench [--cycles N] [--every N] [--hold MS] [--opengl] [--window-per-cycle]
//                         [--headless] [--keep-loaded] [PATH/Vyr.clap]
//
// Runs on the display of scripts/with-display.sh (or DISPLAY), the editor embedded in a window
// of the host's; --hold keeps each editor open that long once its interface shows, --opengl
// sets the OpenGL renderer, --window-per-cycle gives every opening a new host window (closed
// after the editor), --headless only creates and destroys the editor. Built with -fsanitize=leak,
// LeakSanitizer reports at exit what was never freed (the heap column then reads 0: the
// sanitizer's allocator keeps no such count); --keep-loaded leaves the plug-in mapped, so that
// the report's stacks name its functions.

#include "clap/ClapTestHost.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>

namespace
{
    struct Options
    {
        int cycles = 50;
        int every = 10;
        int holdMs = 0;
        bool openGL = false;
        bool windowPerCycle = false;
        bool headless = false;
        bool keepLoaded = false;
        std::string path = VYR_CLAP_PATH;
    };

    double residentMegabytes()
    {
        std::ifstream statm ("/proc/self/statm");
        long pages = 0, resident = 0;
        statm >> pages >> resident;
        return (double) resident * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
    }

    double heapInUseMegabytes()
    {
        const auto info = mallinfo2();
        return (double) (info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
    }

    bool waitFor (const std::function<bool()>& condition, int seconds = 60)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (seconds);
        while (! condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
        return true;
    }

    /** The host's window and what the plug-in shows in it. */
    class HostWindow
    {
    public:
        HostWindow()
        {
            display = XOpenDisplay (nullptr);
            if (display == nullptr)
                return;
            window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 836, 450, 0, 0, 0xff00ff);
            XStoreName (display, window, "Vyr editor cycles");
            XMapWindow (display, window);
            XSync (display, False);
        }

        ~HostWindow()
        {
            if (display == nullptr)
                return;
            XDestroyWindow (display, window);
            XCloseDisplay (display);
        }

        bool isOpen() const { return display != nullptr; }

        Window embedded() const
        {
            XSync (display, False);
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            Window child = 0;
            if (XQueryTree (display, window, &root, &parent, &children, &count) != 0 && children != nullptr)
            {
                if (count == 1)
                    child = children[0];
                XFree (children);
            }
            return child;
        }

        /** The interface, not the loading screen: the loading screen is black and white only,
            the interface shows its colours. */
        bool showsInterface() const
        {
            const auto child = embedded();
            if (child == 0)
                return false;
            XWindowAttributes attributes {};
            XGetWindowAttributes (display, child, &attributes);
            if (attributes.map_state != IsViewable)
                return false;
            XImage* image = XGetImage (display, child, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height, AllPlanes, ZPixmap);
            if (image == nullptr)
                return false;
            std::set<unsigned long> colours;
            for (int y = 0; y < attributes.height && colours.size() < interfaceColours; y += 2)
                for (int x = 0; x < attributes.width && colours.size() < interfaceColours; x += 2)
                {
                    const auto pixel = XGetPixel (image, x, y) & 0xffffff;
                    const auto red = pixel >> 16, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
                    if (red != green || green != blue)
                        colours.insert (pixel);
                }
            XDestroyImage (image);
            return colours.size() >= interfaceColours;
        }

        Display* display = nullptr;
        Window window = 0;

    private:
        static constexpr size_t interfaceColours = 16;
    };

    bool parse (int argc, char** argv, Options& options)
    {
        for (int i = 1; i < argc; ++i)
        {
            const std::string arg = argv[i];
            if (arg == "--cycles" && i + 1 < argc)
                options.cycles = std::max (1, std::atoi (argv[++i]));
            else if (arg == "--every" && i + 1 < argc)
                options.every = std::max (1, std::atoi (argv[++i]));
            else if (arg == "--hold" && i + 1 < argc)
                options.holdMs = std::max (0, std::atoi (argv[++i]));
            else if (arg == "--opengl")
                options.openGL = true;
            else if (arg == "--window-per-cycle")
                options.windowPerCycle = true;
            else if (arg == "--headless")
                options.headless = true;
            else if (arg == "--keep-loaded")
                options.keepLoaded = true;
            else if (! arg.empty() && arg[0] != '-')
                options.path = arg;
            else
                return false;
        }
        return true;
    }

    /** One open and close, as a host makes it; false when a step failed. */
    bool cycle (const clap_plugin_t* plugin, const clap_plugin_gui_t* gui, HostWindow* window, int holdMs)
    {
        if (! gui->create (plugin, CLAP_WINDOW_API_X11, false))
            return false;
        if (window != nullptr)
        {
            clap_window_t parent {};
            parent.api = CLAP_WINDOW_API_X11;
            parent.x11 = window->window;
            if (! gui->set_parent (plugin, &parent) || ! gui->show (plugin))
                return false;
            if (! waitFor ([&] { return window->showsInterface(); }))
            {
                std::fprintf (stderr, "the interface never showed\n");
                return false;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (holdMs));
        }
        else
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (500)); // about the theme's load
        }
        gui->destroy (plugin);
        return window == nullptr || waitFor ([&] { return window->embedded() == 0; });
    }
}

int main (int argc, char** argv)
{
    Options options;
    if (! parse (argc, argv, options))
    {
        std::fprintf (stderr, "usage: %s [--cycles N] [--every N] [--hold MS] [--opengl] [--window-per-cycle] [--headless] [--keep-loaded] [PATH/Vyr.clap]\n", argv[0]);
        return 2;
    }

    // The plug-in keeps settings and presets under HOME: a temporary one.
    ClapTemporaryHome home;
    if (options.openGL)
    {
        const auto settings = home.path / ".config" / "Orvane" / "Vyr" / "Settings" / "settings.xml";
        std::filesystem::create_directories (settings.parent_path());
        std::ofstream (settings) << R"(<?xml version="1.0" encoding="UTF-8"?><GlobalSettings version="1" pluginName="Vyr">)"
                                 << R"(<Rendering gpuRenderer="OpenGL" gpuCrashGuardState="idle"/></GlobalSettings>)";
    }

    std::unique_ptr<HostWindow> window;
    if (! options.headless)
    {
        if (const char* test = std::getenv ("VYR_TEST_DISPLAY"); test != nullptr && *test != 0)
            ::setenv ("DISPLAY", test, 1);
        XInitThreads(); // this host's connection and the plug-in's own live on different threads
        window = std::make_unique<HostWindow>();
        if (! window->isOpen())
        {
            std::fprintf (stderr, "no X display: run through scripts/with-display.sh, or pass --headless\n");
            return 1;
        }
    }

    auto host = std::make_unique<ClapTestHost> (options.path);
    const clap_plugin_t* plugin = host->createPlugin ("com.orvane.vyr");
    if (plugin == nullptr || ! plugin->init (plugin) || ! plugin->activate (plugin, 48000.0, 1, 256) || ! plugin->start_processing (plugin))
    {
        std::fprintf (stderr, "the plug-in did not start\n");
        return 1;
    }
    const auto* gui = ClapTestHost::extension<clap_plugin_gui_t> (plugin, CLAP_EXT_GUI);
    if (gui == nullptr)
        return 1;

    int status = 0;
    {
        ClapAudioThread audio (plugin);
        std::printf ("%s, %s renderer, %d cycles, held %d ms\n", options.headless ? "headless" : options.windowPerCycle ? "a new X window each cycle" : "embedded in an X window",
                     options.openGL ? "OpenGL" : "software", options.cycles, options.holdMs);
        std::printf ("%8s %12s %12s\n", "cycle", "resident MB", "heap MB");
        const auto report = [] (int done) { std::printf ("%8d %12.1f %12.3f\n", done, residentMegabytes(), heapInUseMegabytes()); std::fflush (stdout); };
        report (0);
        for (int done = 1; done <= options.cycles; ++done)
        {
            if (options.windowPerCycle)
                window = std::make_unique<HostWindow>(); // the last cycle's goes, after its editor
            if (! cycle (plugin, gui, window.get(), options.holdMs))
            {
                std::fprintf (stderr, "cycle %d failed\n", done);
                status = 1;
                break;
            }
            if (done == 1 || done % options.every == 0)
                report (done);
        }
    }

    plugin->stop_processing (plugin);
    plugin->deactivate (plugin);
    plugin->destroy (plugin);
    if (options.keepLoaded)
        host->library = nullptr; // never unloaded: the leak report's stacks need the plug-in's symbols
    host.reset();
    return status;
}
