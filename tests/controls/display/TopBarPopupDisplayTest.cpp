// The loudness and A/B popups as real windows: they open below their button at the editor's
// zoom, a click on the button or outside closes them, and a click inside acts on the content.

#include "controls/ABCompareControl.h"
#include "controls/ABCompareManager.h"
#include "controls/AutoGainControl.h"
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

    /** The top bar's look as far as the controls use it: an icon per button. */
    struct IconLook : juce::LookAndFeel_V4
    {
        void setButtonIcon (juce::Component* button, const juce::Path& icon) { icons[button] = icon; }
        void removeButtonIcon (juce::Component* button) { icons.erase (button); }
        std::map<juce::Component*, juce::Path> icons;
    };

    struct HostWindow : juce::Component
    {
        explicit HostWindow (float zoom)
        {
            getProperties().set ("currentZoom", (double) zoom);
            auto* graph = dynamic_cast<DSPGraphProcessor*> (processor.getDSPProcessor());
            autoGain = std::make_unique<AutoGainControl> (graph, processor.getManualGainParameter(), processor.getAutoGainParameter(),
                                                          processor.getAutoGainSpeedParameter(), presetLook, iconLook);
            abCompare = std::make_unique<ABCompareControl> (abManager, presetLook, iconLook);
            addAndMakeVisible (*autoGain);
            addAndMakeVisible (*abCompare);
            autoGain->setBounds (20, 10, 78, 36);
            abCompare->setBounds (110, 10, 36, 36);
            setBounds (200, 150, 600, 500);
            addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            setVisible (true);
        }

        ~HostWindow() override
        {
            autoGain.reset();
            abCompare.reset();
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff101010)); }

        TempHome home;
        FrameworkProcessor processor;
        ABCompareManager abManager { processor };
        juce::LookAndFeel_V4 presetLook;
        IconLook iconLook;
        std::unique_ptr<AutoGainControl> autoGain;
        std::unique_ptr<ABCompareControl> abCompare;
        // The display's refresh, as in the editor these controls live in: it also has JUCE
        // deliver the window events Xlib read ahead, which otherwise wait for more input.
        FrameClockDriver driver { *this };
    };
}

TEST (TopBarPopupsOnScreen, LoudnessPopupOpensScaledBelowItsButtonAndClosesOnButtonOrOutside)
{
    HostWindow host (1.5f);
    ASSERT_TRUE (ScreenPointer::waitUntilPlaced (host));
    ASSERT_TRUE (ScreenPointer::waitUntilFocused (host));
    auto* button = host.autoGain->getButton();

    clickAt (button->getScreenBounds().getCentre());
    ASSERT_TRUE (MessagePump::until ([&] { return host.autoGain->getPopup() != nullptr; }));
    auto* popup = host.autoGain->getPopup();
    ASSERT_TRUE (ScreenPointer::waitUntilPlaced (*popup));
    EXPECT_EQ (popup->getScreenBounds(), juce::Rectangle<int> (button->getScreenX(), button->getScreenBounds().getBottom(), 375, 375));
    EXPECT_EQ (popup->getContent().getWidth(), 250);
    EXPECT_EQ (popup->getContent().getHeight(), 250);
    EXPECT_TRUE ((bool) button->getProperties()["menuOpen"]);

    // A click on a speed row acts and keeps the popup; the rows sit at 1.5 × their layout.
    const auto row = popup->getContent().getLayout().speedRows[2];
    clickAt (popup->getScreenPosition() + (row.getCentre().toFloat() * 1.5f).roundToInt());
    EXPECT_TRUE (MessagePump::until ([&] { return host.processor.getAutoGainSpeedParameter()->getIndex() == 2; }));
    settle();
    EXPECT_NE (host.autoGain->getPopup(), nullptr);

    // The button closes what it opened (the desktop listener leaves clicks on it alone).
    clickAt (button->getScreenBounds().getCentre());
    EXPECT_TRUE (MessagePump::until ([&] { return host.autoGain->getPopup() == nullptr; }));
    EXPECT_FALSE ((bool) button->getProperties()["menuOpen"]);

    clickAt (button->getScreenBounds().getCentre());
    ASSERT_TRUE (MessagePump::until ([&] { return host.autoGain->getPopup() != nullptr; }));
    ASSERT_TRUE (ScreenPointer::waitUntilPlaced (*host.autoGain->getPopup()));
    clickAt (host.getScreenBounds().getBottomRight() - juce::Point<int> (20, 20));
    EXPECT_TRUE (MessagePump::until ([&] { return host.autoGain->getPopup() == nullptr; }));
}

TEST (TopBarPopupsOnScreen, FirstSnapshotClosesTheABPopup)
{
    HostWindow host (1.0f);
    ASSERT_TRUE (ScreenPointer::waitUntilPlaced (host));
    ASSERT_TRUE (ScreenPointer::waitUntilFocused (host));
    auto* button = host.abCompare->getButton();
    EXPECT_EQ (host.iconLook.icons.count (button), 1u);

    clickAt (button->getScreenBounds().getCentre());
    ASSERT_TRUE (MessagePump::until ([&] { return host.abCompare->getPopup() != nullptr; }));
    auto* popup = host.abCompare->getPopup();
    ASSERT_TRUE (ScreenPointer::waitUntilPlaced (*popup));
    EXPECT_EQ (popup->getScreenBounds().getWidth(), 250);
    EXPECT_EQ (popup->getScreenBounds().getHeight(), 150);

    clickAt (popup->getScreenPosition() + popup->getContent().getLayout().saveRow.getCentre());
    EXPECT_TRUE (MessagePump::until ([&] { return host.abCompare->getPopup() == nullptr; }));
    EXPECT_TRUE (host.abManager.hasSnapshot);
}
