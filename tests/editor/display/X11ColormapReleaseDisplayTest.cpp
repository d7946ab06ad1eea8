// The X colormap JUCE makes for each window is freed with the window, asked of the X server
// itself: installing a freed colormap is a BadColor error.

#include "editor/X11ColormapRelease.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include "support/TestDisplay.h"

namespace
{
    /** A display connection of the test's own, beside JUCE's. */
    struct OwnConnection
    {
        OwnConnection() : display (XOpenDisplay (nullptr)) {}
        ~OwnConnection() { if (display != nullptr) XCloseDisplay (display); }
        Display* const display;
    };

    Colormap colormapOf (Display* display, juce::Component& window)
    {
        XWindowAttributes attributes {};
        XGetWindowAttributes (display, (Window) (juce::pointer_sized_uint) window.getWindowHandle(), &attributes);
        return attributes.colormap;
    }

    /** Number of X errors that installing the colormap causes: 1 when it no longer exists. */
    int errorsInstalling (Display* display, Colormap colormap)
    {
        const auto before = TestDisplay::XErrorCounter::count();
        XInstallColormap (display, colormap);
        XSync (display, False);
        return TestDisplay::XErrorCounter::count() - before;
    }
}

TEST (X11Colormaps, EachWindowsColormapGoesWithItsWindow)
{
    X11ColormapRelease::install();
    OwnConnection own;
    ASSERT_NE (own.display, nullptr);
    const auto errorsBefore = TestDisplay::XErrorCounter::count();

    std::vector<Colormap> colormaps;
    for (int i = 0; i < 3; ++i)
    {
        juce::Component window;
        window.setSize (200, 100);
        window.addToDesktop (i == 2 ? juce::ComponentPeer::windowIsTemporary : 0); // a popup's kind too
        window.setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        colormaps.push_back (colormapOf (own.display, window));
        ASSERT_NE (colormaps.back(), (Colormap) None);
        ASSERT_EQ (errorsInstalling (own.display, colormaps.back()), 0) << "alive while its window is";
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_EQ (TestDisplay::XErrorCounter::count(), errorsBefore) << "closing freed nothing twice";
    for (const auto colormap : colormaps)
        EXPECT_EQ (errorsInstalling (own.display, colormap), 1) << "freed with its window";
    EXPECT_EQ (X11ColormapRelease::numHeldColormaps(), 0);
}
