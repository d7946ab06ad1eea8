// The oversampling menu as a real pop-up: a click on the control opens it below the button
// with the button marked open, a click on a factor sets the parameter, and closing clears the
// mark and the look's kept tick column.

#include "editor/OversamplingControl.h"
#include "processor/FrameworkProcessor.h"
#include "gui-components/FrameClockTimer.h"
#include "support/MessagePump.h"
#include "support/ScreenPointer.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace
{
    using ScreenPointer::clickAt;

    void settle (int ms = 300) { MessagePump::until ([] { return false; }, ms); }

    juce::Component* findMenuWindow (const juce::Component& host)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != &host && c->isShowing())
                return c;
        return nullptr;
    }

    struct HostWindow : juce::Component
    {
        HostWindow()
        {
            addAndMakeVisible (control);
            control.setBounds (20, 20, 59, 36);
            setBounds (300, 200, 300, 300);
            addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            setVisible (true);
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff070707)); }

        juce::Component* openMenu()
        {
            return ScreenPointer::openMenuAt (*this, control.button.getScreenBounds().getCentre(), [this] { return findMenuWindow (*this); });
        }

        TempHome home;
        FrameworkProcessor processor;
        PresetButtonLookAndFeel presetLook;
        TopBarButtonLookAndFeel buttonLook;
        OversamplingControl control { processor.getOversamplingParameter(), presetLook, buttonLook, [] { return 48000.0; } };
        // The display's refresh, as in the editor these controls live in: it also has JUCE
        // deliver the window events Xlib read ahead, which otherwise wait for more input.
        FrameClockDriver driver { *this };
    };
}

TEST (TopBarMenuOnScreen, OversamplingMenuChoosesAFactor)
{
    HostWindow host;
    ASSERT_TRUE (ScreenPointer::waitUntilPlaced (host));
    ASSERT_TRUE (ScreenPointer::waitUntilFocused (host));

    auto* menu = host.openMenu();
    ASSERT_NE (menu, nullptr);
    EXPECT_TRUE ((bool) host.control.button.getProperties()["menuOpen"]);
    EXPECT_EQ (host.buttonLook.keptTickColumnNames.count ("Advanced..."), 1u);
    EXPECT_GE (menu->getWidth(), host.control.button.getWidth());
    EXPECT_GE (menu->getScreenY(), host.control.button.getScreenBounds().getBottom() - 1); // below the button

    // Inside the 5-pixel border, 24-pixel rows: the header, then 1x, 2x, 4x.
    const auto screen = menu->getScreenBounds();
    clickAt ({ screen.getX() + 40, screen.getY() + 5 + 24 * 3 + 12 });
    settle();
    EXPECT_TRUE (MessagePump::until ([&] { return host.processor.getOversamplingParameter()->getIndex() == 2; }));
    EXPECT_TRUE (MessagePump::until ([&] { return findMenuWindow (host) == nullptr; }));
    EXPECT_EQ (host.control.button.getButtonText(), "OS: 4x");
    EXPECT_FALSE ((bool) host.control.button.getProperties()["menuOpen"]);
    EXPECT_TRUE (host.buttonLook.keptTickColumnNames.empty());

    // A click outside closes it and changes nothing.
    ASSERT_NE (host.openMenu(), nullptr);
    clickAt (host.getScreenBounds().getBottomRight() - juce::Point<int> (10, 10));
    settle();
    EXPECT_TRUE (MessagePump::until ([&] { return findMenuWindow (host) == nullptr; }));
    EXPECT_FALSE ((bool) host.control.button.getProperties()["menuOpen"]);
    EXPECT_EQ (host.processor.getOversamplingParameter()->getIndex(), 2);
}
