// The meter tooltip on a real display: hovering a meter opens the group's window beside the
// pointer at the editor zoom, moving to the other meter of the pair keeps it open, leaving
// the meters closes it.

#include "gui-components/MeterTooltipManager.h"
#include "gui-components/VisualMeter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
    void moveTo (juce::Point<int> screenPosition)
    {
        juce::ChildProcess xdotool;
        if (xdotool.start (juce::StringArray { "xdotool", "mousemove", juce::String (screenPosition.x), juce::String (screenPosition.y) }))
            xdotool.waitForProcessToFinish (5000);
    }

    /** A window with two meters and, like the editor's reel animation, a small area repainted
        every 80 ms. Meters at rest no longer repaint; without any paint traffic JUCE 7 on X11
        left the pointer's last move undelivered here (the window stayed open), while the
        editor always has its animation running. */
    struct HostWindow : juce::Component,
                        private juce::Timer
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
            startTimer (80);
        }

        void timerCallback() override { repaint (150, 150, 20, 20); }

        ~HostWindow() override { manager.detach(); }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff101010)); }

        bool tooltipShowing() const
        {
            auto* window = manager.getTooltipWindow();
            return window != nullptr && window->isShowing();
        }

        VisualMeter left { false }, right { false };
        MeterTooltipManager manager;
    };
}

TEST (MeterTooltipOnScreen, FollowsTheGroupAtTheEditorZoom)
{
    HostWindow host;
    MessagePump::until ([] { return false; }, 300);

    bool shown = false;
    for (int attempt = 0; attempt < 5 && ! shown; ++attempt)
    {
        moveTo (host.left.getScreenBounds().getCentre().translated (0, attempt));
        shown = MessagePump::until ([&] { return host.tooltipShowing(); }, 1000);
    }
    ASSERT_TRUE (shown);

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

    // To the other meter of the pair: still open, still the pair.
    moveTo (host.right.getScreenBounds().getCentre());
    MessagePump::until ([] { return false; }, 400);
    EXPECT_TRUE (host.tooltipShowing());
    EXPECT_EQ (host.manager.getCurrentGroup(), "meter1");

    // Away from the meters: closed. The point lies left of and below the meters, where the
    // tooltip (which opens to the right of the pointer) cannot cover it: a pointer landing on
    // the tooltip window is not over the host. Moved again slightly if the move was held back.
    bool closed = false;
    for (int attempt = 0; attempt < 5 && ! closed; ++attempt)
    {
        moveTo (host.getScreenPosition() + juce::Point<int> (15 + attempt, 185));
        closed = MessagePump::until ([&] { return ! host.tooltipShowing(); }, 1000);
    }
    EXPECT_TRUE (closed);
    EXPECT_TRUE (host.manager.getCurrentGroup().isEmpty());
}
