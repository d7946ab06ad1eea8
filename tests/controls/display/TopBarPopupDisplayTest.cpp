// The loudness and A/B popups as real windows: they open below their button at the editor's
// zoom, a click on the button or outside closes them, and a click inside acts on the content.

#include "controls/ABCompareControl.h"
#include "controls/ABCompareManager.h"
#include "controls/AutoGainControl.h"
#include "processor/FrameworkProcessor.h"
#include "support/MessagePump.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace
{
    void clickAt (juce::Point<int> screenPosition)
    {
        juce::ChildProcess xdotool;
        if (xdotool.start (juce::StringArray { "xdotool", "mousemove", juce::String (screenPosition.x),
                                               juce::String (screenPosition.y), "click", "1" }))
            xdotool.waitForProcessToFinish (5000);
    }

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
    };
}

TEST (TopBarPopupsOnScreen, LoudnessPopupOpensScaledBelowItsButtonAndClosesOnButtonOrOutside)
{
    HostWindow host (1.5f);
    ASSERT_TRUE (MessagePump::until ([&] { return host.isShowing(); }));
    settle();
    auto* button = host.autoGain->getButton();

    clickAt (button->getScreenBounds().getCentre());
    ASSERT_TRUE (MessagePump::until ([&] { return host.autoGain->getPopup() != nullptr; }, 3000));
    settle();
    auto* popup = host.autoGain->getPopup();
    EXPECT_EQ (popup->getScreenBounds(), juce::Rectangle<int> (button->getScreenX(), button->getScreenBounds().getBottom(), 375, 375));
    EXPECT_EQ (popup->getContent().getWidth(), 250);
    EXPECT_EQ (popup->getContent().getHeight(), 250);
    EXPECT_TRUE ((bool) button->getProperties()["menuOpen"]);

    // A click on a speed row acts and keeps the popup; the rows sit at 1.5 × their layout.
    const auto row = popup->getContent().getLayout().speedRows[2];
    clickAt (popup->getScreenPosition() + (row.getCentre().toFloat() * 1.5f).roundToInt());
    EXPECT_TRUE (MessagePump::until ([&] { return host.processor.getAutoGainSpeedParameter()->getIndex() == 2; }, 3000));
    settle();
    EXPECT_NE (host.autoGain->getPopup(), nullptr);

    // The button closes what it opened (the desktop listener leaves clicks on it alone).
    clickAt (button->getScreenBounds().getCentre());
    EXPECT_TRUE (MessagePump::until ([&] { return host.autoGain->getPopup() == nullptr; }, 3000));
    EXPECT_FALSE ((bool) button->getProperties()["menuOpen"]);

    clickAt (button->getScreenBounds().getCentre());
    ASSERT_TRUE (MessagePump::until ([&] { return host.autoGain->getPopup() != nullptr; }, 3000));
    settle();
    clickAt (host.getScreenBounds().getBottomRight() - juce::Point<int> (20, 20));
    EXPECT_TRUE (MessagePump::until ([&] { return host.autoGain->getPopup() == nullptr; }, 3000));
}

TEST (TopBarPopupsOnScreen, FirstSnapshotClosesTheABPopup)
{
    HostWindow host (1.0f);
    ASSERT_TRUE (MessagePump::until ([&] { return host.isShowing(); }));
    settle();
    auto* button = host.abCompare->getButton();
    EXPECT_EQ (host.iconLook.icons.count (button), 1u);

    clickAt (button->getScreenBounds().getCentre());
    ASSERT_TRUE (MessagePump::until ([&] { return host.abCompare->getPopup() != nullptr; }, 3000));
    settle();
    auto* popup = host.abCompare->getPopup();
    EXPECT_EQ (popup->getScreenBounds().getWidth(), 250);
    EXPECT_EQ (popup->getScreenBounds().getHeight(), 150);

    clickAt (popup->getScreenPosition() + popup->getContent().getLayout().saveRow.getCentre());
    EXPECT_TRUE (MessagePump::until ([&] { return host.abCompare->getPopup() == nullptr; }, 3000));
    EXPECT_TRUE (host.abManager.hasSnapshot);
}
