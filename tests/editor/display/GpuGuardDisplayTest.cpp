// The GPU crash guard with a real OpenGL context (Mesa's llvmpipe under Xvfb): the driver is
// read and stored, "active" is written, and GL errors left by ten frames in a row switch the
// editor to software rendering exactly once.

#include "editor/FrameworkEditor.h"
#include "processor/FrameworkProcessor.h"

#include "editor/StoredRendering.h"
#include "support/TempHome.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
    /** Drawn over the editor on the render thread: repaints itself all the time, and leaves a
        GL error behind in the frames its schedule asks for. */
    struct GLErrorInjector : juce::Component, juce::Timer
    {
        GLErrorInjector()
        {
            setInterceptsMouseClicks (false, false);
            startTimer (5);
        }

        void timerCallback() override { repaint(); }

        void paint (juce::Graphics&) override
        {
            const int frame = framesPainted++;
            if (leaveError (frame))
                juce::gl::glBindTexture (0x1234, 0); // not a texture target: GL_INVALID_ENUM
        }

        std::function<bool (int frame)> leaveError = [] (int) { return false; };
        std::atomic<int> framesPainted { 0 };
    };

    struct OpenGLEditorOnScreen
    {
        explicit OpenGLEditorOnScreen (FrameworkProcessor& processor) : editor (processor)
        {
            editor.addAndMakeVisible (injector);
            injector.setBounds (editor.getLocalBounds());
            editor.setTopLeftPosition (60, 60);
            editor.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            editor.setVisible (true);
        }

        ~OpenGLEditorOnScreen() { editor.removeChildComponent (&injector); }

        FrameworkEditor editor;
        GLErrorInjector injector;
    };

    int gpuModalsShown (FrameworkEditor& editor)
    {
        auto& modal = editor.getContent()->getModalManager().errorModal;
        return modal != nullptr && modal->titleLabel.getText() == "GPU Acceleration Disabled" ? 1 : 0;
    }
}

TEST (GpuGuardOnScreen, ContextCreationStoresTheDriverAndActive)
{
    TempHome home;
    FrameworkProcessor processor;
    processor.getSettingsStore()->gpuRenderer = "OpenGL";
    {
        OpenGLEditorOnScreen screen (processor);
        EXPECT_EQ (screen.editor.getRendererName(), "OpenGL");
        EXPECT_EQ (StoredRendering::read (home).gpuCrashGuardState, "attaching");

        ASSERT_TRUE (MessagePump::until ([&] { return StoredRendering::read (home).gpuCrashGuardState == "active"; }));
        const auto driver = StoredRendering::read (home).gpuDriverInfo;
        EXPECT_TRUE (driver.containsIgnoreCase ("llvmpipe")) << driver;
        EXPECT_EQ (juce::StringArray::fromTokens (driver, "|", {}).size(), 3) << driver;

        ASSERT_TRUE (MessagePump::until ([&] { return screen.editor.getContent()->isInterfaceBuilt(); }));
        EXPECT_EQ (screen.editor.getContent()->getProperties()["activeRenderer"].toString(), "OpenGL");
    }
    EXPECT_EQ (StoredRendering::read (home).gpuCrashGuardState, "idle");
    EXPECT_EQ (StoredRendering::read (home).gpuRenderer, "OpenGL");
}

TEST (GpuGuardOnScreen, ErrorsInNineFramesThenACleanOneDoNotFallBack)
{
    TempHome home;
    FrameworkProcessor processor;
    processor.getSettingsStore()->gpuRenderer = "OpenGL";
    OpenGLEditorOnScreen screen (processor);
    // The interface is built (and the window resized) before the pattern starts, so no frame
    // of the pattern carries anything but the injected errors.
    ASSERT_TRUE (MessagePump::until ([&] { return screen.editor.getContent()->isInterfaceBuilt(); }));
    ASSERT_TRUE (MessagePump::until ([&] { return StoredRendering::read (home).gpuCrashGuardState == "active"; }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    // From the next frame on: nine with errors, one clean, again and again.
    const int start = screen.injector.framesPainted.load() + 1;
    screen.injector.leaveError = [start] (int frame) { return frame >= start && (frame - start) % 10 != 9; };
    ASSERT_TRUE (MessagePump::until ([&] { return screen.injector.framesPainted.load() > start + 60; }));

    EXPECT_EQ (screen.editor.getRendererName(), "OpenGL") << screen.injector.framesPainted.load() - start << " frames of the pattern";
    EXPECT_EQ (gpuModalsShown (screen.editor), 0);
    EXPECT_EQ (StoredRendering::read (home).gpuRenderer, "OpenGL");
}

TEST (GpuGuardOnScreen, AnErrorInEveryFrameFallsBackToSoftwareOnce)
{
    TempHome home;
    FrameworkProcessor processor;
    processor.getSettingsStore()->gpuRenderer = "OpenGL";
    OpenGLEditorOnScreen screen (processor);
    ASSERT_TRUE (MessagePump::until ([&] { return screen.editor.getContent()->isInterfaceBuilt(); }));
    ASSERT_TRUE (MessagePump::until ([&] { return StoredRendering::read (home).gpuCrashGuardState == "active"; }));

    screen.injector.leaveError = [] (int) { return true; };
    ASSERT_TRUE (MessagePump::until ([&] { return screen.editor.getRendererName() == "Software"; }));

    // The fallback ran once: settings and modal say so; closing the modal brings no second one
    // while the errors would go on if the context were still rendering.
    EXPECT_EQ (StoredRendering::read (home).gpuRenderer, "Software");
    EXPECT_EQ (StoredRendering::read (home).gpuCrashGuardState, "idle");
    ASSERT_EQ (gpuModalsShown (screen.editor), 1);
    auto& modal = screen.editor.getContent()->getModalManager().errorModal;
    EXPECT_EQ (modal->messageLabel.getText(), "GPU acceleration was disabled due to repeated rendering errors during this session.");
    EXPECT_EQ (screen.editor.getContent()->getProperties()["activeRenderer"].toString(), "Software");

    modal->onClose();
    const int framesAtClose = screen.injector.framesPainted.load();
    // Still painted, now in software, ten frames more: no second fallback.
    EXPECT_TRUE (MessagePump::until ([&] { return screen.injector.framesPainted.load() > framesAtClose + 10; }));
    EXPECT_EQ (gpuModalsShown (screen.editor), 0);
    EXPECT_EQ (screen.editor.getRendererName(), "Software");
}
