// The background capture on a real OpenGL context: a child painted by JUCE's OpenGL renderer
// reads the pixels already drawn under it back from the framebuffer, rows and colour
// channels in the image's order, at the size the caller asked for.

#include "look-and-feels/BackgroundCapture.h"
#include "support/MessagePump.h"

#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <mutex>

namespace
{
    /** Paints, on the render thread, a capture of what lies under it. */
    struct Probe : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            // As the filmstrip looks do: a snapshot of the parent paints this child too.
            if (getProperties().getWithDefault ("capturingSnapshot", false))
                return;

            const bool throughOpenGL = juce::OpenGLContext::getCurrentContext() != nullptr;

            getProperties().set ("capturingSnapshot", true);
            auto image = captureComponentBackground (g, getParentComponent(), getBoundsInParent(), 2.0f);
            getProperties().remove ("capturingSnapshot");
            if (throughOpenGL)
            {
                const std::lock_guard<std::mutex> lock (mutex);
                captured = image.createCopy();
            }
        }

        std::mutex mutex;
        juce::Image captured;  // the last capture made on the render thread
    };

    /** Black, with a yellow top-right quarter and a red bottom-right quarter. */
    struct Scene : juce::Component
    {
        Scene()
        {
            addAndMakeVisible (probe);
            probe.setBounds (100, 50, 80, 40);  // straddles all three colours
            setBounds (300, 200, 240, 140);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::black);
            g.setColour (juce::Colours::yellow);
            g.fillRect (140, 0, 100, 70);
            g.setColour (juce::Colours::red);
            g.fillRect (140, 70, 100, 70);
        }

        Probe probe;
    };
}

TEST (BackgroundCaptureOnScreen, ReadsTheFramebufferUnderAChildPaintedThroughOpenGL)
{
    Scene scene;
    juce::OpenGLContext context;
    context.attachTo (scene);
    scene.addToDesktop (0);
    scene.setVisible (true);

    const auto capture = [&scene]
    {
        const std::lock_guard<std::mutex> lock (scene.probe.mutex);
        return scene.probe.captured;
    };
    ASSERT_TRUE (MessagePump::until ([&] { return capture().isValid(); })) << "no paint through OpenGL";

    const auto image = capture();
    context.detach();
    ASSERT_EQ (image.getWidth(), 160);   // 80 x 40 at scale 2
    ASSERT_EQ (image.getHeight(), 80);

    // Probe spans x 100..180 (yellow/red from 140) and y 50..90 (red from 70).
    const auto at = [&image] (int sceneX, int sceneY) { return image.getPixelAt ((sceneX - 100) * 2 + 1, (sceneY - 50) * 2 + 1); };
    EXPECT_EQ (at (110, 55), juce::Colours::black);
    EXPECT_EQ (at (170, 55), juce::Colours::yellow);   // top rows stay at the top
    EXPECT_EQ (at (170, 85), juce::Colours::red);      // red keeps its channel order
    EXPECT_EQ (at (110, 85), juce::Colours::black);
}
