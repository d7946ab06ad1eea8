// Every control the processor exposes, walked through the real editor and processor: each
// parameter a user can reach has a control that is on screen (a visible descendant of the
// content, inside the canvas, or of the settings window), themed, and moves the parameter it
// names to both ends of what it offers and no other. Controls that name their parameter in
// "parameterID" (sliders, buttons, menus) are found by it; the composite ones (the top bar's
// oversampling menu, the loudness popup, the range slider's two handles, the settings window's
// oversampling boxes) are driven through the paths their users take.

#include "controls/AutoGainControl.h"
#include "editor/FrameworkEditor.h"
#include "gui-components/SpectrumAnalyzerComponent.h"
#include "gui-components/VyrRangeSliderComponent.h"
#include "look-and-feels/LookAndFeelRegistry.h"
#include "look-and-feels/LookTestSupport.h"
#include "processor/FrameworkProcessor.h"
#include "processor/GlobalSettingsStore.h"
#include "settings-window/GlobalSettingsComboBoxLookAndFeel.h"
#include "settings-window/OversamplingSettingsTab.h"

#include "support/MessagePump.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace
{
    juce::String parameterIDOf (juce::AudioProcessorParameter* parameter)
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            return ranged->getParameterID();
        return {};
    }

    /** The parameters a user reaches from the editor: every automatable one (the slot cells'
        selectors and bypasses are the graph's own bookkeeping, not controls). */
    std::vector<juce::RangedAudioParameter*> userParameters (FrameworkProcessor& processor)
    {
        std::vector<juce::RangedAudioParameter*> result;
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                if (ranged->isAutomatable())
                    result.push_back (ranged);
        return result;
    }

    /** The control of a parameter: a descendant of the content that names it in its
        "parameterID" property (sliders, buttons and menus all write it). */
    juce::Component* findControl (juce::Component& root, const juce::String& parameterID)
    {
        for (auto* child : root.getChildren())
        {
            if (child->getProperties()["parameterID"].toString() == parameterID)
                return child;
            if (auto* found = findControl (*child, parameterID))
                return found;
        }
        return nullptr;
    }

    template <typename Type>
    void collectDescendants (juce::Component& root, std::vector<Type*>& found)
    {
        for (auto* child : root.getChildren())
        {
            if (auto* typed = dynamic_cast<Type*> (child))
                found.push_back (typed);
            collectDescendants (*child, found);
        }
    }

    bool isShownWithin (juce::Component& control, juce::Component& area)
    {
        for (auto* c = &control; c != nullptr && c != &area; c = c->getParentComponent())
            if (! c->isVisible())
                return false;
        return area.isParentOf (&control);
    }

    bool hasRegisteredLook (juce::Component& control)
    {
        auto& registry = *Theme::LookAndFeelRegistry::getInstance();
        for (const auto& name : registry.getNames())
            if (registry.find (name) == &control.getLookAndFeel())
                return true;
        return false;
    }

    std::map<juce::String, float> snapshotValues (FrameworkProcessor& processor)
    {
        std::map<juce::String, float> values;
        for (auto* parameter : processor.getParameters())
            values[parameterIDOf (parameter)] = parameter->getValue();
        return values;
    }

    /** The parameters that moved from \p before, by ID. */
    std::set<juce::String> movedSince (FrameworkProcessor& processor, const std::map<juce::String, float>& before)
    {
        std::set<juce::String> moved;
        for (auto* parameter : processor.getParameters())
            if (std::abs (parameter->getValue() - before.at (parameterIDOf (parameter))) > 1.0e-6f)
                moved.insert (parameterIDOf (parameter));
        return moved;
    }

    /** One way a user reaches a parameter: the control that must be on screen, the area it
        must lie in, whether it wears the theme, and how it is driven to its low and high end
        (with the normalised values those ends give the parameter). */
    struct Route
    {
        juce::String name;
        juce::Component* control = nullptr;
        juce::Component* area = nullptr;
        std::function<bool()> isThemed;
        std::function<void (bool high)> drive;
        float lowEnd = 0.0f, highEnd = 1.0f;
    };

    /** A control that writes "parameterID", driven the way its kind allows; no drive when the
        kind is unknown. */
    Route namedControlRoute (juce::Component& control, juce::Component& content)
    {
        Route route { "control named by parameterID", &control, &content, [&control] { return hasRegisteredLook (control); }, {} };
        if (auto* slider = dynamic_cast<juce::Slider*> (&control))
            route.drive = [slider] (bool high)
            { slider->setValue (high ? slider->getMaximum() : slider->getMinimum(), juce::sendNotificationSync); };
        else if (auto* box = dynamic_cast<juce::ComboBox*> (&control))
            route.drive = [box] (bool high)
            { box->setSelectedItemIndex (high ? box->getNumItems() - 1 : 0, juce::sendNotificationSync); };
        else if (auto* button = dynamic_cast<juce::Button*> (&control))
            route.drive = [button] (bool high) { button->setToggleState (high, juce::sendNotificationSync); };
        return route;
    }

    /** A combo box of the settings window, driven to its first and last entries. */
    Route settingsBoxRoute (const juce::String& name, juce::ComboBox& box, juce::Component& window,
                            juce::AudioParameterChoice& parameter, int firstIndex, int lastIndex)
    {
        return { name, &box, &window,
                 [&box] { return dynamic_cast<GlobalSettingsLAF::ComboBoxLookAndFeel*> (&box.getLookAndFeel()) != nullptr; },
                 [&box] (bool high) { box.setSelectedItemIndex (high ? box.getNumItems() - 1 : 0, juce::sendNotificationSync); },
                 parameter.convertTo0to1 ((float) firstIndex), parameter.convertTo0to1 ((float) lastIndex) };
    }

    /** The walk over one open editor: finds each parameter's routes and checks them. */
    struct ControlsWalk
    {
        ControlsWalk (FrameworkProcessor& p, FrameworkEditorContent& c) : processor (p), content (c)
        {
            // The settings window's tabs, filled and wired by the editor's own dialog controller
            // as opening it does; it stays off screen (there is no desktop here).
            auto& dialog = content.getSettingsDialog();
            dialog.window = GlobalSettingsWindow::create();
            dialog.populateContent (dialog.window->getContent(), "oversampling");

            // The loudness popup opens by the button's click, inside no window of its own.
            autoGain = content.getTopBarManager().autoGainControl.get();
            if (autoGain != nullptr)
                autoGain->placePopup = [] (juce::Component& popup, const juce::Component&, int width, int height)
                {
                    popup.setBounds (0, 0, width, height);
                    popup.setVisible (true);
                };
        }

        ~ControlsWalk()
        {
            if (autoGain != nullptr)
                autoGain->closeAdvancedMenu();
            content.getSettingsDialog().closeDialog();
        }

        AutoGainMenuContent* openLoudnessPopup()
        {
            if (autoGain == nullptr)
                return nullptr;
            if (autoGain->getPopup() == nullptr)
            {
                autoGain->getButton()->triggerClick();
                MessagePump::until ([this] { return autoGain->getPopup() != nullptr; });
            }
            return autoGain->getPopup() != nullptr ? &autoGain->getPopup()->getContent() : nullptr;
        }

        std::vector<Route> routesFor (juce::RangedAudioParameter& parameter)
        {
            const auto id = parameter.getParameterID();
            std::vector<Route> routes;
            if (auto* named = findControl (content, id))
                routes.push_back (namedControlRoute (*named, content));

            auto& topBar = content.getTopBarManager();
            auto* window = content.getSettingsDialog().window.get();
            auto* oversamplingTab = window != nullptr ? window->getContent()->getOversamplingTab() : nullptr;

            if (id == "oversampling")
            {
                if (auto* control = topBar.oversamplingControl.get())
                    routes.push_back ({ "top bar's oversampling menu", &control->button, &content,
                                        [control, &topBar] { return &control->button.getLookAndFeel() == topBar.presetButtonLookAndFeel; },
                                        [this, control] (bool high) { chooseFactorItem (*control, high); } });
                if (oversamplingTab != nullptr)
                    routes.push_back (settingsBoxRoute ("settings window's default factor", oversamplingTab->defaultFactorBox,
                                                        *window->getContent(), *processor.getOversamplingParameter(), 0, 4));
            }
            if (id == "oversamplingFilterType" && oversamplingTab != nullptr)
                // The tab offers the five real filters: "Minimum Phase" (1) to "FFT Linear" (17).
                routes.push_back (settingsBoxRoute ("settings window's filter type", oversamplingTab->filterTypeBox,
                                                    *window->getContent(), *processor.getOversamplingFilterParameter(), 1, 17));

            if (id == "lufsAutoGain_autoGain" || id == "lufsAutoGain_speed")
                if (auto* popup = openLoudnessPopup())
                {
                    auto* wrapper = autoGain->getPopup();
                    if (id == "lufsAutoGain_autoGain")
                    {
                        auto& slider = popup->getCorrectionSlider();
                        routes.push_back ({ "loudness popup's correction slider", &slider, wrapper,
                                            [&slider] { return dynamic_cast<AutoGainSliderLookAndFeel*> (&slider.getLookAndFeel()) != nullptr; },
                                            [&slider] (bool high)
                                            { slider.setValue (high ? slider.getMaximum() : slider.getMinimum(), juce::sendNotificationSync); } });
                    }
                    else
                    {
                        routes.push_back ({ "loudness popup's speed rows", popup, wrapper,
                                            [popup, &topBar] { return &popup->getLookAndFeel() == topBar.topBarButtonLookAndFeel; },
                                            [popup] (bool high)
                                            {
                                                const auto row = popup->getLayout().speedRows[high ? 2 : 0];
                                                popup->mouseDown (LookTestSupport::mouseAt (*popup, row.getCentre().toFloat()));
                                            } });
                    }
                }

            std::vector<GUIComponents::VyrRangeSliderComponent*> rangeSliders;
            collectDescendants (content, rangeSliders);
            for (auto* range : rangeSliders)
                for (int handle : { (int) GUIComponents::VyrRangeSliderComponent::low, (int) GUIComponents::VyrRangeSliderComponent::high })
                {
                    auto* bound = handle == GUIComponents::VyrRangeSliderComponent::low ? range->getLowParameter() : range->getHighParameter();
                    if (bound == &parameter)
                        routes.push_back ({ handle == GUIComponents::VyrRangeSliderComponent::low ? "range slider's low handle" : "range slider's high handle",
                                            range, &content, {}, [range, handle] (bool high) { dragRangeHandle (*range, handle, high); } });
                }
            return routes;
        }

        /** Picks the first or last factor of the oversampling menu as built for the current rate. */
        void chooseFactorItem (OversamplingControl& control, bool high)
        {
            auto menu = control.buildMenu (processor.getSampleRate());
            std::vector<std::function<void()>> factorActions;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            {
                const auto& item = it.getItem();
                if (item.action && item.text.containsChar ('x') && item.text != "Advanced...")
                    factorActions.push_back (item.action);
            }
            ASSERT_EQ (factorActions.size(), 5u) << "the menu offers 1x to 16x";
            (high ? factorActions.back() : factorActions.front())();
        }

        /** Presses inside the handle's half of the bar and drags past the bar's far end. */
        static void dragRangeHandle (GUIComponents::VyrRangeSliderComponent& range, int handle, bool high)
        {
            const float y = (float) range.getHeight() * 0.5f;
            float pressX = -1.0f;
            for (int x = 0; x < range.getWidth() && pressX < 0.0f; ++x)
                if (range.hitTestHandle ((float) x, y) == handle)
                    pressX = (float) x;
            ASSERT_GE (pressX, 0.0f) << "the handle's half of the bar is nowhere";
            range.mouseDown (LookTestSupport::mouseAt (range, { pressX, y }));
            range.mouseDrag (LookTestSupport::mouseAt (range, { high ? (float) range.getWidth() + 10.0f : -10.0f, y }));
            range.mouseUp (LookTestSupport::mouseAt (range, { pressX, y }));
        }

        void check (juce::RangedAudioParameter& parameter, Route& route)
        {
            const auto id = parameter.getParameterID();
            SCOPED_TRACE ((id + " through the " + route.name).toStdString());
            EXPECT_TRUE (isShownWithin (*route.control, *route.area)) << "not visible";
            EXPECT_TRUE (route.area->getLocalBounds().contains (
                route.area->getLocalArea (route.control->getParentComponent(), route.control->getBounds())))
                << "outside its area: " << route.control->getBounds().toString();
            if (route.isThemed)
                EXPECT_TRUE (route.isThemed()) << "not drawn by its themed look";
            ASSERT_TRUE (route.drive) << "unknown kind of control";

            const auto before = snapshotValues (processor);
            route.drive (true);
            EXPECT_NEAR (parameter.getValue(), route.highEnd, 1.0e-3f) << "high end";
            route.drive (false);
            EXPECT_NEAR (parameter.getValue(), route.lowEnd, 1.0e-3f) << "low end";
            for (const auto& other : movedSince (processor, before))
                EXPECT_EQ (other, id) << "the control also moved " << other;
            parameter.setValueNotifyingHost (parameter.getDefaultValue());
        }

        FrameworkProcessor& processor;
        FrameworkEditorContent& content;
        AutoGainControl* autoGain = nullptr;
    };
}

namespace
{
    /** A prepared processor with its editor built, display-free. */
    struct EditorControlsWalk : ::testing::Test
    {
        void SetUp() override
        {
            processor.prepareToPlay (48000.0, 512);
            editor = std::make_unique<FrameworkEditor> (processor);
            ASSERT_TRUE (MessagePump::until ([this] { return editor->getContent()->isInterfaceBuilt(); }));
        }

        TempHome home;
        FrameworkProcessor processor;
        std::unique_ptr<FrameworkEditor> editor;
    };
}

TEST_F (EditorControlsWalk, EveryUserParameterHasAThemedControlOnScreenThatMovesIt)
{
    auto& content = *editor->getContent();
    const auto parameters = userParameters (processor);
    ASSERT_FALSE (parameters.empty());
    ControlsWalk walk (processor, content);
    std::vector<juce::String> missing;
    std::map<juce::String, int> routesTaken;

    for (auto* parameter : parameters)
    {
        const auto id = parameter->getParameterID();
        if (id == "lufsAutoGain_manualGain")
            continue; // only reset by the loudness popup: below
        auto routes = walk.routesFor (*parameter);
        if (routes.empty())
            missing.push_back (id);
        for (auto& route : routes)
        {
            walk.check (*parameter, route);
            ++routesTaken[route.name];
        }
    }

    EXPECT_TRUE (missing.empty()) << "parameters with no control on screen: "
                                  << juce::StringArray (missing.data(), (int) missing.size()).joinIntoString (", ");
    // Every kind of route was taken, the composite ones included.
    for (const char* name : { "top bar's oversampling menu", "settings window's default factor", "settings window's filter type",
                              "loudness popup's correction slider", "loudness popup's speed rows",
                              "range slider's low handle", "range slider's high handle" })
        EXPECT_EQ (routesTaken[name], 1) << name;
    EXPECT_GE (routesTaken["control named by parameterID"], 13);
}

// The manual gain has no control of its own (it gets no slider): the loudness popup's
// correction row puts it back to 0 dB together with the correction, from either end.
TEST_F (EditorControlsWalk, TheLoudnessPopupsCorrectionRowResetsTheManualGainFromEitherEnd)
{
    auto& content = *editor->getContent();
    ControlsWalk walk (processor, content);
    auto& manual = *processor.getManualGainParameter();
    auto& correction = *processor.getAutoGainParameter();

    for (float end : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (end);
        auto* popup = walk.openLoudnessPopup();
        ASSERT_NE (popup, nullptr);
        manual.setValueNotifyingHost (end);
        correction.setValueNotifyingHost (0.75f); // +10 dB: the row offers its reset
        popup->updateReadouts();
        ASSERT_FALSE (popup->isCorrectionZero());

        const auto before = snapshotValues (processor);
        const auto row = popup->getLayout().correctionRow;
        popup->mouseDown (LookTestSupport::mouseAt (*popup, row.getCentre().toFloat()));
        EXPECT_EQ (manual.get(), 0.0f);
        EXPECT_EQ (correction.get(), 0.0f);
        for (const auto& other : movedSince (processor, before))
            EXPECT_TRUE (other == "lufsAutoGain_manualGain" || other == "lufsAutoGain_autoGain") << other;
        EXPECT_TRUE (MessagePump::until ([&] { return content.getTopBarManager().autoGainControl->getPopup() == nullptr; }))
            << "the popup closes after the reset";
    }
}
