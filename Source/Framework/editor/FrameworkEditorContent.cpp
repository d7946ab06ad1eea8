#include "FrameworkEditorContent.h"

#include "EditorBaseSize.h"
#include "settings-window/GeneralSettingsTab.h"
#include "Product/ProductIdentity.h"
#include "processor/FrameworkProcessor.h"

FrameworkEditorContent::FrameworkEditorContent (FrameworkProcessor& p, std::unique_ptr<AsyncThemeLoader> loader)
    : themeLoader (std::move (loader)), processor (p)
{
    getProperties().set ("canvasBackgroundOwner", true);
    setSize (baseWidth, baseHeight);

    loadingScreen = std::make_unique<LoadingScreenModal>();
    loadingScreen->setBounds (getLocalBounds());
    addAndMakeVisible (*loadingScreen);

    if (themeLoader == nullptr)
        themeLoader = std::make_unique<AsyncThemeLoader>();
    themeLoader->startLoading();
    startTimer (16);

    Theme::ThemeManager::getInstance().addListener (this);
}

FrameworkEditorContent::~FrameworkEditorContent()
{
    Theme::ThemeManager::getInstance().removeListener (this);
    processor.getSettingsStore()->errorCallback = nullptr;
    stopTimer();
    // Waits for a load still in progress; its pending theme is dropped, never committed.
    themeLoader.reset();
    // The process-wide look-and-feel caches and the panels' image caches forget this
    // editor's components here once those exist.
}

//==============================================================================
void FrameworkEditorContent::timerCallback()
{
    if (themeLoader == nullptr)
    {
        stopTimer();
        return;
    }
    if (! themeLoader->isFinished())
        return;

    stopTimer();
    if (themeLoader->succeeded())
    {
        // The theme is committed here, on the message thread, right before the build reads it.
        themeLoader->commitOnMessageThread();
        onThemeLoadingComplete();
    }
    else
    {
        showThemeLoadingError();
    }
}

void FrameworkEditorContent::showThemeLoadingError()
{
    const auto details = themeLoader->getErrorMessage();
    hideLoadingScreen();
    modalManager.owner = this;
    modalManager.showErrorModal ("Theme Loading Error", "Failed to load theme system.", details);
}

void FrameworkEditorContent::hideLoadingScreen()
{
    if (loadingScreen != nullptr)
    {
        removeChildComponent (loadingScreen.get());
        loadingScreen.reset();
    }
    resized();
    repaint();
}

void FrameworkEditorContent::themeChanged()
{
    repaint();
}

//==============================================================================
void FrameworkEditorContent::setActiveRenderer (const juce::String& name)
{
    getProperties().set ("activeRenderer", name);
    settingsDialog.activeRenderer = name;
}

void FrameworkEditorContent::showGpuDisabledModal (const juce::String& reason)
{
    modalManager.showErrorModal ("GPU Acceleration Disabled",
                                 reason == "crash"
                                     ? "GPU acceleration was automatically disabled because a crash was detected during the previous session."
                                     : "GPU acceleration was disabled due to repeated rendering errors during this session.",
                                 "You can re-enable it in Settings > Rendering.");
}

//==============================================================================
void FrameworkEditorContent::previewZoom (float zoom)
{
    setTransform (juce::AffineTransform::scale (zoom));
    getProperties().set ("currentZoom", (double) zoom);
    getProperties().set ("isDraggingZoom", true);
    if (onZoomChanged)
        onZoomChanged (zoom);
}

void FrameworkEditorContent::commitZoom (float zoom)
{
    setTransform (juce::AffineTransform::scale (zoom));
    getProperties().set ("currentZoom", (double) zoom);
    processor.setEditorZoom (zoom);
    getProperties().remove ("isDraggingZoom");
    if (settingsDialog.window != nullptr)
        if (auto* general = settingsDialog.window->getContent()->getGeneralTab())
            general->setCurrentZoom (zoom);
    repaint();
    if (onZoomChanged)
        onZoomChanged (zoom);
}

bool FrameworkEditorContent::keyPressed (const juce::KeyPress& key)
{
    if (! key.getModifiers().isCtrlDown())
        return false;

    const auto character = key.getTextCharacter();
    if (key.getKeyCode() == juce::KeyPress::numberPadAdd || character == '+' || character == '=')
        zoomController.setZoom (zoomController.zoom + 0.1f);
    else if (key.getKeyCode() == juce::KeyPress::numberPadSubtract || character == '-')
        zoomController.setZoom (zoomController.zoom - 0.1f);
    else if (character == '0')
        zoomController.setZoom (1.0f);
    else
        return false;
    return true;
}

//==============================================================================
void FrameworkEditorContent::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const int strip = juce::jmin (h, 56);

    g.setColour (juce::Colour (0xff141414));
    g.fillRect (0, 0, w, strip);

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff232323), (float) strip,
                                                       juce::Colour (0xff0e0d0e), (float) h));
    g.fillRect (0, strip, w, h - strip);
}

void FrameworkEditorContent::resized()
{
    if (loadingScreen != nullptr)
        loadingScreen->setBounds (getLocalBounds());
}
