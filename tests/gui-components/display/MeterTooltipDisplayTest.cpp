// The meter tooltip on a real display: hovering a meter opens the group's window beside the
// pointer at the editor zoom, moving to the other meter of the pair keeps it open, leaving
// the meters closes it. Each step is one move of the pointer, as a user's quick move may be.

#include "gui-components/FrameClockTimer.h"
#include "gui-components/MeterTooltipManager.h"
#include "gui-components/VisualMeter.h"
#include "support/MessagePump.h"
#include "support/ScreenPointer.h"

#include <gtest/gtest.h>

namespace
{
    /** A window with two meters, driving the shared clock from the display as the editor does. */
    struct HostWindow : juce::Component
    {
        HostWindow()
        {
            getProperties().set ("currentZoom", 1.5);
            for (auto* meter : { &left, &right })
                addAndMakeVisible (*meter);
            left.setBounds (40, 20, 10, 150);
            right.setBounds (52, 20, 10, 150);
            left.setLevelDb (-3.25f);
            right.setLevelDb (-4.1f);
            manager.registerMeter ("meter1", &left, "L");
            manager.registerMeter ("meter1", &right, "R");
            manager.attachTo (this);

            setBounds (300, 200, 200, 200);
            addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            setVisible (true);
        }

        ~HostWindow() override { manager.detach(); }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff101010)); }

        bool tooltipShowing() const
        {
            auto* window = manager.getTooltipWindow();
            return window != nullptr && window->isShowing();
        }

        VisualMeter left { false }, right { false };
        MeterTooltipManager manager;
        FrameClockDriver driver { *this };
    };

    /** Whether JUCE has dispatched the pointer's arrival over the component. */
    bool pointerOver (const juce::Component& component)
    {
        return juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse() == &component;
    }
}

TEST (MeterTooltipOnScreen, FollowsTheGroupAtTheEditorZoom)
{
    ScreenPointer::moveTo ({ 5, 5 }); // away from where the window opens
    HostWindow host;
    ASSERT_TRUE (ScreenPointer::waitUntilPlaced (host));

    ScreenPointer::moveTo (host.left.getScreenBounds().getCentre());
    ASSERT_TRUE (MessagePump::until ([&] { return host.tooltipShowing(); })) << "hovering a meter opened nothing";

    auto* window = host.manager.getTooltipWindow();
    const auto& rows = window->panel.getRows();
    ASSERT_EQ (rows.size(), 2u);
    EXPECT_EQ (rows[0].value, "-3.25dB");
    EXPECT_EQ (rows[1].value, "-4.10dB");
    // 1.5 times the panel's own size on screen, beside the pointer.
    const auto onScreen = window->getScreenBounds();
    EXPECT_NEAR (onScreen.getWidth(), window->panel.getWidth() * 1.5, 1.0);
    EXPECT_NEAR (onScreen.getHeight(), window->panel.getHeight() * 1.5, 1.0);
    EXPECT_GT (onScreen.getX(), host.left.getScreenBounds().getCentreX());

    // To the other meter of the pair: once the pointer is over it, still open, still the pair.
    ScreenPointer::moveTo (host.right.getScreenBounds().getCentre());
    ASSERT_TRUE (MessagePump::until ([&] { return pointerOver (host.right); }));
    EXPECT_TRUE (host.tooltipShowing());
    EXPECT_EQ (host.manager.getCurrentGroup(), "meter1");

    // Away from the meters: closed. The point lies left of and below the meters, where the
    // tooltip (which opens to the right of the pointer) cannot cover it: a pointer landing on
    // the tooltip window is not over the host.
    ScreenPointer::moveTo (host.getScreenPosition() + juce::Point<int> (15, 185));
    EXPECT_TRUE (MessagePump::until ([&] { return ! host.tooltipShowing(); })) << "the tooltip stayed open";
    EXPECT_TRUE (host.manager.getCurrentGroup().isEmpty());
}
