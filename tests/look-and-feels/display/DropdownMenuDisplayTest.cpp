// A dropdown slider on a real display: a click opens its option menu drawn by the dropdown
// look, a click on an item sets the value, a click outside changes nothing, and deleting the
// slider while its menu is open (an editor closed by the host) is harmless.

#include "look-and-feels/CustomSlider.h"
#include "look-and-feels/LookAndFeelRegistry.h"
#include "look-and-feels/ThemeLookups.h"
#include "gui-components/FrameClockTimer.h"
#include "support/MessagePump.h"
#include "support/ScreenPointer.h"

#include <gtest/gtest.h>

namespace
{
    using ScreenPointer::clickAt;

    /** Lets the window system and the menu's own timers deliver what a click started. */
    void settle()
    {
        MessagePump::until ([] { return false; }, 500);
    }

    /** The pop-up menu's window: the desktop component that is not the host window. */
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
            slider->getProperties().set ("themeLookupID", "dropdownOnScreen");
            slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            EXPECT_TRUE (Theme::LookAndFeelRegistry::applyLookAndFeel (slider.get(), "VyrDropdown"));
            slider->setRange (0.0, 3.0, 1.0);
            slider->options = { "Half Inch Master Tape", "Quarter Inch Studio Tape", "Consumer Tape Deck", "Handheld Micro Tape" };
            addAndMakeVisible (*slider);
            slider->setBounds (20, 20, 200, 22);

            setBounds (300, 200, 300, 200);
            addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            setVisible (true);
        }

        ~HostWindow() override
        {
            if (slider != nullptr)
                slider->setLookAndFeel (nullptr);
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff101010)); }

        /** Clicks the slider: its menu's window once the X server shows it where JUCE put it,
            or null. */
        juce::Component* openMenu()
        {
            return ScreenPointer::openMenuAt (*this, slider->getScreenBounds().getCentre(), [this] { return findMenuWindow (*this); });
        }

        std::unique_ptr<CustomSlider> slider = CustomSlider::makeCustomSlider();
        // The display's refresh, as in the editor these controls live in: it also has JUCE
        // deliver the window events Xlib read ahead, which otherwise wait for more input.
        FrameClockDriver driver { *this };
    };
}

TEST (DropdownOnScreen, MenuOfOptionsSetsTheValueAndIsDrawnByTheDropdownLook)
{
    HostWindow host;
    ASSERT_TRUE (ScreenPointer::waitUntilPlaced (host));
    ASSERT_TRUE (ScreenPointer::waitUntilFocused (host));

    auto* menu = host.openMenu();
    ASSERT_NE (menu, nullptr);
    EXPECT_GE (menu->getWidth(), host.slider->getWidth());

    // Drawn by the dropdown look: its background inside a one-pixel outline in the body colour.
    const auto picture = menu->createComponentSnapshot (menu->getLocalBounds());
    const auto background = Theme::Lookups::settingsWindowBackground (juce::Colour (0xff0a0a0a));
    const auto outline = Theme::Lookups::paletteColour ("textBody").value_or (juce::Colour (0xff5e5e5e));
    EXPECT_EQ (picture.getPixelAt (menu->getWidth() - 3, 3), background);
    EXPECT_EQ (picture.getPixelAt (0, menu->getHeight() / 2), outline);

    // Items are 20 pixels high inside the one-pixel border: the third is "Consumer Tape Deck".
    const auto screen = menu->getScreenBounds();
    clickAt ({ screen.getX() + 30, screen.getY() + 1 + 20 * 2 + 10 });
    settle();
    ASSERT_TRUE (MessagePump::until ([&] { return host.slider->getValue() == 2.0; }));
    EXPECT_TRUE (MessagePump::until ([&] { return findMenuWindow (host) == nullptr; }));

    // A click outside dismisses the menu and keeps the value.
    ASSERT_NE (host.openMenu(), nullptr);
    clickAt (host.getScreenBounds().getBottomRight() - juce::Point<int> (10, 10));
    settle();
    EXPECT_TRUE (MessagePump::until ([&] { return findMenuWindow (host) == nullptr; }));
    EXPECT_EQ (host.slider->getValue(), 2.0);
}

TEST (DropdownOnScreen, SliderDeletedWhileItsMenuIsOpenIsHarmless)
{
    HostWindow host;
    ASSERT_TRUE (ScreenPointer::waitUntilPlaced (host));
    ASSERT_TRUE (ScreenPointer::waitUntilFocused (host));

    auto* menu = host.openMenu();
    ASSERT_NE (menu, nullptr);
    const auto screen = menu->getScreenBounds();

    host.slider->setLookAndFeel (nullptr);
    host.slider.reset();
    clickAt ({ screen.getX() + 30, screen.getY() + 1 + 20 * 2 + 10 });
    settle();
    EXPECT_TRUE (MessagePump::until ([&] { return findMenuWindow (host) == nullptr; }));
}
