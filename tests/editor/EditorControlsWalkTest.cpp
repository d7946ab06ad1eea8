// Every control the processor exposes, walked through the real editor and processor: each
// parameter a user can reach has a control that is on screen (a visible descendant of the
// content, inside the canvas), drawn by a registered look, and moves the parameter it names
// and no other.

#include "editor/FrameworkEditor.h"
#include "look-and-feels/LookAndFeelRegistry.h"
#include "processor/FrameworkProcessor.h"

#include "support/MessagePump.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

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

    bool isShownWithin (juce::Component& control, juce::Component& content)
    {
        for (auto* c = &control; c != nullptr && c != &content; c = c->getParentComponent())
            if (! c->isVisible())
                return false;
        return content.isParentOf (&control);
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

    /** Drives a control to each end the way its user-facing interface allows; true when the
        kind of control is known. The parameter is read after each end. */
    template <typename Check>
    bool driveToEnds (juce::Component& control, Check&& atEnd)
    {
        if (auto* slider = dynamic_cast<juce::Slider*> (&control))
        {
            slider->setValue (slider->getMaximum(), juce::sendNotificationSync);
            atEnd (1.0f);
            slider->setValue (slider->getMinimum(), juce::sendNotificationSync);
            atEnd (0.0f);
            return true;
        }
        if (auto* box = dynamic_cast<juce::ComboBox*> (&control))
        {
            box->setSelectedItemIndex (box->getNumItems() - 1, juce::sendNotificationSync);
            atEnd (1.0f);
            box->setSelectedItemIndex (0, juce::sendNotificationSync);
            atEnd (0.0f);
            return true;
        }
        if (auto* button = dynamic_cast<juce::Button*> (&control))
        {
            button->setToggleState (true, juce::sendNotificationSync);
            atEnd (1.0f);
            button->setToggleState (false, juce::sendNotificationSync);
            atEnd (0.0f);
            return true;
        }
        return false;
    }

    // Parameters whose controls come with editor parts still being built: the walk reports
    // each as awaited, and fails once one has appeared (found by its "parameterID"), so the
    // entry is removed and the control checked like the others.
    const std::set<juce::String> awaitedControls {
        "oversampling",            // the top bar's oversampling control
        "lufsAutoGain_autoGain",   // the auto-gain control
        "lufsAutoGain_manualGain", // the auto-gain control
        "lufsAutoGain_speed",      // the auto-gain control's loudness popup
        "h:rangelow",              // the analyser's range slider
        "h:rangehigh",             // the analyser's range slider
    };

    // Reached through the settings window's Oversampling tab, not the editor's canvas.
    const std::set<juce::String> settingsWindowParameters { "oversamplingFilterType" };
}

TEST (EditorControlsWalk, EveryUserParameterHasAThemedControlOnScreenThatMovesIt)
{
    TempHome home;
    FrameworkProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    FrameworkEditor editor (processor);
    auto& content = *editor.getContent();
    ASSERT_TRUE (MessagePump::until ([&] { return content.isInterfaceBuilt(); }));

    const auto parameters = userParameters (processor);
    ASSERT_FALSE (parameters.empty());
    std::vector<juce::String> missing, nowPresent;

    for (auto* parameter : parameters)
    {
        const auto id = parameter->getParameterID();
        SCOPED_TRACE (id.toStdString());
        if (settingsWindowParameters.count (id) != 0)
            continue;
        auto* control = findControl (content, id);
        if (control == nullptr)
        {
            if (awaitedControls.count (id) == 0)
                missing.push_back (id);
            continue;
        }
        if (awaitedControls.count (id) != 0)
            nowPresent.push_back (id);

        EXPECT_TRUE (isShownWithin (*control, content)) << "not visible";
        EXPECT_TRUE (content.getLocalBounds().contains (content.getLocalArea (control->getParentComponent(), control->getBounds())))
            << "outside the canvas: " << control->getBounds().toString();
        EXPECT_TRUE (hasRegisteredLook (*control)) << "not drawn by a registered look";

        const auto before = snapshotValues (processor);
        const bool known = driveToEnds (*control, [&] (float end)
        {
            EXPECT_NEAR (parameter->getValue(), end, 1.0e-3f) << "control end " << end;
        });
        EXPECT_TRUE (known) << "unknown kind of control";
        const auto moved = movedSince (processor, before);
        for (const auto& other : moved)
            EXPECT_EQ (other, id) << "the control also moved " << other;
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    }

    EXPECT_TRUE (missing.empty()) << "parameters with no control on screen: "
                                  << juce::StringArray (missing.data(), (int) missing.size()).joinIntoString (", ");
    EXPECT_TRUE (nowPresent.empty()) << "awaited controls now present (drop them from awaitedControls): "
                                     << juce::StringArray (nowPresent.data(), (int) nowPresent.size()).joinIntoString (", ");
}
