// The editor window and its content without a display: loading screen, the build, the size
// rule with zoom and host scale, and the GPU crash guard as settings.xml holds it.

#include "editor/FrameworkEditor.h"
#include "look-and-feels/VyrMeterLookAndFeel.h"
#include "processor/FrameworkProcessor.h"

#include "StoredRendering.h"
#include "settings-window/PaletteGuard.h"
#include "support/TempHome.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    // True once the content reports its interface built; the tests pump the message loop on it
    // because the build finishes asynchronously, after the constructor returns.
    bool built (FrameworkEditor& editor) { return editor.getContent()->isInterfaceBuilt(); }
}

TEST (FrameworkEditor, OpensBehindTheLoadingScreenThenBuildsAtTheBaseSize)
{
    TempHome home;
    FrameworkProcessor processor;
    // createEditor hands back ownership of a plain pointer, so the unique_ptr deletes the editor
    // at the end of the test; the cast checks that the concrete type is FrameworkEditor.
    std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditor());
    auto* editor = dynamic_cast<FrameworkEditor*> (created.get());
    ASSERT_NE (editor, nullptr);

    auto& content = *editor->getContent();
    // Before the build, behind the loading screen, content and editor already have the base size
    // 836 by 450 at zoom 1.
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 836, 450));
    EXPECT_EQ (editor->getWidth(), 836);
    EXPECT_EQ (editor->getHeight(), 450);
    // A fresh home holds no stored renderer, and the editor and content both report "Software" in
    // that case.
    EXPECT_EQ (editor->getRendererName(), "Software");
    EXPECT_EQ (content.getProperties()["activeRenderer"].toString(), "Software");
    EXPECT_TRUE ((bool) content.getProperties()["canvasBackgroundOwner"]);

    // After the build the size must be unchanged, so a host that sized its window when the editor
    // was made stays correct.
    ASSERT_TRUE (MessagePump::until ([&] { return built (*editor); }));
    EXPECT_FALSE (content.isLoadingScreenShowing());
    EXPECT_EQ (editor->getWidth(), 836);
    EXPECT_EQ (editor->getHeight(), 450);
    EXPECT_DOUBLE_EQ ((double) content.getProperties()["currentZoom"], 1.0);
    EXPECT_EQ (content.getModalManager().errorModal, nullptr);
    // An empty "Rendering" section means software, and the guard writes nothing.
    EXPECT_EQ (StoredRendering::read (home).gpuCrashGuardState, "idle");
}

TEST (FrameworkEditor, InitialZoomAndTheSizeRule)
{
    // Each case gives a stored zoom, the settings' default zoom and the host scale, with the
    // window size and zoom the editor must end up with.
    struct Case
    {
        float savedZoom, defaultZoom, hostScale;
        int width, height;
        double currentZoom;
    };
    // Sizes are the base 836 by 450 times the zoom, truncated: 1.25 gives 1045 by 562.5, so 562;
    // 3.0 gives 2508 by 1350; 0.2 is raised to the 0.5 floor, giving 418 by 225.
    const Case cases[] = {
        { 0.0f, 1.25f, 1.0f, 1045, 562, 1.25 }, // no saved zoom: the settings' default
        { 4.0f, 1.0f, 1.0f, 2508, 1350, 3.0 },  // limited to 3.0 everywhere
        { 0.2f, 1.0f, 1.0f, 418, 225, 0.5 },
        { 1.25f, 1.0f, 1.5f, 1045, 562, 1.25 }, // the host's scale is a transform, not a size
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.savedZoom) + " / " + juce::String (c.defaultZoom));
        TempHome home;
        FrameworkProcessor processor;
        // A stored zoom of 0 counts as none saved, so the settings' default is used, as the first
        // case shows.
        processor.setEditorZoom (c.savedZoom);
        processor.getSettingsStore()->defaultZoom = c.defaultZoom;
        FrameworkEditor editor (processor);
        // A host sizes its window once, when the editor is made: the zoom holds from there,
        // behind the loading screen, and the build changes nothing.
        EXPECT_EQ (std::make_pair (editor.getWidth(), editor.getHeight()), std::make_pair (c.width, c.height));
        ASSERT_TRUE (MessagePump::until ([&] { return built (editor); }));
        // The host scale is applied only after the build, so it must change neither the window
        // size nor the chosen zoom.
        editor.setScaleFactor (c.hostScale);

        EXPECT_EQ (editor.getWidth(), c.width);
        EXPECT_EQ (editor.getHeight(), c.height);
        EXPECT_DOUBLE_EQ ((double) editor.getContent()->getProperties()["currentZoom"], c.currentZoom);
        EXPECT_FLOAT_EQ (processor.getEditorZoom(), (float) c.currentZoom);
        // Zoom is a transform on the content and the host scale a transform on the editor; the two
        // never combine into a size change.
        EXPECT_EQ (editor.getContent()->getTransform(), juce::AffineTransform::scale ((float) c.currentZoom));
        EXPECT_EQ (editor.getTransform(), juce::AffineTransform::scale (c.hostScale));
        EXPECT_EQ (editor.getContent()->getWidth(), 836); // the content keeps its base size
    }
}

TEST (FrameworkEditor, ZoomKeysResizeTheWindow)
{
    TempHome home;
    FrameworkProcessor processor;
    FrameworkEditor editor (processor);
    ASSERT_TRUE (MessagePump::until ([&] { return built (editor); }));
    auto& content = *editor.getContent();

    // Ctrl plus '=' steps the zoom by 0.1, so the window becomes (int) (836 * 1.1) by (int) (450 *
    // 1.1), the same float arithmetic the assertion uses.
    EXPECT_TRUE (content.keyPressed (juce::KeyPress ('=', juce::ModifierKeys::ctrlModifier, '=')));
    EXPECT_EQ (editor.getWidth(), (int) (836.0f * 1.1f));
    EXPECT_EQ (editor.getHeight(), (int) (450.0f * 1.1f));
    // Without the modifier the key is left to others, and keyPressed reports it unhandled.
    EXPECT_FALSE (content.keyPressed (juce::KeyPress ('=', {}, '=')));
    // Ctrl plus '0' goes back to zoom 1, which the 836 width shows.
    EXPECT_TRUE (content.keyPressed (juce::KeyPress ('0', juce::ModifierKeys::ctrlModifier, '0')));
    EXPECT_EQ (editor.getWidth(), 836);
}

TEST (FrameworkEditor, ZoomKeysReachBothLimitsExactly)
{
    TempHome home;
    FrameworkProcessor processor;
    FrameworkEditor editor (processor);
    ASSERT_TRUE (MessagePump::until ([&] { return built (editor); }));
    auto& content = *editor.getContent();
    const juce::KeyPress zoomIn ('=', juce::ModifierKeys::ctrlModifier, '='), zoomOut ('-', juce::ModifierKeys::ctrlModifier, '-');

    // Five steps down from 100 %, then twenty-five up: exactly the limits, not a float's drift short of them.
    for (int step = 0; step < 5; ++step)
        content.keyPressed (zoomOut);
    // 1.0 minus five steps of 0.1 must equal 0.5 exactly, which requires the zoom to snap to the
    // limit rather than carry float error.
    EXPECT_EQ (processor.getEditorZoom(), 0.5f);
    EXPECT_EQ (std::make_pair (editor.getWidth(), editor.getHeight()), std::make_pair (418, 225));
    // Twenty-five steps up from 0.5 would pass 3.5, so the last five must stop at 3.0; exact
    // equality again checks the clamp.
    for (int step = 0; step < 25; ++step)
        content.keyPressed (zoomIn);
    EXPECT_EQ (processor.getEditorZoom(), 3.0f);
    EXPECT_EQ (std::make_pair (editor.getWidth(), editor.getHeight()), std::make_pair (2508, 1350));

    // A zoom off the tenths (a corner drag) keeps its offset.
    content.getZoomController().setZoom (1.37f);
    content.keyPressed (zoomIn);
    // 1.37 plus one step gives 1.47, so a step adds 0.1 to the current zoom and does not round it
    // to the nearest tenth first.
    EXPECT_NEAR (processor.getEditorZoom(), 1.47f, 1.0e-5f);
}

TEST (FrameworkEditor, CrashWhileAttachingSwitchesToSoftwareAndTellsTheUserAfterTheBuild)
{
    TempHome home;
    // "attaching" left in settings.xml means the previous session never finished attaching its GPU
    // context, which the guard treats as a crash.
    StoredRendering::write (home, "OpenGL", "attaching");
    FrameworkProcessor processor;
    FrameworkEditor editor (processor);

    // The renderer is switched at construction and the guard goes back to idle at once, before
    // anything is on screen.
    EXPECT_EQ (editor.getRendererName(), "Software");
    const auto stored = StoredRendering::read (home);
    EXPECT_EQ (stored.gpuRenderer, "Software");
    EXPECT_EQ (stored.gpuCrashGuardState, "idle");
    // The notice must wait for the build, because an error modal shown now would sit over the
    // loading screen.
    EXPECT_EQ (editor.getContent()->getModalManager().errorModal, nullptr); // not over the loading screen

    ASSERT_TRUE (MessagePump::until ([&] { return built (editor); }));
    auto& modal = editor.getContent()->getModalManager().errorModal;
    // After the build the content shows the modal telling the user GPU acceleration was turned
    // off.
    ASSERT_NE (modal, nullptr);
    EXPECT_EQ (modal->titleLabel.getText(), "GPU Acceleration Disabled");
    EXPECT_EQ (modal->messageLabel.getText(),
               "GPU acceleration was automatically disabled because a crash was detected during the previous session.");
    EXPECT_EQ (modal->detailsLabel.getText(), "You can re-enable it in Settings > Rendering.");
}

TEST (FrameworkEditor, MetalMeansOpenGLAndClosingBeforeTheContextExistsLeavesIdle)
{
    TempHome home;
    // "active" is written here, not "attaching", so nothing counts as a crash and the stored
    // choice is kept.
    StoredRendering::write (home, "Metal", "active");
    FrameworkProcessor processor;
    {
        // Not on screen, so the context is never created: the host closes the editor first.
        FrameworkEditor editor (processor);
        // The stored "Metal" is run as OpenGL; the guard marks "attaching" while it waits for a
        // context.
        EXPECT_EQ (editor.getRendererName(), "OpenGL");
        EXPECT_EQ (StoredRendering::read (home).gpuCrashGuardState, "attaching");
    }
    // Destroying the editor before a context exists must put the guard back to idle, or the next
    // session would see a crash.
    EXPECT_EQ (StoredRendering::read (home).gpuCrashGuardState, "idle");
    // The stored choice stays "Metal"; only the running renderer is reported as OpenGL.
    EXPECT_EQ (StoredRendering::read (home).gpuRenderer, "Metal");
}

TEST (FrameworkEditor, ClosingWhileTheThemeLoadsNeverBuilds)
{
    TempHome home;
    FrameworkProcessor processor;
    auto editor = std::make_unique<FrameworkEditor> (processor);
    // The editor is still behind the loading screen, so the asynchronous theme load has not
    // finished.
    EXPECT_TRUE (editor->getContent()->isLoadingScreenShowing());
    editor.reset();
    // Pumping for 50 ms lets any pending load callback run after the editor is gone; it must not
    // build the interface or hook the settings store.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    // The error callback stays unset, showing that no build ran for the destroyed editor.
    EXPECT_FALSE ((bool) processor.getSettingsStore()->errorCallback);
}

TEST (FrameworkEditor, SettingsSaveFailureShowsAnErrorModalOnceBuilt)
{
    TempHome home;
    FrameworkProcessor processor;
    FrameworkEditor editor (processor);
    ASSERT_TRUE (MessagePump::until ([&] { return built (editor); }));
    // The build installs the store's error callback, which the test then calls as a failed save
    // would.
    ASSERT_TRUE ((bool) processor.getSettingsStore()->errorCallback);

    // Calling it directly must show the error modal at once, with the title passed in.
    processor.getSettingsStore()->errorCallback ("Unable to Save Settings", "message", "details");
    auto& modal = editor.getContent()->getModalManager().errorModal;
    ASSERT_NE (modal, nullptr);
    EXPECT_EQ (modal->titleLabel.getText(), "Unable to Save Settings");
}

// A host restoring two instances opens their editors at once: the second one finds the
// first one's "attaching" and must not take it for a crash.
TEST (FrameworkEditor, TwoEditorsAttachingAtOnceKeepOpenGL)
{
    TempHome home;
    StoredRendering::write (home, "OpenGL", "idle");
    // Both processors share one temporary home and so one settings.xml.
    FrameworkProcessor first, second;
    FrameworkEditor firstEditor (first);
    FrameworkEditor secondEditor (second);

    EXPECT_EQ (firstEditor.getRendererName(), "OpenGL");
    EXPECT_EQ (secondEditor.getRendererName(), "OpenGL");
    EXPECT_EQ (StoredRendering::read (home).gpuRenderer, "OpenGL");
    // The first editor's "attaching" is what the second one finds when it starts.
    EXPECT_EQ (StoredRendering::read (home).gpuCrashGuardState, "attaching");

    // The second editor's build must show no GPU-crash modal, because the "attaching" it read
    // belonged to a live editor.
    ASSERT_TRUE (MessagePump::until ([&] { return built (secondEditor); }));
    EXPECT_EQ (secondEditor.getContent()->getModalManager().errorModal, nullptr);
}

// The user's colours are applied to the theme this editor loaded, before anything reads it.
TEST (FrameworkEditor, UserColoursReachTheLoadedThemesPalette)
{
    TempHome home;
    FrameworkProcessor processor;
    // Store values set before the editor exists are read when its theme is applied.
    processor.getSettingsStore()->accentPrimary = 0xff123456;
    // A text colour of 0 is left uncustomised, so the theme's own entry must remain and not become
    // transparent black.
    processor.getSettingsStore()->textBody = 0;
    FrameworkEditor editor (processor);
    ASSERT_TRUE (MessagePump::until ([&] { return built (editor); }));

    const auto& palette = Theme::ThemeManager::getInstance().global.palette;
    ASSERT_TRUE (palette.count ("accentPrimary") > 0);
    EXPECT_EQ (palette.at ("accentPrimary"), juce::Colour (0xff123456));
    ASSERT_TRUE (palette.count ("textBody") > 0);
    EXPECT_NE (palette.at ("textBody"), juce::Colour (0x00000000)); // 0 means "not customised"
}

// A palette step of the settings window (every entry of a ready-made palette, each followed by
// the window's refresh request) recolours the open editor without rebuilding it: the panel
// links stay the same buttons, nothing is laid out again, and what shows matches a full
// re-application of the theme.
TEST (FrameworkEditor, APaletteChangeRecoloursTheEditorWithoutRebuildingIt)
{
    TempHome home;
    PaletteGuard palette;
    FrameworkProcessor processor;
    FrameworkEditor editor (processor);
    ASSERT_TRUE (MessagePump::until ([&] { return built (editor); }));
    auto& content = *editor.getContent();

    // SafePointers become null if a link button is deleted, which detects a rebuild that recreated
    // the links.
    std::vector<juce::Component::SafePointer<juce::Component>> links;
    for (auto* child : content.getChildren())
        if (child->getProperties().contains ("panelLinkId"))
            links.emplace_back (child);
    ASSERT_FALSE (links.empty());
    // A layout would put the slider back in its place.
    auto& slider = *content.getSliderManager().sliders.front();
    // Shifting the slider by 3 pixels leaves a marker: any layout pass would move it back to its
    // place.
    const auto place = slider.getBounds();
    slider.setBounds (place.translated (3, 0));

    // Renders the whole editor into an image for comparison.
    const auto picture = [&] { return editor.createComponentSnapshot (editor.getLocalBounds()); };
    // Collects the text colours of the labels inside the sliders, whose colours are set separately
    // from what the editor paints.
    const auto textBoxColours = [&]
    {
        std::vector<juce::uint32> colours;
        for (auto& s : content.getSliderManager().sliders)
            for (auto* child : s->getChildren())
                if (auto* label = dynamic_cast<juce::Label*> (child))
                    colours.push_back (label->findColour (juce::Label::textColourId).getARGB());
        return colours;
    };
    // Counts pixels that differ between two same-sized images; both come from picture() on the
    // same editor, so their sizes match.
    const auto differingPixels = [] (const juce::Image& a, const juce::Image& b)
    {
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return count;
    };
    const auto before = picture();

    auto& theme = Theme::ThemeManager::getInstance();
    const std::pair<const char*, juce::uint32> radical[] = {
        { "accentPrimary", 0xff86ff45 }, { "accentSecondary", 0xffff4388 }, { "textBody", 0xff3a5ccf }, { "backgroundGradientBottom", 0xff2f0026 },
    };
    for (const auto& [entry, colour] : radical)
    {
        // Each palette entry is changed in the shared theme first, then the settings window's
        // refresh request is fired, the order the window itself uses.
        theme.setPaletteColour (entry, juce::Colour (colour));
        ASSERT_TRUE (content.getSettingsDialog().onThemeRefreshRequested);
        content.getSettingsDialog().onThemeRefreshRequested();
    }

    for (const auto& link : links)
        EXPECT_NE (link, nullptr) << "a panel link was made again";
    EXPECT_EQ (slider.getBounds(), place.translated (3, 0)) << "laid out again";
    // The slider goes back to its place before the pictures, so its offset does not count as a
    // colour difference.
    slider.setBounds (place);

    const auto recoloured = picture();
    const auto recolouredTextBoxes = textBoxColours();
    // More than 1000 changed pixels shows the refresh recoloured the editor and did not just keep
    // the old picture.
    EXPECT_GT (differingPixels (before, recoloured), 1000);
    // A full re-application of the theme must give the same pixels and label colours as the
    // refresh alone.
    content.reapplyTheme();
    EXPECT_EQ (differingPixels (recoloured, picture()), 0);
    EXPECT_EQ (recolouredTextBoxes, textBoxColours());
}

// A theme of its own: the build takes its canvas for the base size, adds its panels and lays
// them out below the top bar inside the edge padding.
TEST (FrameworkEditor, BuildTakesTheCanvasAndPanelsOfTheLoadedTheme)
{
    TempHome home;
    FrameworkProcessor processor;
    // Builds the content directly with a loader that parses an inline theme, so no theme file is
    // needed.
    FrameworkEditorContent content (processor, std::make_unique<AsyncThemeLoader> ([]
    {
        return Theme::ParsedTheme::fromText (R"({
            "global": { "canvasWidth": 1000, "canvasHeight": 600, "edgePadding": 10 },
            "topBar": { "height": 40 },
            "panels": { "tone": { "x": 0, "y": 0, "width": 300, "height": 200 } }
        })");
    }));
    // Counts zoom-change notices, which the test expects the build to send when it takes the
    // theme's canvas size.
    int resizes = 0;
    content.onZoomChanged = [&] (float) { ++resizes; };
    ASSERT_TRUE (MessagePump::until ([&] { return content.isInterfaceBuilt(); }));

    EXPECT_EQ (content.getBaseWidth(), 1000);
    EXPECT_EQ (content.getBaseHeight(), 600);
    EXPECT_EQ (content.getBounds().getWidth(), 1000);
    EXPECT_GE (resizes, 1);

    juce::Component* panel = nullptr;
    for (auto* child : content.getChildren())
        if (dynamic_cast<Theme::PanelComponent*> (child) != nullptr)
            panel = child;
    ASSERT_NE (panel, nullptr);
    // The panel's (0, 0) moves to (10, 50): the edge padding 10 on x, and the top bar height 40
    // plus the padding 10 on y.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (10, 50, 300, 200));
}

TEST (FrameworkEditor, AThemeThatFailsToLoadLeavesAnEmptyContentWithTheError)
{
    TempHome home;
    FrameworkProcessor processor;
    // A loader returning null stands for a theme that fails to load.
    FrameworkEditorContent content (processor, std::make_unique<AsyncThemeLoader> ([] { return nullptr; }));
    auto& modals = content.getModalManager();
    // The content signals failure only with an error modal, so the test waits on that instead of
    // the build flag.
    ASSERT_TRUE (MessagePump::until ([&] { return modals.errorModal != nullptr; }));

    EXPECT_FALSE (content.isLoadingScreenShowing());
    EXPECT_FALSE (content.isInterfaceBuilt());
    EXPECT_EQ (modals.errorModal->titleLabel.getText(), "Theme Loading Error");
    EXPECT_EQ (modals.errorModal->messageLabel.getText(), "Failed to load theme system.");
    EXPECT_EQ (modals.errorModal->detailsLabel.getText(),
               "Theme::initializeThemeSystem() returned false. Theme file may not be found or failed to parse.");
    // On failure the content holds the modal alone: no loading screen, panels or update checker
    // remain.
    EXPECT_EQ (content.getNumChildComponents(), 1); // the modal and nothing else
    EXPECT_EQ (content.getUpdateChecker(), nullptr);
    // The settings store's error callback stays unhooked, as when the editor closes before its
    // build.
    EXPECT_FALSE ((bool) processor.getSettingsStore()->errorCallback);
}

TEST (FrameworkEditor, TheDefaultThemePlacesEveryLevelMeterWithItsGroupTooltip)
{
    TempHome home;
    FrameworkProcessor processor;
    FrameworkEditor editor (processor);
    ASSERT_TRUE (MessagePump::until ([&] { return built (editor); }));
    auto& content = *editor.getContent();
    const auto& meters = content.getLevelMeterManager().getMeters();
    // One meter per output of the parameter bridge.
    ASSERT_EQ (meters.size(), processor.getParameterBridge().getOutputs().size());

    // Placed from the theme's canvas origin: below the top bar, inside the edge padding.
    const auto& theme = Theme::ThemeManager::getInstance();
    const int edge = theme.global.edgePadding.value_or (0);
    // The offset the meter bounds are given from: the edge padding on x; the top bar height, taken
    // as 56 if the theme gives none, plus the padding on y.
    const juce::Point<int> origin (edge, theme.topBar.height.value_or (56) + edge);
    struct Case { const char* id; juce::Rectangle<int> bounds; bool horizontal; };
    const Case cases[] = {
        { "meter1_left", { 772, 38, 8, 255 }, false },
        { "meter1_right", { 786, 38, 8, 255 }, false },
        { "tapetone_gr", { 803, 38, 8, 255 }, false },
        { "vyr_mod_l", { 773, 327, 38, 5 }, true },
    };
    for (const auto& c : cases)
    {
        const auto it = std::find_if (meters.begin(), meters.end(), [&] (const auto& m)
                                      { return m->getProperties()["bargraphID"].toString() == c.id; });
        ASSERT_NE (it, meters.end()) << c.id;
        auto& meter = **it;
        EXPECT_EQ (meter.getParentComponent(), &content) << c.id;
        EXPECT_TRUE (meter.isVisible()) << c.id;
        // Expected bounds are relative to the canvas and shifted by the origin into content
        // coordinates.
        EXPECT_EQ (meter.getBounds(), c.bounds + origin) << c.id;
        EXPECT_EQ (meter.isHorizontal(), c.horizontal) << c.id;
        EXPECT_NE (dynamic_cast<VyrMeterLookAndFeel*> (&meter.getLookAndFeel()), nullptr) << c.id;
    }

    // The tooltips know every meter by its group.
    auto& tooltips = content.getMeterTooltipManager();
    // The tooltip manager must be attached to the meters and find a non-empty group for the first
    // one.
    EXPECT_TRUE (tooltips.isAttached());
    EXPECT_TRUE (tooltips.findGroupForMeter (meters.front().get()).isNotEmpty());
    EXPECT_EQ (tooltips.getGroupTitle ("meter1"), "Meter 1");
    // The settings dialog points at the content's own level meter manager.
    EXPECT_EQ (content.getSettingsDialog().levelMeterManager, &content.getLevelMeterManager());
}
