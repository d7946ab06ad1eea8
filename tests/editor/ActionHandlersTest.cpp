// The built-in action handlers: on the real editor content (the default actions' panel links,
// the about box, the settings panel, teardown), and on a plain host with a small theme (images
// with blend modes and blur, panel links, mirrored sliders, hiding blending children).

#include "editor/AboutModal.h"
#include "editor/ActionManager.h"
#include "editor/BlendImageVisibility.h"
#include "editor/BuiltInActionHandlers.h"
#include "editor/CreatePanelLinkHandler.h"
#include "editor/DrawImageHandler.h"
#include "editor/FrameworkEditor.h"
#include "editor/VirtualSliderHandler.h"
#include "look-and-feels/PanelLinkButtonLookAndFeel.h"
#include "processor/FrameworkProcessor.h"
#include "settings-window/GlobalSettingsDialogController.h"
#include "theme/ThemeManager.h"

#include "support/MessagePump.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace Actions;

namespace
{
    // Searches only the host's direct children and compares the named property as a string;
    // results keep the child order.
    std::vector<juce::Component*> childrenWith (juce::Component& host, const juce::Identifier& property, const juce::String& value)
    {
        std::vector<juce::Component*> found;
        for (auto* child : host.getChildren())
            if (child->getProperties()[property].toString() == value)
                found.push_back (child);
        return found;
    }

    // Counts AboutModal instances among direct children only.
    int countAboutModals (juce::Component& host)
    {
        int count = 0;
        for (auto* child : host.getChildren())
            count += dynamic_cast<AboutModal*> (child) != nullptr ? 1 : 0;
        return count;
    }

    juce::var params (const juce::String& json) { return juce::JSON::parse (json); }

    /** A host that paints one opaque colour, so blended images have something to blend with. */
    struct PaintedHost : juce::Component
    {
        // The fill (100, 150, 200) is the backdrop every pixel expectation below is computed
        // against.
        PaintedHost() { setSize (200, 120); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (100, 150, 200)); }
    };

    juce::Image solid (int w, int h, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        image.clear (image.getBounds(), colour);
        return image;
    }

    /** Black on the left half, white on the right. */
    juce::Image edge (int w, int h)
    {
        // The white half starts at w / 2, so for the 40-wide asset the edge falls at local x = 20.
        auto image = solid (w, h, juce::Colours::black);
        image.clear ({ w / 2, 0, w - w / 2, h }, juce::Colours::white);
        return image;
    }

    void loadSmallTheme()
    {
        auto& theme = Theme::ThemeManager::getInstance();
        // The images are multiplied at (10, 20, 40, 30) with multiply blending, faded at x 60 with
        // opacity 0.5, soft and sharp showing the edge with and without blur, and noAsset naming
        // an asset never registered. Two panel links follow, one fully styled with its text colour
        // taken from the palette. Two sliders close the list, one with a filmstrip blend mode.
        ASSERT_TRUE (theme.loadThemeFromString (R"({ "global": { "palette": { "linkTint": "#FF00FF00" } }, "components": {
            "multiplied": { "type": "staticImage", "asset": "art", "x": 10, "y": 20, "width": 40, "height": 30, "blendMode": "multiply" },
            "faded":      { "type": "staticImage", "asset": "art", "x": 60, "width": 40, "height": 30, "opacity": 0.5 },
            "soft":       { "type": "staticImage", "asset": "edge", "x": 0, "y": 60, "width": 40, "height": 20, "blurRadius": 4 },
            "sharp":      { "type": "staticImage", "asset": "edge", "x": 100, "y": 60, "width": 40, "height": 20, "blurRadius": 0 },
            "noAsset":    { "type": "staticImage", "asset": "missing" },
            "link":       { "type": "panelLink" },
            "styledLink": { "type": "panelLink", "x": 5, "y": 6, "width": 7.9, "height": 8, "hoverColor": "#80FF0000",
                            "hoverOpacity": 0.3, "borderColor": "#FF0000FF", "borderWidth": 2, "textFont": "Mono", "textColor": "linkTint" },
            "blendKnob":  { "type": "slider", "filmstripBlendMode": "screen" },
            "plainKnob":  { "type": "slider" }
        } })"));
        // Registered after the theme loads but before any handler runs; the solid 8×8 colour fills
        // the 40×30 bounds with the same colour.
        theme.assets.registerImage ("art", solid (8, 8, juce::Colour (200, 100, 50)));
        theme.assets.registerImage ("edge", edge (40, 20));
    }

    struct Fixture
    {
        Fixture()
        {
            loadSmallTheme();
            // Handlers get null collaborators; hostComponent tells them where to add their
            // children.
            registerBuiltInHandlers (manager, nullptr, nullptr, nullptr, nullptr);
            manager.hostComponent = &host;
        }

        void run (const juce::String& handler, const juce::String& json)
        {
            ActionDefinition action;
            action.handler = handler;
            action.params = params (json);
            // A parameter set the handler rejects stops this helper before the action runs, and
            // the JSON is printed with the failure.
            ASSERT_TRUE (manager.handlers.at (handler)->validateParams (action.params)) << json;
            manager.runAction (action, {});
        }

        PaintedHost host;
        // Declared after the host, so the manager is destroyed first.
        ActionManager manager;
    };

    // Allows one step per channel for blending round-off; alpha is not compared.
    void expectColourNear (juce::Colour actual, juce::Colour expected)
    {
        EXPECT_NEAR (actual.getRed(), expected.getRed(), 1);
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 1);
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 1);
    }

    /** The real editor, built from the default theme and actions. */
    struct BuiltEditor
    {
        // The interface is built after construction, so messages are pumped until it reports done.
        BuiltEditor() { EXPECT_TRUE (MessagePump::until ([this] { return content.isInterfaceBuilt(); })); }

        // Constructed first and destroyed last, around the processor and editor.
        TempHome home;
        FrameworkProcessor processor;
        FrameworkEditor editor { processor };
        FrameworkEditorContent& content = *editor.getContent();
    };
}

TEST (ActionHandlers, TheDefaultActionsLinkTheLogoAndNameplateToTheAboutTab)
{
    BuiltEditor built;
    auto& content = built.content;

    const auto about = childrenWith (content, "panelLinkId", "aboutLink");
    const auto logo = childrenWith (content, "panelLinkId", "logoLink");
    ASSERT_EQ (about.size(), 1u);
    ASSERT_EQ (logo.size(), 1u);
    EXPECT_EQ (about[0]->getBounds(), juce::Rectangle<int> (27, 83, 130, 71));
    EXPECT_EQ (logo[0]->getBounds(), juce::Rectangle<int> (126, 0, 104, 62));
    EXPECT_EQ (about[0]->getProperties()["hoverColor"].toString(), "ffffffff");
    EXPECT_FLOAT_EQ ((float) about[0]->getProperties()["hoverOpacity"], 0.08f);
    EXPECT_EQ (about[0]->getProperties()["actionId"].toString(), "openAboutPanel");
    EXPECT_FALSE (about[0]->getProperties().contains ("borderColor"));
    EXPECT_TRUE (about[0]->isVisible());
    // The editor content itself is registered with the action manager under editorContent.
    EXPECT_EQ (content.getActionManager().components.count ("editorContent"), 1u);

    // A click opens the settings window (its overlay at once; the window follows asynchronously).
    auto* link = dynamic_cast<juce::Button*> (about[0]);
    ASSERT_NE (link, nullptr);
    // onClick is called directly, without mouse events.
    link->onClick();
    EXPECT_TRUE (content.getSettingsDialog().isOpen());
    content.getSettingsDialog().closeDialog();

    // A palette change keeps the links: still one of each, the same buttons.
    juce::Component::SafePointer<juce::Component> oldLink (about[0]);
    Theme::ThemeManager::getInstance().setPaletteColour ("accentPrimary", juce::Colours::red);
    EXPECT_EQ (oldLink, about[0]);
    EXPECT_EQ (childrenWith (content, "panelLinkId", "aboutLink").size(), 1u);
    EXPECT_EQ (childrenWith (content, "panelLinkId", "logoLink").size(), 1u);

    // The report's action section comes from the manager.
    juce::String section;
    content.getActionManager().dumpDebugInfo (section);
    // Four actions come from the defaults, and editorContent is listed as valid.
    EXPECT_TRUE (section.contains ("Loaded actions: 4\n"));
    EXPECT_TRUE (section.contains ("  editorContent (valid)\n"));
}

TEST (ActionHandlers, TheAboutBoxShowsOnceAndItsButtonClosesIt)
{
    BuiltEditor built;
    auto& content = built.content;
    auto& manager = content.getActionManager();

    // A copy of the same action with modalType settings must not open the about box.
    ActionDefinition settings = manager.actions.at ("showAboutModal");
    settings.params = params (R"({ "modalType": "settings" })");
    manager.runAction (settings, {});
    EXPECT_EQ (countAboutModals (content), 0);

    manager.runAction (manager.actions.at ("showAboutModal"), {});
    // A second run while it is showing still leaves one modal.
    manager.runAction (manager.actions.at ("showAboutModal"), {});
    ASSERT_EQ (countAboutModals (content), 1);
    EXPECT_TRUE ((bool) content.getProperties()["aboutModalShowing"]);
    // Topmost, below only the always-on-top zoom corner.
    AboutModal* modal = nullptr;
    // Once the modal is found, every later child in the list must be always-on-top.
    for (auto* child : content.getChildren())
    {
        if (modal != nullptr)
            EXPECT_TRUE (child->isAlwaysOnTop()) << child->getName();
        if (auto* about = dynamic_cast<AboutModal*> (child))
            modal = about;
    }
    ASSERT_NE (modal, nullptr);
    EXPECT_EQ (modal->getBounds(), content.getLocalBounds());
    EXPECT_EQ (modal->productLabel.getText(), "Vyr");
    EXPECT_EQ (modal->versionLabel.getText(), "Version 1.1.2");

    // Closing clears both the child and the aboutModalShowing flag; running the action again opens
    // a fresh modal.
    modal->closeButton.onClick();
    EXPECT_EQ (countAboutModals (content), 0);
    EXPECT_FALSE ((bool) content.getProperties()["aboutModalShowing"]);

    manager.runAction (manager.actions.at ("showAboutModal"), {});
    EXPECT_EQ (countAboutModals (content), 1);
}

TEST (ActionHandlers, ClosingTheEditorDeletesWhatTheActionsMade)
{
    // Ten rounds of building and destroying the editor, each checking that nothing it made
    // survives.
    for (int i = 0; i < 10; ++i)
    {
        std::vector<juce::Component::SafePointer<juce::Component>> made;
        {
            BuiltEditor built;
            auto& content = built.content;
            content.getActionManager().runAction (content.getActionManager().actions.at ("showAboutModal"), {});
            for (auto* child : content.getChildren())
                if (child->getProperties().contains ("panelLinkId") || dynamic_cast<AboutModal*> (child) != nullptr)
                    made.emplace_back (child);
            // Two panel links plus the about modal.
            ASSERT_EQ (made.size(), 3u);
        }
        // Each SafePointer must read null once the scope ends, so every component went with the
        // editor.
        for (const auto& component : made)
            EXPECT_EQ (component, nullptr) << "run " << i;
    }
}

TEST (ActionHandlers, DrawImagePlacesBlendsAndBlursTheThemesImages)
{
    Fixture f;
    // Seven runs leave four children: noAsset has no artwork and link is not an image, so neither
    // adds anything, and the second multiplied replaces the first.
    f.run ("DrawImage", R"({ "imageId": "multiplied" })");
    f.run ("DrawImage", R"({ "imageId": "faded", "zOrder": "above" })");
    f.run ("DrawImage", R"({ "imageId": "soft" })");
    f.run ("DrawImage", R"({ "imageId": "sharp" })");
    f.run ("DrawImage", R"({ "imageId": "noAsset" })");
    f.run ("DrawImage", R"({ "imageId": "link" })"); // a panel link, not an image
    f.run ("DrawImage", R"({ "imageId": "multiplied" })"); // again: replaces the first

    ASSERT_EQ (f.host.getNumChildComponents(), 4);
    EXPECT_EQ (childrenWith (f.host, "imageComponentId", "multiplied").size(), 1u);
    EXPECT_EQ (f.host.getChildComponent (3)->getName(), "faded"); // above: in front
    // Each below image goes to the back, so the final order is multiplied, sharp, soft, then faded
    // in front.
    EXPECT_EQ (f.host.getChildComponent (0)->getName(), "multiplied"); // below by default, latest at the back
    EXPECT_EQ (f.host.getChildComponent (0)->getProperties()["zOrder"].toString(), "below");
    EXPECT_EQ (f.host.getChildComponent (0)->getBounds(), juce::Rectangle<int> (10, 20, 40, 30));
    bool clicks = true, childClicks = true;
    // The image passes clicks through to the host.
    f.host.getChildComponent (0)->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);

    // Multiply gives 200·100/255 ≈ 78, 100·150/255 ≈ 59 (within one of 58) and 50·200/255 ≈ 39;
    // the faded image averages to (150, 125, 125).
    const auto picture = f.host.createComponentSnapshot (f.host.getLocalBounds());
    // Multiply of (200, 100, 50) onto (100, 150, 200): d * s / 255 per channel.
    expectColourNear (picture.getPixelAt (30, 35), juce::Colour (78, 58, 39));
    // Plain at opacity 0.5: the average.
    expectColourNear (picture.getPixelAt (80, 15), juce::Colour (150, 125, 125));
    // Outside every image, the host.
    expectColourNear (picture.getPixelAt (190, 110), juce::Colour (100, 150, 200));
    // A blur radius of 4 softens the black-white edge at x = 20; radius 0 leaves it sharp.
    const auto softLeft = picture.getPixelAt (19, 70).getBrightness();
    // Pixel 19 is the last black column and 20 the first white one, so blur must lighten the one
    // and darken the other.
    const auto softRight = picture.getPixelAt (20, 70).getBrightness();
    EXPECT_GT (softLeft, 0.05f);
    EXPECT_LT (softRight, 0.95f);
    // Far from the edge x = 2 stays black; the sharp copy at x = 100 has its edge at 120 with no
    // spread.
    EXPECT_LT (picture.getPixelAt (2, 70).getBrightness(), 0.02f);
    EXPECT_LT (picture.getPixelAt (119, 70).getBrightness(), 0.02f);
    EXPECT_GT (picture.getPixelAt (120, 70).getBrightness(), 0.98f);

    // At zoom 2 the blend works on the doubled pixels and still covers exactly its bounds.
    f.host.getProperties().set ("currentZoom", 2.0);
    // Taken at scale 2.0, matching the currentZoom set above; the 400-pixel width confirms the
    // doubling.
    const auto zoomed = f.host.createComponentSnapshot (f.host.getLocalBounds(), true, 2.0f);
    ASSERT_EQ (zoomed.getWidth(), 400);
    // The multiply area (10..50, 20..50) doubles to (20..100, 40..100): pixels (21, 41) and (98,
    // 98) lie inside, (101, 101) just outside.
    expectColourNear (zoomed.getPixelAt (21, 41), juce::Colour (78, 58, 39));
    expectColourNear (zoomed.getPixelAt (98, 98), juce::Colour (78, 58, 39));
    expectColourNear (zoomed.getPixelAt (101, 101), juce::Colour (100, 150, 200));
    // Removed so the later snapshot is taken at scale 1.
    f.host.getProperties().remove ("currentZoom");

    // The images keep their own copy of the artwork: a new theme does not leave them dangling.
    ASSERT_TRUE (Theme::ThemeManager::getInstance().loadThemeFromString ("{}"));
    const auto again = f.host.createComponentSnapshot (f.host.getLocalBounds());
    expectColourNear (again.getPixelAt (30, 35), juce::Colour (78, 58, 39));
}

TEST (ActionHandlers, PanelLinksTakeTheThemesStyleAndRunTheirAction)
{
    Fixture f;
    // menuOnly is triggered by a menu item, not by a button.
    f.manager.loadActions (params (R"({
        "menuOnly": { "handler": "ShowModal", "trigger": { "componentId": "settingsButton", "event": "onMenuItemSelected" },
                      "params": { "modalType": "about" } } })"));
    f.run ("CreatePanelLink", R"({ "buttonId": "link", "action": "menuOnly" })");
    f.run ("CreatePanelLink", R"({ "buttonId": "styledLink", "action": "notLoaded" })");
    // Repeating the styled link replaces it, and the image entry makes no link, which leaves two
    // children.
    f.run ("CreatePanelLink", R"({ "buttonId": "styledLink", "action": "notLoaded" })");
    f.run ("CreatePanelLink", R"({ "buttonId": "multiplied", "action": "menuOnly" })"); // an image, not a link

    ASSERT_EQ (f.host.getNumChildComponents(), 2);
    auto* plain = dynamic_cast<juce::TextButton*> (childrenWith (f.host, "panelLinkId", "link").front());
    auto* styled = dynamic_cast<juce::TextButton*> (childrenWith (f.host, "panelLinkId", "styledLink").front());
    ASSERT_NE (plain, nullptr);
    ASSERT_NE (styled, nullptr);
    // A theme entry without geometry gives 0, 0, 40, 40; the styled width 7.9 becomes 7.
    EXPECT_EQ (plain->getBounds(), juce::Rectangle<int> (0, 0, 40, 40));
    EXPECT_EQ (styled->getBounds(), juce::Rectangle<int> (5, 6, 7, 8));
    EXPECT_TRUE (plain->getButtonText().isEmpty());
    EXPECT_EQ (plain->getProperties()["themeLookupID"].toString(), "link");
    EXPECT_FALSE (plain->getProperties().contains ("hoverColor"));
    const auto& props = styled->getProperties();
    EXPECT_EQ (props["hoverColor"].toString(), "80ff0000");
    EXPECT_EQ (props["borderColor"].toString(), "ff0000ff");
    // Compared with the float 0.3, so the stored value is the float-rounded number.
    EXPECT_DOUBLE_EQ ((double) props["hoverOpacity"], 0.3f);
    EXPECT_DOUBLE_EQ ((double) props["borderWidth"], 2.0);
    EXPECT_EQ (props["textFont"].toString(), "Mono");
    EXPECT_EQ (props["textColor"].toString(), "ff00ff00"); // through the palette
    EXPECT_FALSE (props.contains ("cornerRadius"));
    // The styled link draws with the panel-link look-and-feel.
    EXPECT_NE (dynamic_cast<PanelLinkButtonLookAndFeel*> (&styled->getLookAndFeel()), nullptr);

    styled->onClick(); // names no loaded action
    EXPECT_EQ (countAboutModals (f.host), 0);
    plain->onClick(); // an action bound to a menu item still runs through a link
    EXPECT_EQ (countAboutModals (f.host), 1);

    // A palette change reaches the links' colours; the links stay.
    Theme::ThemeManager::getInstance().setPaletteColour ("linkTint", juce::Colour (0xff123456));
    // Only palette-derived colours change: textColor follows linkTint, the literal hoverColor
    // stays, and the plain link still has none.
    CreatePanelLinkHandler::refreshLinkColours (f.host);
    EXPECT_EQ (props["textColor"].toString(), "ff123456");
    EXPECT_EQ (props["hoverColor"].toString(), "80ff0000");
    EXPECT_FALSE (plain->getProperties().contains ("hoverColor"));
}

TEST (ActionHandlers, VirtualSlidersMirrorTheirSource)
{
    // Resolves only drive and bypass by theme id; adopted mirrors are added to the given host and
    // owned here.
    struct Sources : VirtualSliderSources
    {
        juce::Slider* findSliderByThemeLookupID (const juce::String& id) override { return id == "drive" ? &drive : nullptr; }
        juce::Button* findButtonByThemeLookupID (const juce::String& id) override { return id == "bypass" ? &bypass : nullptr; }
        void adoptVirtualSlider (std::unique_ptr<juce::Slider> slider, const juce::String&, juce::Component* host, juce::Slider*) override
        {
            host->addAndMakeVisible (*slider);
            adopted.push_back (std::move (slider));
        }

        juce::Slider drive;
        juce::ToggleButton bypass;
        std::vector<std::unique_ptr<juce::Slider>> adopted;
    };

    juce::Component host;
    // Owned outside the manager's scope, so the sources outlive the handler.
    auto sources = std::make_unique<Sources>();
    sources->drive.setRange (-12.0, 12.0, 0.5);
    sources->drive.setTextValueSuffix (" dB");
    sources->drive.setValue (3.0);
    bool earlierClickRan = false;
    // Lets the test tell whether the mirror keeps or replaces the button's earlier click handler.
    sources->bypass.onClick = [&] { earlierClickRan = true; };
    {
        ActionManager manager;
        registerBuiltInHandlers (manager, nullptr, nullptr, nullptr, nullptr, sources.get());
        manager.hostComponent = &host;
        auto& handler = *manager.handlers.at ("VirtualSlider");

        handler.execute (params (R"({ "sourceSlider": "drive", "virtualSliderId": "driveMirror" })"), {}, &host, manager);
        handler.execute (params (R"({ "sourceButton": "bypass" })"), {}, &host, manager);
        // A source that does not resolve adopts nothing, so two mirrors result.
        handler.execute (params (R"({ "sourceSlider": "missing" })"), {}, &host, manager);
        ASSERT_EQ (sources->adopted.size(), 2u);

        auto& sliderMirror = *sources->adopted[0];
        EXPECT_EQ (sliderMirror.getName(), "driveMirror");
        EXPECT_FALSE (sliderMirror.isEnabled());
        EXPECT_EQ (sliderMirror.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (sliderMirror.getMinimum(), -12.0);
        // The mirror copies the minimum and suffix but uses a step of 0.01, not the source's 0.5;
        // it is disabled and rotary.
        EXPECT_EQ (sliderMirror.getInterval(), 0.01);
        EXPECT_EQ (sliderMirror.getTextValueSuffix(), " dB");
        EXPECT_EQ (sliderMirror.getValue(), 3.0);
        // A synchronous change on the source reaches the mirror at once.
        sources->drive.setValue (-6.5, juce::sendNotificationSync);
        EXPECT_EQ (sliderMirror.getValue(), -6.5);

        auto& buttonMirror = *sources->adopted[1];
        // With no virtualSliderId the mirror is named virtualSlider.
        EXPECT_EQ (buttonMirror.getName(), "virtualSlider");
        EXPECT_EQ (buttonMirror.getProperties()["sourceButton"].toString(), "bypass");
        EXPECT_EQ (buttonMirror.getValue(), 0.0);
        // The toggle changes silently, so only onClick can update the mirror to 1; earlierClickRan
        // staying false shows the earlier handler no longer runs.
        sources->bypass.setToggleState (true, juce::dontSendNotification);
        sources->bypass.onClick();
        EXPECT_EQ (buttonMirror.getValue(), 1.0);
        EXPECT_FALSE (earlierClickRan);
    }
    // The handler's listener left the source with it.
    sources->drive.setValue (1.0, juce::sendNotificationSync);
    // With the manager gone, moving the source no longer reaches the mirror, which keeps -6.5.
    EXPECT_EQ (sources->adopted[0]->getValue(), -6.5);
}

TEST (ActionHandlers, BlendingChildrenHideWhileTheSettingsWindowCoversTheEditor)
{
    Fixture f;
    f.run ("DrawImage", R"({ "imageId": "multiplied" })");
    f.run ("DrawImage", R"({ "imageId": "soft" })"); // blur alone does not count
    juce::Slider blendKnob, plainKnob;
    blendKnob.setName ("blendKnob");
    plainKnob.setName ("plainKnob");
    f.host.addChildComponent (blendKnob); // hidden before the window opens
    f.host.addAndMakeVisible (plainKnob);

    // Hides the multiply image and the slider whose theme entry has a filmstrip blend mode; the
    // blur-only image and the plain slider stay visible.
    hideImageComponentsForDialog (&f.host);
    EXPECT_FALSE (childrenWith (f.host, "imageComponentId", "multiplied").front()->isVisible());
    EXPECT_TRUE (childrenWith (f.host, "imageComponentId", "soft").front()->isVisible());
    EXPECT_FALSE (blendKnob.isVisible());
    EXPECT_TRUE (plainKnob.isVisible());

    // Shows the blend slider even though it was hidden before the hide call.
    showImageComponentsAfterDialog (&f.host);
    EXPECT_TRUE (childrenWith (f.host, "imageComponentId", "multiplied").front()->isVisible());
    EXPECT_TRUE (blendKnob.isVisible());

    // The settings window does this around itself when it shows the editor's snapshot.
    TempHome home;
    FrameworkProcessor processor;
    GlobalSettingsDialogController dialog;
    dialog.editorContent = &f.host;
    dialog.processor = &processor;
    // With snapshotBackground set, opening the dialog hides the multiply image and closing it
    // shows the image again.
    dialog.snapshotBackground = true;
    dialog.showDialog ("general");
    ASSERT_TRUE (dialog.isOpen());
    EXPECT_FALSE (childrenWith (f.host, "imageComponentId", "multiplied").front()->isVisible());
    dialog.closeDialog();
    EXPECT_TRUE (childrenWith (f.host, "imageComponentId", "multiplied").front()->isVisible());
    // Detaches every child, the stack sliders included, before the locals are destroyed.
    f.host.removeAllChildren();
}

TEST (ActionHandlers, AMirrorOfAParameterSliderJoinsTheSliderManager)
{
    BuiltEditor built;
    auto& content = built.content;
    auto& sliders = content.getSliderManager();
    // Needs at least one parameter slider from the default theme.
    ASSERT_FALSE (sliders.sliders.empty());
    auto* source = sliders.sliders.front().get();
    const auto sourceId = source->getProperties()["themeLookupID"].toString();
    const auto count = sliders.sliders.size();

    auto& manager = content.getActionManager();
    // The JSON is built from the first slider's theme id, so the mirror follows whichever slider
    // comes first.
    manager.handlers.at ("VirtualSlider")->execute (params ("{ \"sourceSlider\": \"" + sourceId + "\", \"virtualSliderId\": \"mirror\" }"),
                                                    {}, &content, manager);
    // The mirror is appended to the slider manager and parented to the content.
    ASSERT_EQ (sliders.sliders.size(), count + 1);
    auto* mirror = sliders.sliders.back().get();
    EXPECT_EQ (mirror->getParentComponent(), &content);
    EXPECT_TRUE ((bool) mirror->getProperties()["isVirtual"]);
    EXPECT_EQ (mirror->getProperties()["sourceSlider"].toString(), sourceId);
    // A value a quarter of the way through the source range; the 0.01 tolerance allows for the
    // mirror's step.
    const auto target = source->getMinimum() + 0.25 * (source->getMaximum() - source->getMinimum());
    source->setValue (target, juce::sendNotificationSync);
    EXPECT_NEAR (mirror->getValue(), target, 0.01);
}
