// The action system: where the actions file comes from, which actions load, how they bind to
// component events, and the debug dump.

#include "editor/ActionManager.h"
#include "editor/ActionsFile.h"
#include "editor/BuiltInActionHandlers.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Actions;

namespace
{
    /** Records every run, and accepts params unless they carry "reject". */
    struct RecordingHandler : ActionHandler
    {
        // One recorded call, holding copies of the params, the context and the host pointer
        // exactly as execute received them, so a test can check them after the event has passed.
        struct Run
        {
            juce::var params;
            ActionContext context;
            juce::Component* host;
        };

        // Keeps a reference to a vector the test owns; that vector must outlive the handler, so
        // each test declares it before the manager that will own the handler.
        explicit RecordingHandler (std::vector<Run>& runs) : runs (runs) {}

        // Only appends and ignores the manager, so the order of entries in runs is the order in
        // which the manager called execute.
        void execute (const juce::var& params, const ActionContext& context, juce::Component* host, ActionManager&) override
        {
            runs.push_back ({ params, context, host });
        }

        // A missing "reject" reads as false, so every params object is accepted unless it sets
        // "reject" to true, as action r does in the last test.
        bool validateParams (const juce::var& params) override { return ! (bool) params.getProperty ("reject", false); }

        std::vector<Run>& runs;
    };

    // Text that does not parse to an object fails the test with the JSON in the message, but the
    // value is still returned so the test carries on.
    juce::var parse (const juce::String& json)
    {
        auto value = juce::JSON::parse (json);
        EXPECT_TRUE (value.isObject()) << json;
        return value;
    }

    // Joins the loaded ids with commas in the order the manager's table iterates them; the
    // expected strings list ids alphabetically, so they rely on that table iterating in id order.
    juce::String ids (const ActionManager& manager)
    {
        juce::StringArray names;
        for (const auto& [id, action] : manager.actions)
            names.add (id);
        return names.joinIntoString (",");
    }

    // A manager with the built-in handlers and a host component; host is declared first, so the
    // manager is destroyed before the host it points at.
    struct BuiltIns
    {
        BuiltIns()
        {
            // The same 836 by 450 that EditorBaseSize returns for the compiled-in canvas.
            host.setSize (836, 450);
            // Only the manager is given and every other dependency is null; the tests using this
            // fixture load, validate and dump actions and never register a component that a loaded
            // action targets.
            registerBuiltInHandlers (manager, nullptr, nullptr, nullptr, nullptr);
            // The bind test below shows that this pointer is what handlers receive as their host.
            manager.hostComponent = &host;
        }

        juce::Component host;
        ActionManager manager;
    };
}

TEST (ActionsFile, TheCompiledInFileLoadsItsFourActionsAndDumpsThem)
{
    BuiltIns fixture;
    // An empty theme path makes loadActionsFile use the compiled-in file, as a relative path does
    // in the next test.
    loadActionsFile (fixture.manager, {});

    // ASSERT rather than EXPECT, because the at() calls below would throw for a missing id.
    ASSERT_EQ (ids (fixture.manager), "createAboutLink,createLogoLink,openAboutPanel,showAboutModal");
    const auto& about = fixture.manager.actions.at ("showAboutModal");
    EXPECT_EQ (about.handler, "ShowModal");
    EXPECT_EQ (about.componentId, "settingsButton");
    // showAboutModal gets onMenuItemSelected while openAboutPanel gets onClick, so the event names
    // in the file are read rather than defaulted.
    EXPECT_EQ (about.event, TriggerEvent::onMenuItemSelected);
    EXPECT_EQ (fixture.manager.actions.at ("openAboutPanel").event, TriggerEvent::onClick);
    EXPECT_EQ (fixture.manager.actions.at ("createLogoLink").params["buttonId"].toString(), "logoLink");

    juce::String report;
    fixture.manager.dumpDebugInfo (report);
    // Handler names come alphabetically, each followed by a space; each action follows a blank
    // line, with its trigger written as componentId.event and its params in the order the file
    // gives them (buttonId before action, not sorted).
    const juce::String expected =
        "=== ACTION SYSTEM ===\n"
        "Registered handlers: 5\n"
        "  CreatePanelLink DrawImage OpenPanel ShowModal VirtualSlider \n"
        "\n"
        "Loaded actions: 4\n"
        "\nAction: createAboutLink\n"
        "  Handler: CreatePanelLink\n"
        "  Trigger: editorContent.onComponentReady\n"
        "  Params:\n"
        "    buttonId: aboutLink\n"
        "    action: openAboutPanel\n"
        "\nAction: createLogoLink\n"
        "  Handler: CreatePanelLink\n"
        "  Trigger: editorContent.onComponentReady\n"
        "  Params:\n"
        "    buttonId: logoLink\n"
        "    action: openAboutPanel\n"
        "\nAction: openAboutPanel\n"
        "  Handler: OpenPanel\n"
        "  Trigger: aboutLinkButton.onClick\n"
        "  Params:\n"
        "    panelType: globalSettings\n"
        "    tab: about\n"
        "\nAction: showAboutModal\n"
        "  Handler: ShowModal\n"
        "  Trigger: settingsButton.onMenuItemSelected\n"
        "  Params:\n"
        "    modalType: about\n"
        "\nRegistered components: 0\n"
        "\n";
    EXPECT_EQ (report, expected);

    juce::Component other;
    // One component under two ids counts twice, while the null pointer is not counted, so the
    // total is 2; the ids are listed alphabetically (alpha before zeta) whatever order they were
    // registered in.
    fixture.manager.registerComponent ("zeta", &other);
    fixture.manager.registerComponent ("alpha", &other);
    fixture.manager.registerComponent ("nothing", nullptr);
    report.clear();
    fixture.manager.dumpDebugInfo (report);
    // Only the tail is compared, since the action part was already checked in full above.
    EXPECT_TRUE (report.endsWith ("\nRegistered components: 2\n  alpha (valid)\n  zeta (valid)\n\n")) << report;
}

TEST (ActionsFile, AThemeFileDecidesWhereTheActionsComeFrom)
{
    // A minimal action that loads; the overflow and surrogate cases corrupt a copy of it, so only
    // the corruption can make them come out empty.
    const juce::String oneAction = R"({ "mine": { "handler": "OpenPanel", "trigger": { "componentId": "x" },
                                                  "params": { "panelType": "globalSettings" } } })";
    // 2000 opening brackets and nothing closed, for the case that nests deeper than the parser
    // takes.
    juce::String deep;
    for (int i = 0; i < 2000; ++i)
        deep << "[";

    struct Case
    {
        const char* name;
        std::function<juce::String (const juce::File& folder)> prepare; // returns the theme path
        juce::String expectedIds;
    };
    // Writes an empty theme named Mine.json and returns its full path; the actions file is then
    // looked for as Actions.json in the same folder.
    const auto themeIn = [] (const juce::File& folder)
    {
        auto theme = folder.getChildFile ("Mine.json");
        theme.replaceWithText ("{}");
        return theme.getFullPathName();
    };
    const auto embedded = "createAboutLink,createLogoLink,openAboutPanel,showAboutModal";
    // The cases split on whether the theme path names an existing file: if it does, only the
    // Actions.json beside it counts, and when that is missing or unusable the manager ends with no
    // actions and does not fall back; only a folder, a missing file or a relative path brings in
    // the compiled-in file.
    const Case cases[] = {
        { "Actions.json beside the theme", [&] (const juce::File& f) { f.getChildFile ("Actions.json").replaceWithText (oneAction); return themeIn (f); }, "mine" },
        { "no Actions.json beside the theme: none at all", [&] (const juce::File& f) { return themeIn (f); }, "" },
        { "Actions.json is a folder", [&] (const juce::File& f) { f.getChildFile ("Actions.json").createDirectory(); return themeIn (f); }, "" },
        { "invalid JSON", [&] (const juce::File& f) { f.getChildFile ("Actions.json").replaceWithText ("{ \"a\": "); return themeIn (f); }, "" },
        { "an array, not an object", [&] (const juce::File& f) { f.getChildFile ("Actions.json").replaceWithText ("[1, 2]"); return themeIn (f); }, "" },
        { "nested too deep for the parser", [&] (const juce::File& f) { f.getChildFile ("Actions.json").replaceWithText (deep); return themeIn (f); }, "" },
        { "an integer the parser would overflow", [&] (const juce::File& f) {
              // Adds an event whose value is a run of 100 nines; the expected empty result shows
              // the whole file is dropped, not just this action or its event.
              f.getChildFile ("Actions.json").replaceWithText (oneAction.replace ("\"x\" }", "\"x\", \"event\": " + juce::String::repeatedString ("9", 100) + " }"));
              return themeIn (f); }, "" },
        { "a lone surrogate escape", [&] (const juce::File& f) {
              f.getChildFile ("Actions.json").replaceWithText (oneAction.replace ("\"x\"", "\"x\\uD800\""));
              return themeIn (f); }, "" },
        { "the theme path names a folder: the compiled-in file", [&] (const juce::File& f) { return f.getFullPathName(); }, embedded },
        { "the theme file is gone: the compiled-in file", [&] (const juce::File& f) { return f.getChildFile ("Gone.json").getFullPathName(); }, embedded },
        { "a relative path: the compiled-in file", [&] (const juce::File&) { return juce::String ("Theme.json"); }, embedded },
    };

    // Each case gets its own temp folder and fixture, so no file or action from one case reaches
    // the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TempFolder folder;
        BuiltIns fixture;
        loadActionsFile (fixture.manager, c.prepare (folder.root));
        EXPECT_EQ (ids (fixture.manager), c.expectedIds);
    }
}

TEST (ActionManager, LoadsOnlyCompleteActionsTheirHandlersAccept)
{
    struct Case
    {
        const char* action;
        bool loads;
    };
    // Read from these cases: handler must be non-empty and registered, trigger an object with a
    // non-empty componentId, and params an object the handler accepts. OpenPanel needs a non-empty
    // panelType, ShowModal a modalType, VirtualSlider exactly one of sourceSlider and
    // sourceButton, DrawImage a non-empty imageId (zOrder above passes, middle fails), and
    // CreatePanelLink both buttonId and action.
    const Case cases[] = {
        { R"({ "handler": "OpenPanel", "trigger": { "componentId": "c" }, "params": { "panelType": "p" } })", true },
        { R"({ "trigger": { "componentId": "c" }, "params": { "panelType": "p" } })", false },
        { R"({ "handler": "", "trigger": { "componentId": "c" }, "params": { "panelType": "p" } })", false },
        { R"({ "handler": "Unknown", "trigger": { "componentId": "c" }, "params": { "panelType": "p" } })", false },
        { R"({ "handler": "OpenPanel", "trigger": { "componentId": "" }, "params": { "panelType": "p" } })", false },
        { R"({ "handler": "OpenPanel", "trigger": "c", "params": { "panelType": "p" } })", false },
        { R"({ "handler": "OpenPanel", "trigger": { "componentId": "c" } })", false },
        { R"({ "handler": "OpenPanel", "trigger": { "componentId": "c" }, "params": "panelType" })", false },
        { R"({ "handler": "OpenPanel", "trigger": { "componentId": "c" }, "params": { "panelType": "" } })", false },
        { R"({ "handler": "ShowModal", "trigger": { "componentId": "c" }, "params": { "modalType": "settings" } })", true },
        { R"({ "handler": "ShowModal", "trigger": { "componentId": "c" }, "params": { } })", false },
        { R"({ "handler": "VirtualSlider", "trigger": { "componentId": "c" }, "params": { "sourceSlider": "a" } })", true },
        { R"({ "handler": "VirtualSlider", "trigger": { "componentId": "c" }, "params": { "sourceButton": "b" } })", true },
        { R"({ "handler": "VirtualSlider", "trigger": { "componentId": "c" }, "params": { "sourceSlider": "a", "sourceButton": "b" } })", false },
        { R"({ "handler": "VirtualSlider", "trigger": { "componentId": "c" }, "params": { "virtualSliderId": "v" } })", false },
        { R"({ "handler": "DrawImage", "trigger": { "componentId": "c" }, "params": { "imageId": "i" } })", true },
        { R"({ "handler": "DrawImage", "trigger": { "componentId": "c" }, "params": { "imageId": "i", "zOrder": "above" } })", true },
        { R"({ "handler": "DrawImage", "trigger": { "componentId": "c" }, "params": { "imageId": "i", "zOrder": "middle" } })", false },
        { R"({ "handler": "DrawImage", "trigger": { "componentId": "c" }, "params": { "imageId": "", "zOrder": "below" } })", false },
        { R"({ "handler": "CreatePanelLink", "trigger": { "componentId": "c" }, "params": { "buttonId": "b", "action": "a" } })", true },
        { R"({ "handler": "CreatePanelLink", "trigger": { "componentId": "c" }, "params": { "buttonId": "b" } })", false },
        { R"({ "handler": "CreatePanelLink", "trigger": { "componentId": "c" }, "params": { "action": "a" } })", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.action);
        BuiltIns fixture;
        // Wraps each action under the id "a" to make a one-action file.
        fixture.manager.loadActions (parse (juce::String (R"({ "a": )") + c.action + " }"));
        EXPECT_EQ (fixture.manager.actions.count ("a"), c.loads ? 1u : 0u);
        juce::String report;
        fixture.manager.dumpDebugInfo (report);
        // The dump must agree with the table: a rejected action leaves no trace in either.
        EXPECT_EQ (report.contains ("Action: a\n"), c.loads);
    }

    // Events: missing or unknown reads as onClick; a condition is kept and nothing more.
    BuiltIns fixture;
    fixture.manager.loadActions (parse (R"({
        "none":  { "handler": "OpenPanel", "trigger": { "componentId": "c" }, "params": { "panelType": "p" } },
        "hover": { "handler": "OpenPanel", "trigger": { "componentId": "c", "event": "onHover" }, "params": { "panelType": "p" } },
        "ready": { "handler": "OpenPanel", "trigger": { "componentId": "c", "event": "onComponentReady", "condition": "never" }, "params": { "panelType": "p" } }
    })"));
    // Both the missing event and the unknown onHover come out as onClick.
    EXPECT_EQ (fixture.manager.actions.at ("none").event, TriggerEvent::onClick);
    EXPECT_EQ (fixture.manager.actions.at ("hover").event, TriggerEvent::onClick);
    EXPECT_EQ (fixture.manager.actions.at ("ready").event, TriggerEvent::onComponentReady);
    EXPECT_EQ (fixture.manager.actions.at ("ready").condition, "never");

    // A new load replaces the table.
    fixture.manager.loadActions (juce::var ("not an object"));
    // Even input that is not an object empties the table rather than leaving the three actions
    // above in place.
    EXPECT_TRUE (fixture.manager.actions.empty());
}

TEST (ActionManager, BindsEachEventToTheComponentKindItNeeds)
{
    std::vector<RecordingHandler::Run> runs;
    juce::Component host;
    // button takes plain clicks, toggle has its state set by hand below, and both carries two
    // actions at once.
    juce::TextButton button, toggle, both;
    juce::Slider slider;
    toggle.setClickingTogglesState (true);
    slider.setRange (0.0, 10.0);

    // Held by pointer so it can be destroyed near the end while the components, with their bound
    // callbacks, still exist.
    auto manager = std::make_unique<ActionManager>();
    // A recording handler replaces the built-ins, so each run can be told apart by the tag in its
    // params.
    manager->handlers["Record"] = std::make_unique<RecordingHandler> (runs);
    manager->hostComponent = &host;
    const auto action = [] (const char* component, const char* event, const char* tag)
    {
        return juce::String ("{ \"handler\": \"Record\", \"trigger\": { \"componentId\": \"") + component
               + "\", \"event\": \"" + event + "\" }, \"params\": { \"tag\": \"" + tag + "\" } }";
    };
    // a2 (onValueChange on a button) and a4 (onClick on a slider) pair an event with a component
    // kind that cannot fire it; the events below produce only five runs.
    manager->loadActions (parse ("{ \"a1\": " + action ("button", "onClick", "click")
                                 + ", \"a2\": " + action ("button", "onValueChange", "wrong kind")
                                 + ", \"a3\": " + action ("slider", "onValueChange", "value")
                                 + ", \"a4\": " + action ("slider", "onClick", "wrong kind")
                                 + ", \"a5\": " + action ("toggle", "onToggle", "toggle")
                                 + ", \"a6\": " + action ("both", "onClick", "first")
                                 + ", \"a7\": " + action ("both", "onToggle", "second wins")
                                 + ", \"a8\": " + action ("button", "onMenuItemSelected", "menu")
                                 + ", \"a9\": " + action ("slider", "onComponentReady", "ready") + " }"));
    // All nine load, so whether a component kind suits the event is not checked at load time.
    ASSERT_EQ (manager->actions.size(), 9u);

    // Registering a component binds its actions; the only run this causes at once is a9, the
    // onComponentReady action.
    manager->registerComponent ("button", &button);
    manager->registerComponent ("slider", &slider);
    manager->registerComponent ("toggle", &toggle);
    manager->registerComponent ("both", &both);
    ASSERT_EQ (runs.size(), 1u); // the slider's onComponentReady runs at once
    EXPECT_EQ (runs[0].params["tag"].toString(), "ready");
    EXPECT_EQ (runs[0].context.eventType, TriggerEvent::onComponentReady);
    EXPECT_EQ (runs[0].host, &host);
    runs.clear();

    button.onClick();
    // sendNotificationSync makes the slider's listeners run before setValue returns, so the run is
    // already recorded when it is checked.
    slider.setValue (7.5, juce::sendNotificationSync);
    // The state changes without notification and onClick is then called by hand, so the toggle
    // action reports the toggle state at click time: 1 after true, 0 after false.
    toggle.setToggleState (true, juce::dontSendNotification);
    toggle.onClick();
    toggle.setToggleState (false, juce::dontSendNotification);
    toggle.onClick();
    // both carries a6 (onClick) and a7 (onToggle), yet one click records only a7, so one binding
    // on the button replaces the other.
    both.onClick();

    // Button, slider, the toggle twice and both once; a8's onMenuItemSelected is never fired here.
    ASSERT_EQ (runs.size(), 5u);
    EXPECT_EQ (runs[0].params["tag"].toString(), "click");
    EXPECT_EQ (runs[0].context.componentId, "button");
    EXPECT_EQ (runs[0].context.eventType, TriggerEvent::onClick);
    EXPECT_EQ (runs[1].params["tag"].toString(), "value");
    // The slider's 7.5 arrives as the context value.
    EXPECT_FLOAT_EQ (runs[1].context.value, 7.5f);
    EXPECT_EQ (runs[2].params["tag"].toString(), "toggle");
    EXPECT_FLOAT_EQ (runs[2].context.value, 1.0f);
    EXPECT_FLOAT_EQ (runs[3].context.value, 0.0f);
    EXPECT_EQ (runs[4].params["tag"].toString(), "second wins");
    // None of these events puts anything in the context's data.
    for (const auto& run : runs)
        EXPECT_TRUE (run.context.data.isVoid());

    // Registering again binds again and runs the ready actions again.
    runs.clear();
    // The slider's ready action a9 runs once more.
    manager->registerComponent ("slider", &slider);
    EXPECT_EQ (runs.size(), 1u);

    // The handler is looked up when the event fires; after the manager is gone nothing runs.
    runs.clear();
    // Removing the handler leaves the button's binding in place; the click then records nothing.
    manager->handlers.erase ("Record");
    button.onClick();
    EXPECT_TRUE (runs.empty());
    // Put back before the reset, so the silence that follows comes from the manager being gone,
    // not from a missing handler.
    manager->handlers["Record"] = std::make_unique<RecordingHandler> (runs);
    manager.reset();
    button.onClick();
    // The slider's bound listener stays silent as well.
    slider.setValue (2.0, juce::sendNotificationSync);
    EXPECT_TRUE (runs.empty());
}

TEST (ActionManager, RunActionsWithHandlerRunsEveryMatchingActionInIdOrder)
{
    std::vector<RecordingHandler::Run> runs;
    // No host is set and no component registered; every action below targets "nobody".
    ActionManager manager;
    manager.handlers["Record"] = std::make_unique<RecordingHandler> (runs);
    // A second handler writing to the same vector shows that the filter is the handler name: c,
    // which uses Other, never runs.
    manager.handlers["Other"] = std::make_unique<RecordingHandler> (runs);
    // Loaded in the order b, c, a, r; the runs come back as a then b, following id order rather
    // than file order, and r is left out because its params carry reject.
    manager.loadActions (parse (R"({
        "b": { "handler": "Record", "trigger": { "componentId": "nobody", "event": "onToggle" }, "params": { "tag": "b" } },
        "c": { "handler": "Other",  "trigger": { "componentId": "nobody" }, "params": { "tag": "c" } },
        "a": { "handler": "Record", "trigger": { "componentId": "nobody", "event": "onMenuItemSelected" }, "params": { "tag": "a" } },
        "r": { "handler": "Record", "trigger": { "componentId": "nobody" }, "params": { "reject": true } }
    })"));

    // Runs each matching action with no event firing, and each run's context still carries that
    // action's own event and componentId.
    manager.runActionsWithHandler ("Record");
    ASSERT_EQ (runs.size(), 2u);
    EXPECT_EQ (runs[0].params["tag"].toString(), "a");
    EXPECT_EQ (runs[0].context.eventType, TriggerEvent::onMenuItemSelected);
    EXPECT_EQ (runs[0].context.componentId, "nobody");
    EXPECT_EQ (runs[1].params["tag"].toString(), "b");
    EXPECT_EQ (runs[1].context.eventType, TriggerEvent::onToggle);
}
