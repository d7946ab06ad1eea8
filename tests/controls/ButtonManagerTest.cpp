#include "ButtonFixture.h"
#include "controls/ButtonManager.h"
#include "look-and-feels/ScopedTestTheme.h"
#include "theme/PanelManager.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include <thread>

namespace
{
    juce::TextButton* buttonNamed (ButtonManager& manager, const juce::String& name)
    {
        for (auto& b : manager.getButtons())
            if (b->getName() == name)
                return b.get();
        return nullptr;
    }

    juce::String property (juce::Component& c, const char* key) { return c.getProperties()[key].toString(); }
}

TEST (ButtonManager, MakesButtonsForMomentaryToggleAndSwitchKindsOnly)
{
    ButtonFixture fixture ({ { "Trigger", "button", "" }, { "Check", "checkbox", "" }, { "Bypass", "toggle", "fx_bypass" },
                             { "Route", "switch", "" }, { "Blend", "sliderToggle", "" }, { "Drive", "hslider", "" } });
    ButtonManager manager (fixture.processor);
    manager.createButtons();

    ASSERT_EQ (manager.getButtons().size(), 3u);
    struct Expected { const char* name; const char* type; bool hasLookup; bool toggles; };
    for (const auto& e : { Expected { "Trigger", "button", false, false }, Expected { "Bypass", "toggle", true, true },
                           Expected { "Route", "switch", true, true } })
    {
        auto* button = buttonNamed (manager, e.name);
        ASSERT_NE (button, nullptr) << e.name;
        EXPECT_EQ (button->getButtonText(), e.name);
        EXPECT_EQ (property (*button, "parameterName"), e.name);
        EXPECT_EQ (property (*button, "parameterID"), fixture.parameter (e.name).getParameterID());
        EXPECT_EQ (property (*button, "parameterType"), e.type);
        EXPECT_EQ (button->getProperties().contains ("themeLookupID"), e.hasLookup) << e.name;
        EXPECT_EQ (button->getClickingTogglesState(), e.toggles) << e.name;
    }
    // The theme ID where the control declared one, else the parameter ID.
    EXPECT_EQ (property (*buttonNamed (manager, "Bypass"), "themeLookupID"), "fx_bypass");
    EXPECT_EQ (property (*buttonNamed (manager, "Route"), "themeLookupID"), fixture.parameter ("Route").getParameterID());
    EXPECT_EQ (manager.findButtonByThemeLookupID ("fx_bypass"), buttonNamed (manager, "Bypass"));
    // The momentary button has no lookup ID, so it is the one an empty ID finds first.
    EXPECT_EQ (manager.findButtonByThemeLookupID (""), buttonNamed (manager, "Trigger"));
    EXPECT_EQ (manager.findButtonByThemeLookupID ("nothing"), nullptr);
}

TEST (ButtonManager, TogglesFollowTheirParameterBothWaysAndHalfIsOff)
{
    ButtonFixture fixture ({ { "Half", "toggle", "", 0.5 }, { "Bypass", "toggle", "", 0.0 } });
    ButtonManager manager (fixture.processor);
    manager.createButtons();
    auto& bypass = fixture.parameter ("Bypass");
    auto* button = buttonNamed (manager, "Bypass");
    EXPECT_FALSE (buttonNamed (manager, "Half")->getToggleState());

    // Host automation arrives on another thread; the button follows on the message thread.
    std::thread ([&] { bypass.setValueNotifyingHost (1.0f); }).join();
    EXPECT_TRUE (MessagePump::until ([&] { return button->getToggleState(); }));
    std::thread ([&] { bypass.setValueNotifyingHost (0.5f); }).join();
    EXPECT_TRUE (MessagePump::until ([&] { return ! button->getToggleState(); }));

    // A click writes the new state to the parameter.
    button->triggerClick();
    EXPECT_TRUE (MessagePump::until ([&] { return bypass.getValue() == 1.0f; }));
    EXPECT_TRUE (button->getToggleState());
    button->triggerClick();
    EXPECT_TRUE (MessagePump::until ([&] { return bypass.getValue() == 0.0f; }));
    EXPECT_FALSE (button->getToggleState());
}

TEST (ButtonManager, MomentaryButtonHoldsOneForFiftyMillisecondsThenZero)
{
    ButtonFixture fixture ({ { "Trigger", "button", "" } });
    auto& trigger = fixture.parameter ("Trigger");
    ButtonManager manager (fixture.processor);
    manager.createButtons();
    auto* button = buttonNamed (manager, "Trigger");

    // With each change: when it came, and whether a 100 ms timer started at the press had fired
    // by then. Timers fire in the order they fall due however late a busy machine runs them, so
    // a release due after 50 ms comes before that one.
    struct Recorder : juce::AudioProcessorParameter::Listener
    {
        struct Change
        {
            float value;
            juce::uint32 atMs;
            bool after100MsTimer;
        };
        std::vector<Change> changes;
        std::shared_ptr<std::atomic<bool>> hundredMsPassed = std::make_shared<std::atomic<bool>> (false);

        void parameterValueChanged (int, float v) override
        {
            if (changes.empty())
                juce::Timer::callAfterDelay (100, [passed = hundredMsPassed] { *passed = true; });
            changes.push_back ({ v, juce::Time::getMillisecondCounter(), hundredMsPassed->load() });
        }
        void parameterGestureChanged (int, bool) override {}
    } recorder;
    trigger.addListener (&recorder);

    button->triggerClick();
    bool shownOn = false;
    EXPECT_TRUE (MessagePump::until ([&]
    {
        shownOn = shownOn || button->getToggleState();
        return recorder.changes.size() >= 2;
    }, 60000, 1));
    trigger.removeListener (&recorder);

    ASSERT_EQ (recorder.changes.size(), 2u);
    EXPECT_EQ (recorder.changes[0].value, 1.0f);
    EXPECT_EQ (recorder.changes[1].value, 0.0f);
    EXPECT_GE (recorder.changes[1].atMs - recorder.changes[0].atMs, 45u);
    EXPECT_FALSE (recorder.changes[1].after100MsTimer) << "released later than the timers due at 50 ms";
    // The button shows the parameter (on while it is held), and clicking does not toggle it.
    EXPECT_TRUE (shownOn);
    EXPECT_FALSE (button->getClickingTogglesState());
    EXPECT_TRUE (MessagePump::until ([&] { return ! button->getToggleState(); }));
}

TEST (ButtonManager, AManagerGoneBeforeTheReleaseStillReleasesTheMomentaryParameter)
{
    ButtonFixture fixture ({ { "Trigger", "button", "" } });
    auto& trigger = fixture.parameter ("Trigger");
    {
        ButtonManager manager (fixture.processor);
        manager.createButtons();
        manager.getButtons().front()->triggerClick();
        EXPECT_TRUE (MessagePump::until ([&] { return trigger.getValue() == 1.0f; }, 60000, 1));
    }
    EXPECT_EQ (trigger.getValue(), 0.0f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100); // the pending release finds the manager gone
    EXPECT_EQ (trigger.getValue(), 0.0f);
}

TEST (ButtonManager, LayoutPlacesThemedButtonsAndGridsTheRest)
{
    std::vector<ButtonFixture::Declared> controls;
    for (int i = 0; i < 9; ++i)
        controls.push_back ({ "T" + std::to_string (i), "toggle", "t" + std::to_string (i) });
    ScopedTestTheme theme (R"({ "components": {
        "t7": { "type": "button", "x": 40, "y": 12, "width": 80 },
        "t8": { "type": "button", "x": 5, "panel": "noSuchPanel" },
        "t0": { "type": "button", "height": 20 } } })");
    ButtonFixture fixture (controls);
    ButtonManager manager (fixture.processor);
    manager.createButtons();
    PanelManager panels;
    manager.panelManager = &panels;

    const juce::Rectangle<int> content (20, 60, 800, 400);
    manager.layoutButtons (content);

    // t7 is placed; the other eight (t8 has x but no y) fill five columns and two rows, each
    // with its own size (the theme's built-in button is 80 × 30).
    EXPECT_EQ (buttonNamed (manager, "T7")->getBounds(), juce::Rectangle<int> (60, 72, 80, 30));
    const char* gridOrder[] = { "T0", "T1", "T2", "T3", "T4", "T5", "T6", "T8" };
    for (int i = 0; i < 8; ++i)
    {
        const int height = i == 0 ? 20 : 30;
        EXPECT_EQ (buttonNamed (manager, gridOrder[i])->getBounds(),
                   juce::Rectangle<int> (20 + (i % 5) * 90, 60 + (i / 5) * (height + 10), 80, height)) << gridOrder[i];
    }
    EXPECT_EQ (buttonNamed (manager, "T5")->getX(), 20); // the sixth starts the second row

    // A panel that gives no area leaves the button relative to the content area.
    EXPECT_FALSE (buttonNamed (manager, "T8")->getProperties().contains ("themeX")); // x alone is no place
    buttonNamed (manager, "T8")->getProperties().set ("themeX", 5.0);
    buttonNamed (manager, "T8")->getProperties().set ("themeY", 7.0);
    manager.layoutButtons (content);
    EXPECT_EQ (buttonNamed (manager, "T8")->getBounds(), juce::Rectangle<int> (25, 67, 80, 30));

    // A button its collapsible panel placed stays where it is.
    auto* t1 = buttonNamed (manager, "T1");
    t1->setBounds (1, 2, 3, 4);
    t1->getProperties().set ("themeReparentedToCollapsiblePanel", true);
    manager.layoutButtons (content);
    EXPECT_EQ (t1->getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
}

TEST (ButtonManager, OneUnplacedButtonSitsAtTheContentCorner)
{
    // A momentary button has no theme geometry: the manager's own 150 × 30.
    ButtonFixture fixture ({ { "Solo", "button", "" } });
    ButtonManager manager (fixture.processor);
    manager.createButtons();
    manager.layoutButtons ({ 7, 9, 300, 200 });
    EXPECT_EQ (manager.getButtons().front()->getBounds(), juce::Rectangle<int> (7, 9, 150, 30));
}

TEST (ButtonManager, ThemeRefreshRethemesTogglesOnlyAndDropsMissingPlacement)
{
    ButtonFixture fixture ({ { "Bypass", "toggle", "bp" }, { "Route", "switch", "rt" } });
    const juce::String first = R"({ "components": {
        "bp": { "type": "button", "x": 1, "y": 2, "width": 50, "panel": "p" },
        "rt": { "type": "button", "x": 3, "y": 4 } } })";
    ScopedTestTheme theme (first);
    ButtonManager manager (fixture.processor);
    manager.createButtons();
    auto* bypass = buttonNamed (manager, "Bypass");
    auto* route = buttonNamed (manager, "Route");

    ASSERT_TRUE (Theme::ThemeManager::getInstance().loadThemeFromString (R"({ "components": {
        "bp": { "type": "button", "x": 9 },
        "rt": { "type": "button", "x": 8, "y": 8 } } })"));
    manager.reapplyTheme();

    auto& p = bypass->getProperties();
    EXPECT_FALSE (p.contains ("themeX"));
    EXPECT_FALSE (p.contains ("themeY"));
    EXPECT_FALSE (p.contains ("themePanel"));
    EXPECT_EQ ((double) p["themeWidth"], 80.0); // the built-in width under the dropped one
    EXPECT_EQ ((double) route->getProperties()["themeX"], 3.0); // a switch keeps its first theme
}
