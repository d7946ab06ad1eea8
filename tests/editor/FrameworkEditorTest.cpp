// The editor window and its content without a display: loading screen, the build, the size
// rule with zoom and host scale, and the GPU crash guard as settings.xml holds it.

#include "editor/FrameworkEditor.h"
#include "processor/FrameworkProcessor.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace
{
    template <typename Condition>
    bool pumpUntil (Condition condition, int timeoutMs = 5000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
        return true;
    }

    /** settings.xml's "Rendering" section as a fresh store reads it from disk. */
    struct StoredRendering
    {
        juce::String renderer, state;
    };

    StoredRendering readStoredRendering (const TempHome& home)
    {
        GlobalSettingsStore store (home.settingsFolder(), "Vyr");
        store.load();
        return { store.gpuRenderer, store.gpuCrashGuardState };
    }

    void writeStoredRendering (const TempHome& home, const juce::String& renderer, const juce::String& state)
    {
        GlobalSettingsStore store (home.settingsFolder(), "Vyr");
        store.load();
        store.gpuRenderer = renderer;
        store.gpuCrashGuardState = state;
        store.save();
    }

    bool built (FrameworkEditor& editor) { return editor.getContent()->isInterfaceBuilt(); }
}

TEST (FrameworkEditor, OpensBehindTheLoadingScreenThenBuildsAtTheBaseSize)
{
    TempHome home;
    FrameworkProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditor());
    auto* editor = dynamic_cast<FrameworkEditor*> (created.get());
    ASSERT_NE (editor, nullptr);

    auto& content = *editor->getContent();
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 836, 450));
    EXPECT_EQ (editor->getWidth(), 836);
    EXPECT_EQ (editor->getHeight(), 450);
    EXPECT_EQ (editor->getRendererName(), "Software");
    EXPECT_EQ (content.getProperties()["activeRenderer"].toString(), "Software");
    EXPECT_TRUE ((bool) content.getProperties()["canvasBackgroundOwner"]);

    ASSERT_TRUE (pumpUntil ([&] { return built (*editor); }));
    EXPECT_FALSE (content.isLoadingScreenShowing());
    EXPECT_EQ (editor->getWidth(), 836);
    EXPECT_EQ (editor->getHeight(), 450);
    EXPECT_DOUBLE_EQ ((double) content.getProperties()["currentZoom"], 1.0);
    EXPECT_EQ (content.getModalManager().errorModal, nullptr);
    // An empty "Rendering" section means software, and the guard writes nothing.
    EXPECT_EQ (readStoredRendering (home).state, "idle");
}

TEST (FrameworkEditor, InitialZoomAndTheSizeRule)
{
    struct Case
    {
        float savedZoom, defaultZoom, hostScale;
        int width, height;
        double currentZoom;
    };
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
        processor.setEditorZoom (c.savedZoom);
        processor.getSettingsStore()->defaultZoom = c.defaultZoom;
        FrameworkEditor editor (processor);
        ASSERT_TRUE (pumpUntil ([&] { return built (editor); }));
        editor.setScaleFactor (c.hostScale);

        EXPECT_EQ (editor.getWidth(), c.width);
        EXPECT_EQ (editor.getHeight(), c.height);
        EXPECT_DOUBLE_EQ ((double) editor.getContent()->getProperties()["currentZoom"], c.currentZoom);
        EXPECT_FLOAT_EQ (processor.getEditorZoom(), (float) c.currentZoom);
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
    ASSERT_TRUE (pumpUntil ([&] { return built (editor); }));
    auto& content = *editor.getContent();

    EXPECT_TRUE (content.keyPressed (juce::KeyPress ('=', juce::ModifierKeys::ctrlModifier, '=')));
    EXPECT_EQ (editor.getWidth(), (int) (836.0f * 1.1f));
    EXPECT_EQ (editor.getHeight(), (int) (450.0f * 1.1f));
    EXPECT_FALSE (content.keyPressed (juce::KeyPress ('=', {}, '=')));
    EXPECT_TRUE (content.keyPressed (juce::KeyPress ('0', juce::ModifierKeys::ctrlModifier, '0')));
    EXPECT_EQ (editor.getWidth(), 836);
}

TEST (FrameworkEditor, CrashWhileAttachingSwitchesToSoftwareAndTellsTheUserAfterTheBuild)
{
    TempHome home;
    writeStoredRendering (home, "OpenGL", "attaching");
    FrameworkProcessor processor;
    FrameworkEditor editor (processor);

    EXPECT_EQ (editor.getRendererName(), "Software");
    const auto stored = readStoredRendering (home);
    EXPECT_EQ (stored.renderer, "Software");
    EXPECT_EQ (stored.state, "idle");
    EXPECT_EQ (editor.getContent()->getModalManager().errorModal, nullptr); // not over the loading screen

    ASSERT_TRUE (pumpUntil ([&] { return built (editor); }));
    auto& modal = editor.getContent()->getModalManager().errorModal;
    ASSERT_NE (modal, nullptr);
    EXPECT_EQ (modal->titleLabel.getText(), "GPU Acceleration Disabled");
    EXPECT_EQ (modal->messageLabel.getText(),
               "GPU acceleration was automatically disabled because a crash was detected during the previous session.");
    EXPECT_EQ (modal->detailsLabel.getText(), "You can re-enable it in Settings > Rendering.");
}

TEST (FrameworkEditor, MetalMeansOpenGLAndClosingBeforeTheContextExistsLeavesIdle)
{
    TempHome home;
    writeStoredRendering (home, "Metal", "active");
    FrameworkProcessor processor;
    {
        // Not on screen, so the context is never created: the host closes the editor first.
        FrameworkEditor editor (processor);
        EXPECT_EQ (editor.getRendererName(), "OpenGL");
        EXPECT_EQ (readStoredRendering (home).state, "attaching");
    }
    EXPECT_EQ (readStoredRendering (home).state, "idle");
    EXPECT_EQ (readStoredRendering (home).renderer, "Metal");
}

TEST (FrameworkEditor, ClosingWhileTheThemeLoadsNeverBuilds)
{
    TempHome home;
    FrameworkProcessor processor;
    auto editor = std::make_unique<FrameworkEditor> (processor);
    EXPECT_TRUE (editor->getContent()->isLoadingScreenShowing());
    editor.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_FALSE ((bool) processor.getSettingsStore()->errorCallback);
}

TEST (FrameworkEditor, SettingsSaveFailureShowsAnErrorModalOnceBuilt)
{
    TempHome home;
    FrameworkProcessor processor;
    FrameworkEditor editor (processor);
    ASSERT_TRUE (pumpUntil ([&] { return built (editor); }));
    ASSERT_TRUE ((bool) processor.getSettingsStore()->errorCallback);

    processor.getSettingsStore()->errorCallback ("Unable to Save Settings", "message", "details");
    auto& modal = editor.getContent()->getModalManager().errorModal;
    ASSERT_NE (modal, nullptr);
    EXPECT_EQ (modal->titleLabel.getText(), "Unable to Save Settings");
}
