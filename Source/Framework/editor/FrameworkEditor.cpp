#include "FrameworkEditor.h"

#include "X11ColormapRelease.h"
#include "processor/FrameworkProcessor.h"

using namespace juce::gl;

GpuCrashGuard::Settings FrameworkEditor::renderingSettings (FrameworkProcessor& p)
{
    auto& store = *p.getSettingsStore();
    return { store.gpuRenderer, store.gpuCrashGuardState, store.gpuDriverInfo, [&store] { store.save(); } };
}

FrameworkEditor::FrameworkEditor (FrameworkProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      crashGuard (renderingSettings (p))
{
    // Before any window of this editor exists.
    X11ColormapRelease::install();

    rendererName = crashGuard.chooseRenderer();
    crashDetected = crashGuard.crashWasDetected();
    if (crashDetected)
        crashReason = "crash";

    content = std::make_unique<FrameworkEditorContent> (p);
    content->setActiveRenderer (rendererName);

    if (crashDetected)
    {
        content->onLoadingComplete = [safeThis = juce::Component::SafePointer<FrameworkEditor> (this), reason = crashReason]
        {
            if (safeThis != nullptr && safeThis->content != nullptr)
                safeThis->content->showGpuDisabledModal (reason);
        };
    }

    // The handler ignores the value it gets: the controller's zoom is the one in force.
    content->onZoomChanged = [this] (float) { applySizeRule(); };

    addAndMakeVisible (*content);
    applySizeRule();

    if (rendererName == "OpenGL")
    {
        crashGuard.beginAttaching();
        openGLContext.setRenderer (this);
        openGLContext.attachTo (*this);
    }
}

FrameworkEditor::~FrameworkEditor()
{
    if (rendererName == "OpenGL")
    {
        crashGuard.editorClosing();
        openGLContext.detach();
    }
    // The content's teardown runs while the editor is still whole.
    content.reset();
}

void FrameworkEditor::applySizeRule()
{
    if (content == nullptr)
        return;
    const float zoom = content->getZoomController().zoom;
    setSize ((int) ((float) content->getBaseWidth() * zoom), (int) ((float) content->getBaseHeight() * zoom));
}

void FrameworkEditor::resized()
{
    if (content != nullptr)
        content->setBounds (0, 0, content->getBaseWidth(), content->getBaseHeight());
}

void FrameworkEditor::setScaleFactor (float newScale)
{
    // The base class keeps its own copy of the host's transform and checks it at every resize.
    juce::AudioProcessorEditor::setScaleFactor (newScale);
    hostScaleTransform = juce::AffineTransform::scale (newScale);
    setTransform (hostScaleTransform);
    applySizeRule();
}

//==============================================================================
// Render thread: only GL, the two atomics and messages posted to the message thread.

void FrameworkEditor::newOpenGLContextCreated()
{
    const auto text = [] (GLenum name)
    {
        const auto* value = reinterpret_cast<const char*> (glGetString (name));
        return value != nullptr ? juce::String (value) : juce::String ("Unknown");
    };
    const auto driver = text (GL_VENDOR) + " | " + text (GL_RENDERER) + " | " + text (GL_VERSION);

    while (glGetError() != GL_NO_ERROR) {}

    juce::MessageManager::callAsync ([safeThis = safeThis, driver]
    {
        if (safeThis != nullptr)
            safeThis->crashGuard.contextCreated (driver);
    });
}

void FrameworkEditor::paintOverChildren (juce::Graphics&)
{
    // JUCE renders a frame as: renderOpenGL, then the components, then its own checks of the
    // context's profile, which read (and so clear) the GL error flag. An error left by the
    // components' painting would never reach renderOpenGL, so it is noted here, at the end of
    // the painting on the render thread.
    if (juce::OpenGLContext::getCurrentContext() != &openGLContext)
        return;
    bool error = false;
    while (glGetError() != GL_NO_ERROR)
        error = true;
    if (error)
        glErrorWhilePainting = true;
}

void FrameworkEditor::renderOpenGL()
{
    if (glFallbackPosted.load())
        return;

    bool error = glErrorWhilePainting.exchange (false);
    while (glGetError() != GL_NO_ERROR)
        error = true;

    if (! error)
    {
        glErrorFrameCount = 0;
        return;
    }
    if (++glErrorFrameCount >= errorFramesBeforeFallback && ! glFallbackPosted.exchange (true))
    {
        juce::MessageManager::callAsync ([safeThis = safeThis]
        {
            if (safeThis != nullptr)
                safeThis->fallBackToSoftwareRenderer ("errors");
        });
    }
}

//==============================================================================
void FrameworkEditor::fallBackToSoftwareRenderer (const juce::String& reason)
{
    if (rendererName == "Software")
        return;
    if (rendererName == "OpenGL")
        openGLContext.detach();
    rendererName = "Software";

    if (content != nullptr)
        content->setActiveRenderer ("Software");
    crashGuard.fallBackToSoftware();
    if (content != nullptr)
        content->showGpuDisabledModal (reason);
}
