#pragma once

#include "FrameworkEditorContent.h"
#include "GpuCrashGuard.h"
#include "gui-components/FrameClockTimer.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <memory>

class FrameworkProcessor;

/** The plug-in's editor window. Owns the content, sizes itself to the content's base size
    times the zoom, and draws either through JUCE's software renderer or an OpenGL context,
    under a crash guard kept in settings.xml ("Rendering"): an editor that died while its
    context was attached, or a context that keeps producing GL errors, switches GPU rendering
    off for good and tells the user why. */
class FrameworkEditor : public juce::AudioProcessorEditor,
                        public juce::OpenGLRenderer
{
public:
    explicit FrameworkEditor (FrameworkProcessor& processor);
    ~FrameworkEditor() override;

    void resized() override;
    void setScaleFactor (float newScale) override;
    void paintOverChildren (juce::Graphics&) override;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override {}

    FrameworkEditorContent* getContent() noexcept { return content.get(); }
    const juce::String& getRendererName() const noexcept { return rendererName; }

    /** Consecutive frames that ended with a pending GL error before this one falls back. */
    static constexpr int errorFramesBeforeFallback = 10;

private:
    void applySizeRule();
    void fallBackToSoftwareRenderer (const juce::String& reason);
    static GpuCrashGuard::Settings renderingSettings (FrameworkProcessor&);

    std::unique_ptr<FrameworkEditorContent> content;
    juce::AffineTransform hostScaleTransform;
    juce::String rendererName { "Software" };
    FrameworkProcessor& processor;
    GpuCrashGuard crashGuard;
    juce::OpenGLContext openGLContext;
    std::atomic<int> glErrorFrameCount { 0 };
    std::atomic<bool> glFallbackPosted { false };
    // Set on the render thread when the frame's painting left a GL error (see paintOverChildren).
    std::atomic<bool> glErrorWhilePainting { false };
    bool crashDetected = false;
    juce::String crashReason;
    // Made on the message thread; the render thread only copies it into its posted calls.
    const juce::Component::SafePointer<FrameworkEditor> safeThis { this };
    // The editor's pollers and animations tick with its display's refresh, which wakes the
    // window anyway, instead of on timers of their own.
    FrameClockDriver clockDriver { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameworkEditor)
};
