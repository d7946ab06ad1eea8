// Vyr.clap's editor embedded in a real X11 window, as a host on Linux embeds it: the host
// makes a window, hands it to the plug-in and reads back through Xlib what appeared in it;
// and twenty rounds of a user's session (zoom to both limits, every settings tab) write
// nothing outside the temporary HOME. The host runs with a GLX interposer preloaded, as hosts
// under VirtualGL do (CountingGlxInterposer.cpp), and the plug-in's GLX calls must reach it.
// Runs on the display of scripts/with-display.sh; reports itself skipped where no X server answers.

#include "clap/ClapTestHost.h"

#include <gtest/gtest.h>

// After gtest: Xlib defines macros (None, Bool) that gtest's names would collide with.
#include "HangWatchdog.h"
#include "IsolatedEnvironment.h"
#include "ProductFileCensus.h"
#include "UserSessionWalk.h"
#include "TestDisplay.h"
#include <X11/Xutil.h>

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

namespace
{
    constexpr unsigned long parentBackground = 0xff00ff; // a colour no editor paints

    /** Calls that reached the preloaded GLX interposer so far; null while it is not loaded. */
    using InterposerCalls = void (*) (int* chooseConfig, int* visual);
    InterposerCalls interposerCalls()
    {
        return reinterpret_cast<InterposerCalls> (dlsym (RTLD_DEFAULT, "vyrCountingGlxInterposerCalls"));
    }

    /** Polls the condition, syncing with the X server each time, for up to a minute (a context
        and an interface come up late on a loaded machine; a met condition returns at once). */
    bool eventually (Display* display, const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);
        for (;;)
        {
            XSync (display, False);
            if (condition())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
    }

    std::vector<Window> childrenOf (Display* display, Window window)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        std::vector<Window> result;
        if (XQueryTree (display, window, &root, &parent, &children, &count) != 0)
        {
            result.assign (children, children + count);
            if (children != nullptr)
                XFree (children);
        }
        return result;
    }

    XWindowAttributes attributesOf (Display* display, Window window)
    {
        XWindowAttributes attributes {};
        XGetWindowAttributes (display, window, &attributes);
        return attributes;
    }

    struct PixelCensus
    {
        size_t distinctColours = 0;
        double backgroundShare = 1.0;
    };

    /** What the window shows, read back from the X server. */
    PixelCensus censusOf (Display* display, Window window, int width, int height)
    {
        PixelCensus census;
        if (attributesOf (display, window).map_state != IsViewable) // X refuses to read an unmapped window
            return census;
        XImage* image = XGetImage (display, window, 0, 0, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);
        if (image == nullptr)
            return census;
        std::set<unsigned long> colours;
        size_t background = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto pixel = XGetPixel (image, x, y) & 0xffffff;
                background += pixel == parentBackground ? 1 : 0;
                if (colours.size() < 64)
                    colours.insert (pixel);
            }
        XDestroyImage (image);
        census.distinctColours = colours.size();
        census.backgroundShare = (double) background / ((double) width * height);
        return census;
    }

    class ClapGuiOnADisplay : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            xErrorsBefore = TestDisplay::XErrorCounter::count();
            display = XOpenDisplay (nullptr);
            ASSERT_NE (display, nullptr);
            parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1400, 900, 0, 0, parentBackground);
            XStoreName (display, parent, "Vyr test host");
            XMapWindow (display, parent);
            XSync (display, False);

            host = std::make_unique<ClapTestHost> (VYR_CLAP_PATH);
            plugin = host->createPlugin ("com.orvane.vyr");
            ASSERT_NE (plugin, nullptr);
            ASSERT_TRUE (plugin->init (plugin));
            gui = ClapTestHost::extension<clap_plugin_gui_t> (plugin, CLAP_EXT_GUI);
            ASSERT_NE (gui, nullptr);
        }

        void TearDown() override
        {
            if (plugin != nullptr)
                plugin->destroy (plugin);
            host.reset();
            if (display != nullptr)
            {
                XDestroyWindow (display, parent);
                XCloseDisplay (display);
            }
            EXPECT_EQ (TestDisplay::XErrorCounter::count(), xErrorsBefore);
        }

        clap_window_t parentWindow() const
        {
            clap_window_t window {};
            window.api = CLAP_WINDOW_API_X11;
            window.x11 = parent;
            return window;
        }

        /** Creates the editor, embeds it in the parent window and shows it, as a host does:
            the embedded window, or 0 when any step failed. */
        Window openEditor()
        {
            const auto window = parentWindow();
            if (! gui->create (plugin, CLAP_WINDOW_API_X11, false))
                return 0;
            if (! gui->set_parent (plugin, &window) || ! gui->show (plugin))
                return 0;
            return embeddedWindow();
        }

        /** The one child window the plug-in made in the parent, once it is there. */
        Window embeddedWindow()
        {
            Window child = 0;
            eventually (display, [&]
            {
                const auto children = childrenOf (display, parent);
                child = children.size() == 1 ? children[0] : 0;
                return child != 0;
            });
            return child;
        }

        /** Clicks into the editor where a click changes nothing and presses the keys once it
            has the keyboard focus (the window manager and the plug-in hand it over in their own
            time), until done() holds. */
        bool pressUntil (Window window, float zoom, const std::string& keys, const std::function<bool()>& done)
        {
            ScreenUser user (display, [] { std::this_thread::sleep_for (std::chrono::milliseconds (5)); });
            const auto point = UserSessionWalk::onScreen (user.screenPositionOf (window), UserSessionWalk::neutralPoint, zoom);
            return user.pressUntil (point, { keys }, done);
        }

        std::filesystem::path settingsFile() const { return home.path / ".config/Orvane/Vyr/Settings/settings.xml"; }

        std::string settingsText() const
        {
            std::ifstream file (settingsFile());
            return std::string (std::istreambuf_iterator<char> (file), {});
        }

        bool hasSize (Window window, uint32_t width, uint32_t height)
        {
            return eventually (display, [&]
            {
                const auto a = attributesOf (display, window);
                return a.width == (int) width && a.height == (int) height;
            });
        }

        ClapTemporaryHome home;
        int xErrorsBefore = 0;
        Display* display = nullptr;
        Window parent = 0;
        std::unique_ptr<ClapTestHost> host;
        const clap_plugin_t* plugin = nullptr;
        const clap_plugin_gui_t* gui = nullptr;
    };
}

TEST_F (ClapGuiOnADisplay, TheEditorAppearsInTheHostsWindowFollowsItsSizeAndLeavesWithIt)
{
    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui->get_size (plugin, &width, &height));
    EXPECT_EQ (std::make_pair (width, height), std::make_pair (836u, 450u)); // the editor at zoom 1.0
    const auto window = parentWindow();
    ASSERT_TRUE (gui->set_parent (plugin, &window));
    ASSERT_TRUE (gui->show (plugin));

    // A child of the host's window, of the size the plug-in reported, shown and painted.
    const Window editor = embeddedWindow();
    ASSERT_NE (editor, 0u);
    EXPECT_TRUE (hasSize (editor, width, height)) << attributesOf (display, editor).width << " x " << attributesOf (display, editor).height;
    EXPECT_TRUE (eventually (display, [&] { return attributesOf (display, editor).map_state == IsViewable; }));
    PixelCensus census;
    EXPECT_TRUE (eventually (display, [&]
    {
        census = censusOf (display, editor, (int) width, (int) height);
        return census.distinctColours >= 3 && census.backgroundShare < 0.01;
    })) << census.distinctColours << " colours, " << census.backgroundShare * 100 << " % of the host's background";

    // The host's scale: the embedded window grows with the size the plug-in reports.
    ASSERT_TRUE (gui->set_scale (plugin, 1.25));
    uint32_t scaledWidth = 0, scaledHeight = 0;
    ASSERT_TRUE (gui->get_size (plugin, &scaledWidth, &scaledHeight));
    EXPECT_NEAR (scaledWidth, 1.25 * width, 1.0);
    EXPECT_TRUE (hasSize (editor, scaledWidth, scaledHeight));

    // A host resize, where the editor takes one.
    if (gui->can_resize (plugin))
    {
        uint32_t newWidth = scaledWidth + 40, newHeight = scaledHeight + 24;
        ASSERT_TRUE (gui->adjust_size (plugin, &newWidth, &newHeight));
        ASSERT_TRUE (gui->set_size (plugin, newWidth, newHeight));
        EXPECT_TRUE (hasSize (editor, newWidth, newHeight));
    }

    ASSERT_TRUE (gui->hide (plugin));
    EXPECT_TRUE (eventually (display, [&] { return attributesOf (display, editor).map_state != IsViewable; }));
    ASSERT_TRUE (gui->show (plugin));
    EXPECT_TRUE (eventually (display, [&] { return attributesOf (display, editor).map_state == IsViewable; }));

    gui->destroy (plugin);
    EXPECT_TRUE (eventually (display, [&] { return childrenOf (display, parent).empty(); }));
}

// The host here never calls on_main_thread, as a host whose handler for it does nothing.
TEST_F (ClapGuiOnADisplay, AZoomReachesTheHostWithoutItsMainThreadAndTheEditorReopensAtThatSize)
{
    const Window editor = openEditor();
    ASSERT_NE (editor, 0u);
    ASSERT_TRUE (eventually (display, [&] { return censusOf (display, editor, 836, 450).distinctColours >= 3; }))
        << "the interface never showed";

    // Ctrl+= zooms the editor to 1.1: the plug-in asks the host to resize its window.
    ASSERT_TRUE (pressUntil (editor, 1.0f, "ctrl+equal", [&] { return ! host->resizeRequestsSoFar().empty(); }));
    ASSERT_EQ (host->resizeRequestsSoFar(), (std::vector<std::pair<uint32_t, uint32_t>> { { 919u, 495u } }));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui->get_size (plugin, &width, &height));
    EXPECT_EQ (std::make_pair (width, height), std::make_pair (919u, 495u));
    EXPECT_TRUE (gui->set_size (plugin, width, height)); // what the host does once its window has that size
    EXPECT_TRUE (hasSize (editor, 919, 495));

    // Closed and created again, the editor has the zoomed size before its interface has
    // loaded, so the host makes its window right; the load then changes nothing.
    gui->destroy (plugin);
    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
    ASSERT_TRUE (gui->get_size (plugin, &width, &height));
    EXPECT_EQ (std::make_pair (width, height), std::make_pair (919u, 495u));
    const auto window = parentWindow();
    ASSERT_TRUE (gui->set_parent (plugin, &window));
    ASSERT_TRUE (gui->show (plugin));
    const Window reopened = embeddedWindow();
    ASSERT_NE (reopened, 0u);
    EXPECT_TRUE (hasSize (reopened, 919, 495));

    // Back to 1.0: the keys work once the interface is built.
    ASSERT_TRUE (eventually (display, [&] { return censusOf (display, reopened, 919, 495).distinctColours >= 3; }))
        << "the interface never showed";
    ASSERT_TRUE (pressUntil (reopened, 1.1f, "ctrl+0", [&] { return host->resizeRequestsSoFar().size() > 1; }));
    EXPECT_EQ (host->resizeRequestsSoFar(), (std::vector<std::pair<uint32_t, uint32_t>> { { 919u, 495u }, { 836u, 450u } }));
    EXPECT_TRUE (hasSize (reopened, 836, 450));
    gui->destroy (plugin);
}

TEST_F (ClapGuiOnADisplay, TheOpenGLRendererWorksInsideTheHostsWindow)
{
    // The file is written for an instance made now to read.
    plugin->destroy (plugin);
    std::filesystem::create_directories (settingsFile().parent_path());
    std::ofstream (settingsFile()) << R"(<?xml version="1.0" encoding="UTF-8"?><GlobalSettings version="1" pluginName="Vyr">)"
                                   << R"(<Rendering gpuRenderer="OpenGL" gpuCrashGuardState="idle"/></GlobalSettings>)";
    plugin = host->createPlugin ("com.orvane.vyr");
    ASSERT_TRUE (plugin->init (plugin));
    gui = ClapTestHost::extension<clap_plugin_gui_t> (plugin, CLAP_EXT_GUI);

    int chooseConfigBefore = 0, visualBefore = 0;
    interposerCalls() (&chooseConfigBefore, &visualBefore);
    const Window editor = openEditor();
    ASSERT_NE (editor, 0u);

    // The context comes up on the editor's render thread and reports the driver; the interface shows.
    EXPECT_TRUE (eventually (display, [&] { return settingsText().find ("gpuCrashGuardState=\"active\"") != std::string::npos; }))
        << settingsText();
    // Both GLX calls made for the context's window reached the host's interposer: configurations
    // from one GLX and the visual from another do not match (under VirtualGL the visual is null).
    int chooseConfig = 0, visual = 0;
    interposerCalls() (&chooseConfig, &visual);
    EXPECT_GT (chooseConfig, chooseConfigBefore) << "the interposer is not in place";
    EXPECT_GT (visual, visualBefore) << "the visual was asked of GLX behind the host's interposer";
    EXPECT_NE (settingsText().find ("llvmpipe"), std::string::npos);
    EXPECT_TRUE (eventually (display, [&]
    {
        const auto census = censusOf (display, editor, 836, 450);
        return census.distinctColours >= 3 && census.backgroundShare < 0.01;
    }));

    // Meanwhile another instance saves its settings: closing this editor changes the crash
    // guard's state and nothing else of them.
    auto othersSettings = settingsText();
    const auto end = othersSettings.find ("</GlobalSettings>");
    ASSERT_NE (end, std::string::npos) << othersSettings;
    othersSettings.insert (end, R"(<General defaultZoom="2.0" sliderSensitivity="200" sliderSensitivityScheme="percent"/>)");
    std::ofstream (settingsFile()) << othersSettings;

    gui->destroy (plugin);
    EXPECT_NE (settingsText().find ("gpuCrashGuardState=\"idle\""), std::string::npos) << settingsText();
    EXPECT_NE (settingsText().find ("defaultZoom=\"2"), std::string::npos) << settingsText();
    EXPECT_NE (settingsText().find ("sliderSensitivity=\"200\""), std::string::npos) << settingsText();
}

TEST_F (ClapGuiOnADisplay, OpensAndClosesRepeatedlyWhileTheAudioRuns)
{
    ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 256));
    ASSERT_TRUE (plugin->start_processing (plugin));

    // The host's audio thread keeps processing while its main thread opens and closes the editor.
    ClapAudioThread audio (plugin);

    for (int opening = 0; opening < 10; ++opening)
    {
        ASSERT_NE (openEditor(), 0u) << "opening " << opening;
        gui->destroy (plugin);
        EXPECT_TRUE (eventually (display, [&] { return childrenOf (display, parent).empty(); })) << "opening " << opening;
    }

    // The plug-in destroyed with its editor open cleans up after the host.
    ASSERT_NE (openEditor(), 0u);

    EXPECT_GT (audio.stop(), 10);
    plugin->stop_processing (plugin);
    plugin->deactivate (plugin);
    plugin->destroy (plugin);
    plugin = nullptr;
    EXPECT_TRUE (eventually (display, [&] { return childrenOf (display, parent).empty(); }));
}

// A user's session, twenty times over, with audio running: open the editor in the host's
// window, zoom out and in to both limits with the keys (the host resizing its window each
// time the plug-in asks), back to 100 %, every tab of the settings window, close. Everything
// the plug-in writes must land in the temporary HOME; JUCE's assertions and leaks inside the
// plug-in show in the output, which fails the test.
TEST (ClapEditorRounds, TwentyRoundsOfZoomAndEverySettingsTabWhileAudioRunsWriteNothingOutsideTheTemporaryHome)
{
    IsolatedEnvironment isolated;
    const auto census = ProductFileCensus::ofSharedFolders ({ VYR_SOURCE_DIR, VYR_BINARY_DIR });
    const auto before = census.take();
    const int xErrorsBefore = TestDisplay::XErrorCounter::count();
    const auto started = std::chrono::steady_clock::now();

    Display* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    const Window parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 836, 450, 0, 0, parentBackground);
    XStoreName (display, parent, "Vyr test host");
    XMapWindow (display, parent);
    XSync (display, False);
    {
        ClapTestHost host (VYR_CLAP_PATH);
        const clap_plugin_t* plugin = host.createPlugin ("com.orvane.vyr");
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (plugin->init (plugin));
        const auto* gui = ClapTestHost::extension<clap_plugin_gui_t> (plugin, CLAP_EXT_GUI);
        ASSERT_NE (gui, nullptr);
        ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 256));
        ASSERT_TRUE (plugin->start_processing (plugin));
        ClapAudioThread audio (plugin);

        // The host's main thread: answers the plug-in's callback requests and gives its window
        // the size the plug-in asks for.
        int callbacksServed = 0;
        size_t resizesServed = 0;
        ScreenUser user (display, [&]
        {
            if (const int requested = host.callbackRequests.load(); requested != callbacksServed)
            {
                callbacksServed = requested;
                plugin->on_main_thread (plugin);
            }
            for (const auto requests = host.resizeRequestsSoFar(); resizesServed < requests.size(); ++resizesServed)
            {
                const auto [width, height] = requests[resizesServed];
                XResizeWindow (display, parent, width, height);
                gui->set_size (plugin, width, height);
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        });

        for (int round = 0; round < 20 && ! ::testing::Test::HasFatalFailure(); ++round)
        {
            SCOPED_TRACE ("round " + std::to_string (round));
            ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
            clap_window_t window {};
            window.api = CLAP_WINDOW_API_X11;
            window.x11 = parent;
            ASSERT_TRUE (gui->set_parent (plugin, &window));
            ASSERT_TRUE (gui->show (plugin));
            Window editor = 0;
            ASSERT_TRUE (user.waitFor ([&]
            {
                const auto children = childrenOf (display, parent);
                editor = children.size() == 1 ? children[0] : 0;
                return editor != 0;
            }));
            ASSERT_TRUE (user.waitFor ([&]
            {
                const auto census = censusOf (display, editor, 836, 450);
                return census.distinctColours >= 3 && census.backgroundShare < 0.01;
            }, 60000)) << "the interface never showed";

            const auto hasSize = [&] (int width, int height)
            {
                uint32_t w = 0, h = 0;
                const auto shown = attributesOf (display, editor);
                return gui->get_size (plugin, &w, &h) && (int) w == width && (int) h == height && shown.width == width
                       && shown.height == height;
            };
            // The window manager moves the host's window when it outgrows the screen.
            const auto origin = [&] { return user.screenPositionOf (editor); };
            UserSessionWalk::zoomToBothLimitsAndBack (user, origin, hasSize, [&] { return attributesOf (display, editor).width; });
            EXPECT_TRUE (user.waitFor ([&] { return censusOf (display, editor, 836, 450).backgroundShare < 0.01; }))
                << "the interface did not show again at 100 %";

            UserSessionWalk::openShowEveryTabAndClose (user, origin());

            gui->destroy (plugin);
            EXPECT_TRUE (user.waitFor ([&] { return childrenOf (display, parent).empty(); }));
        }
        EXPECT_GT (audio.stop(), 100);
        plugin->stop_processing (plugin);
        plugin->deactivate (plugin);
        plugin->destroy (plugin);
    }
    XDestroyWindow (display, parent);
    XCloseDisplay (display);

    const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    std::printf ("20 rounds in %.1f s\n", seconds);
    EXPECT_EQ (ProductFileCensus::differences (before, census.take()), std::vector<std::string> {})
        << "written outside the temporary HOME";
    EXPECT_EQ (isolated.leftovers(), std::vector<std::string> {}) << "left in the temp or working folder";
    EXPECT_EQ (TestDisplay::XErrorCounter::count(), xErrorsBefore);
}

int main (int argc, char** argv)
{
    // Starts again with the GLX interposer preloaded, as a host under VirtualGL starts.
    if (interposerCalls() == nullptr)
    {
        const char* preloaded = std::getenv ("LD_PRELOAD");
        const auto preload = std::string (VYR_GLX_INTERPOSER) + (preloaded != nullptr ? std::string (" ") + preloaded : "");
        ::setenv ("LD_PRELOAD", preload.c_str(), 1);
        ::execv ("/proc/self/exe", argv);
        std::perror ("starting again with the GLX interposer preloaded");
        return 1;
    }
    ::testing::InitGoogleTest (&argc, argv);
    if (::testing::GTEST_FLAG (list_tests))
        return RUN_ALL_TESTS();
    // This host's connection and the plug-in's own one live on different threads; Xlib needs
    // this before any other call, the display check's included.
    XInitThreads();
    if (! TestDisplay::select())
        return TestDisplay::reportNoDisplay();
    TestDisplay::XErrorCounter::install();
    HangWatchdog watchdog (std::chrono::seconds (TestDisplay::hangLimitSeconds));
    auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append (&watchdog);
    const int result = RUN_ALL_TESTS();
    listeners.Release (&watchdog);
    return result;
}

