/*
 * Runs the editor's root component. The constructor shows a loading screen, applies the starting
 * zoom and starts the asynchronous theme load. A 16 ms timer then polls the loader until it
 * finishes, and either commits the theme and runs the build or shows an error modal. After the
 * build, themeChanged refreshes only palette-derived colours, while reapplyTheme re-reads the
 * whole theme and lays everything out again. Zoom is a transform over a fixed base size:
 * previewZoom applies it during a corner drag, commitZoom when it is stored, and Ctrl keys step it
 * by tenths.
 */
#include "FrameworkEditorContent.h"

#include "CreatePanelLinkHandler.h"
#include "EditorBaseSize.h"
#include "look-and-feels/LookAndFeelRegistry.h"
#include "theme/PanelImageCache.h"
#include "settings-window/GeneralSettingsTab.h"
#include "Product/ProductIdentity.h"
#include "processor/FrameworkProcessor.h"

#include <cmath>

// abCompareManager is declared before topBarManager, so the pointer handed to the top bar is
// already valid. The threshold updater's finder runs at call time, so it also finds sliders that
// the build creates later.
FrameworkEditorContent::FrameworkEditorContent (FrameworkProcessor& p, std::unique_ptr<AsyncThemeLoader> loader)
    : abCompareManager (std::make_unique<ABCompareManager> (p)),
      topBarManager (p, presetButtonLookAndFeel, topBarButtonLookAndFeel, abCompareManager.get()),
      menuController (p, topBarButtonLookAndFeel),
      themeLoader (std::move (loader)),
      processor (p),
      sliderManager (p),
      levelMeterManager (p),
      thresholdMeterUpdater ([this] (const juce::String& id) { return dynamic_cast<juce::Slider*> (sliderManager.findSliderByParameterID (id)); }, p),
      buttonManager (p)
{
    getProperties().set ("canvasBackgroundOwner", true);
    // The member defaults (836 × 450) hold only until computeBaseSize replaces them during the
    // build.
    setSize (baseWidth, baseHeight);

    // The loading screen is the only child until the build; resized keeps it covering the whole
    // component.
    loadingScreen = std::make_unique<LoadingScreenModal>();
    loadingScreen->setBounds (getLocalBounds());
    addAndMakeVisible (*loadingScreen);
    // At the zoom the interface will open with from the start, so that the window the host
    // makes for the editor already has the editor's size (no zoom listener is installed yet:
    // nothing is stored). The build applies it again once the theme has loaded.
    applyInitialZoom();

    // With the default null argument, a default-constructed loader is used.
    if (themeLoader == nullptr)
        themeLoader = std::make_unique<AsyncThemeLoader>();
    themeLoader->startLoading();
    // The timer fires roughly sixty times a second; timerCallback stops it once the loader reports
    // finished.
    startTimer (16);

    // The listener is registered before any commit, so themeChanged also fires for the first load;
    // the destructor removes it.
    Theme::ThemeManager::getInstance().addListener (this);

    // The guard means a confirmation requested after this editor is gone shows nothing, and
    // replace is never called.
    menuController.confirmReplace = [safeThis = juce::Component::SafePointer<FrameworkEditorContent> (this)] (
                                        const juce::File& existing, std::function<void()> replace)
    {
        if (safeThis != nullptr)
            safeThis->modalManager.showReplaceModal (existing.getFileNameWithoutExtension(), std::move (replace));
    };
}

FrameworkEditorContent::~FrameworkEditorContent()
{
    Theme::ThemeManager::getInstance().removeListener (this);
    // This drops the lambda that installSettingsErrorCallback gave the settings store.
    processor.getSettingsStore()->errorCallback = nullptr;
    // A menu left open must not outlive the buttons and look-and-feel it points at.
    juce::PopupMenu::dismissAllActiveMenus();
    // The timer is stopped before the loader is reset; timerCallback also copes with a null
    // loader.
    stopTimer();
    // Waits for a load still in progress; its pending theme is dropped, never committed.
    themeLoader.reset();
    clearLookAndFeelCaches (this);
    Theme::clearPanelImageCaches();
}

//==============================================================================
void FrameworkEditorContent::timerCallback()
{
    // With no loader there is nothing to poll, so the timer is stopped rather than left firing.
    if (themeLoader == nullptr)
    {
        stopTimer();
        return;
    }
    if (! themeLoader->isFinished())
        return;

    // The timer is stopped before handling either outcome, so the build or the error modal happens
    // once per load.
    stopTimer();
    if (themeLoader->succeeded())
    {
        // The theme is committed here, on the message thread, right before the build reads it.
        themeLoader->commitOnMessageThread();
        onThemeLoadingComplete();
    }
    else
    {
        // On failure the interface is never built, so interfaceBuilt stays false and the managers
        // are never refreshed.
        showThemeLoadingError();
    }
}

void FrameworkEditorContent::showThemeLoadingError()
{
    // The message is read before hideLoadingScreen runs; the loader itself is kept.
    const auto details = themeLoader->getErrorMessage();
    hideLoadingScreen();
    // The owner is set here because setUpAboutTexts, which sets it on success, never runs on this
    // path.
    modalManager.owner = this;
    modalManager.showErrorModal ("Theme Loading Error", "Failed to load theme system.", details);
}

void FrameworkEditorContent::hideLoadingScreen()
{
    // Calling this twice is harmless; the layout and repaint still run.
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
    // The first load's commit may come from the loader's task; painting belongs on the message thread.
    if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        // The call is re-posted to the message thread; if the editor is deleted before the message
        // runs, the SafePointer drops it.
        juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<FrameworkEditorContent> (this)]
        {
            if (safeThis != nullptr)
                safeThis->themeChanged();
        });
        return;
    }
    // A palette change, or a theme committed by another editor (which loads the same theme
    // when it opens): nothing is rebuilt, re-themed or laid out again. Almost everything
    // resolves its colours as it paints; what resolved a palette colour once is refreshed.
    refreshPaletteColours();
    repaint();
}

void FrameworkEditorContent::refreshPaletteColours()
{
    // Display components that do not listen to the theme themselves (the background) take
    // palette changes from here.
    for (auto& component : guiComponents)
        if (dynamic_cast<Theme::ThemeManager::Listener*> (component.get()) == nullptr)
            component->applyTheme();
    // interfaceBuilt is set only at the end of onThemeLoadingComplete, so palette changes arriving
    // before or during the build stop after the display components.
    if (! interfaceBuilt)
        return;
    topBarManager.applyPluginNameStyle();
    sliderManager.refreshSliderColours();
    buttonManager.refreshButtonColours();
    levelMeterManager.refreshMeterColours();
    for (const auto& panel : panelManager.getPanels())
        panel->refreshColours();
    Actions::CreatePanelLinkHandler::refreshLinkColours (*this);
}

ThemeDebugReport::Outcome FrameworkEditorContent::writeThemeDebugInfo()
{
    // The callback appends the action manager's state to the report text.
    return themeController.writeDebugInfo (sliderManager.getSliderComponents(), [this] (juce::String& text) { actionManager.dumpDebugInfo (text); });
}

void FrameworkEditorContent::reapplyTheme()
{
    topBarManager.applyPluginNameStyle();
    sliderManager.refreshSliderThemes();
    buttonManager.reapplyTheme();
    levelMeterManager.refreshAllMeters();
    auto& theme = Theme::ThemeManager::getInstance();
    // A panel with no definition under its name in the current theme keeps what it had.
    for (const auto& panel : panelManager.getPanels())
        if (const auto* definition = theme.findPanelDefinition (panel->getName()))
            panel->applyDefinition (*definition);
    // Only actions run by the "DrawImage" and "CreatePanelLink" handlers are re-run.
    actionManager.runActionsWithHandler ("DrawImage");
    actionManager.runActionsWithHandler ("CreatePanelLink");
    // Unlike refreshPaletteColours, this applies the theme to every display component, listeners
    // included.
    for (auto& component : guiComponents)
        component->applyTheme();
    // The layout follows the theme pass because the strip height and edge padding come from the
    // theme.
    resized();
    repaint();
}

void FrameworkEditorContent::visibilityChanged()
{
    // Both hide paths end in closeOpenPopups: this one when the editor is hidden,
    // parentHierarchyChanged when it stops showing.
    if (! isVisible())
        closeOpenPopups();
}

void FrameworkEditorContent::parentHierarchyChanged()
{
    if (! isShowing())
        closeOpenPopups();
}

void FrameworkEditorContent::closeOpenPopups()
{
    // Each control is null before createTopBar runs, or when the top bar made none.
    if (topBarManager.oversamplingControl != nullptr)
        topBarManager.oversamplingControl->closeMenu();
    if (topBarManager.autoGainControl != nullptr)
        topBarManager.autoGainControl->closeAdvancedMenu();
    // The A/B popup is a window of its own too; it must not float on after the editor hides.
    if (topBarManager.abCompareControl != nullptr)
        topBarManager.abCompareControl->closeABCompareMenu();
    // Any remaining JUCE popup menus, such as the settings and preset menus, are dismissed last.
    juce::PopupMenu::dismissAllActiveMenus();
}

//==============================================================================
void FrameworkEditorContent::showErrorModal (const juce::String& title, const juce::String& message, const juce::String& details)
{
    modalManager.showErrorModal (title, message, details);
}

ErrorCallback FrameworkEditorContent::errorCallback()
{
    // Preset code may report errors after this editor is gone; such calls then do nothing.
    return [safeThis = juce::Component::SafePointer<FrameworkEditorContent> (this)] (const juce::String& title,
                                                                                 const juce::String& message,
                                                                                 const juce::String& details)
    {
        if (safeThis != nullptr)
            safeThis->showErrorModal (title, message, details);
    };
}

void FrameworkEditorContent::showSettingsMenu()
{
    // The items' actions run after the menu has closed, when this editor may be gone.
    juce::Component::SafePointer<FrameworkEditorContent> safeThis (this);
    menuController.showSettingsMenu (
        topBarManager.settingsButton.get(),
        [safeThis] (float zoom)
        {
            if (safeThis != nullptr)
                safeThis->zoomController.setZoom (zoom);
        },
        [safeThis]
        {
            // The About item does nothing while a settings window is open; the General item calls
            // showDialog regardless.
            if (safeThis != nullptr && safeThis->settingsDialog.window == nullptr)
                safeThis->settingsDialog.showDialog ("about");
        },
        [safeThis]
        {
            if (safeThis != nullptr)
                safeThis->settingsDialog.showDialog ("general");
        },
        zoomController.zoom);
}

void FrameworkEditorContent::showPresetMenu()
{
    menuController.showPresetMenu (topBarManager.presetBar.get(), errorCallback());
}

void FrameworkEditorContent::showPresetFunctionsMenu()
{
    menuController.showPresetFunctionsMenu (topBarManager.presetBar.get(), errorCallback());
}

//==============================================================================
void FrameworkEditorContent::setActiveRenderer (const juce::String& name)
{
    // The name is kept in two places; neither assignment repaints anything.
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
    // Unlike commitZoom, the processor's zoom and the settings tab are left alone. The
    // isDraggingZoom flag keeps paintCanvas from decoding a new background variant.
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
    // applyInitialZoom reads this value back when an editor opens.
    processor.setEditorZoom (zoom);
    // Once the flag is cleared, the next paint may pick the background variant that matches the
    // zoom.
    getProperties().remove ("isDraggingZoom");
    // When the settings window is open, its General tab follows the new zoom.
    if (settingsDialog.window != nullptr)
        if (auto* general = settingsDialog.window->getContent()->getGeneralTab())
            general->setCurrentZoom (zoom);
    repaint();
    if (onZoomChanged)
        onZoomChanged (zoom);
}

namespace
{
    /** A zoom key's step, kept on the tenths where it lands near one: float steps drift, and
        twenty-five of them from 50 % would stop at 299.99993 % (a window a pixel short). */
    float zoomStep (float zoom, float step)
    {
        const float next = zoom + step;
        const float tenth = std::round (next * 10.0f) / 10.0f;
        // For example, 1.0 + 0.1 is about 1.1000000238 and snaps to 1.1f. But 1.25 rounds to the
        // tenth 1.3, which is 0.05 away, so 1.25 is kept.
        return std::abs (next - tenth) < 0.001f ? tenth : next;
    }
}

bool FrameworkEditorContent::keyPressed (const juce::KeyPress& key)
{
    // Keys without Ctrl return false, so they pass on to the parent or host.
    if (! key.getModifiers().isCtrlDown())
        return false;

    const auto character = key.getTextCharacter();
    // '=' is accepted as well, since it shares the plus key. zoomController.setZoom reaches
    // commitZoom through the listener installed by createZoomCorner.
    if (key.getKeyCode() == juce::KeyPress::numberPadAdd || character == '+' || character == '=')
        zoomController.setZoom (zoomStep (zoomController.zoom, 0.1f));
    else if (key.getKeyCode() == juce::KeyPress::numberPadSubtract || character == '-')
        zoomController.setZoom (zoomStep (zoomController.zoom, -0.1f));
    else if (character == '0')
        zoomController.setZoom (1.0f);
    else
        return false;
    // A handled zoom key is consumed.
    return true;
}

//==============================================================================
int FrameworkEditorContent::topStripHeight() const
{
    // The theme's height defaults to 56 and is capped by the component's height; a 40-pixel-high
    // component gets 40.
    return juce::jmin (getHeight(), Theme::ThemeManager::getInstance().topBar.height.value_or (56));
}

juce::Rectangle<int> FrameworkEditorContent::contentArea() const
{
    const int edge = Theme::ThemeManager::getInstance().global.edgePadding.value_or (0);
    const int strip = topStripHeight();
    // For example, at 836 × 450 with a strip of 56 and padding of 8, this gives {8, 64, 820, 378}.
    // jmax keeps width and height from going negative when the padding is too large.
    return { edge, strip + edge, juce::jmax (0, getWidth() - 2 * edge), juce::jmax (0, getHeight() - strip - 2 * edge) };
}

void FrameworkEditorContent::paint (juce::Graphics& g)
{
    auto& theme = Theme::ThemeManager::getInstance();
    const int strip = topStripHeight();

    g.setColour (theme.resolveColour (theme.topBar.backgroundColor, juce::Colour (0xff141414)));
    g.fillRect (0, 0, getWidth(), strip);
    // The canvas is drawn after the strip fill, so a background image covers the strip too.
    paintCanvas (g, strip);
}

void FrameworkEditorContent::paintCanvas (juce::Graphics& g, int strip)
{
    auto& theme = Theme::ThemeManager::getInstance();
    const auto& global = theme.global;
    const int w = getWidth();
    const int h = getHeight();

    // A found, valid image fills the whole component and returns, so neither the gradient nor the
    // dither is drawn.
    if (global.canvasBackgroundImage.has_value() && global.canvasBackgroundImage->name.isNotEmpty())
    {
        if (auto* asset = theme.assets.findAsset (global.canvasBackgroundImage->name))
        {
            // No new size variant is decoded while the zoom corner is being dragged.
            const auto image = asset->variants.empty()
                                   ? asset->image
                                   : asset->getImageForScale (zoomController.zoom, ! getProperties().contains ("isDraggingZoom"));
            // A missing asset or an invalid image falls through to the gradient.
            if (image.isValid())
            {
                g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
                return;
            }
        }
    }

    const float alpha = juce::jlimit (0.0f, 1.0f, global.backgroundGradientAlpha.value_or (1.0f));
    const auto withCanvasAlpha = [alpha] (juce::Colour colour)
    {
        // The theme alpha scales each colour's own alpha. For example, alpha 255 at 0.5 gives
        // roundToInt(127.5) = 128.
        return colour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt ((float) colour.getAlpha() * alpha)));
    };
    const auto top = withCanvasAlpha (theme.resolveColour (global.backgroundGradientTop, juce::Colour (0xff232323)));
    const auto bottom = withCanvasAlpha (theme.resolveColour (global.backgroundGradientBottom, juce::Colour (0xff0e0d0e)));
    // The gradient starts below the strip; topStripHeight never exceeds the height, so this area
    // is never negative.
    const juce::Rectangle<int> area (0, strip, w, h - strip);

    g.setGradientFill (juce::ColourGradient::vertical (top, (float) strip, bottom, (float) h));
    g.fillRect (area);

    if (global.canvasDitherImage.has_value() && global.canvasDitherImage->name.isNotEmpty())
    {
        if (auto* dither = theme.assets.findAsset (global.canvasDitherImage->name); dither != nullptr && dither->image.isValid())
        {
            // The saved state keeps the 2 % tiled fill from leaking into later drawing.
            juce::Graphics::ScopedSaveState state (g);
            g.setTiledImageFill (dither->image, 0, 0, 0.02f);
            g.fillRect (area);
        }
    }
}

void FrameworkEditorContent::resized()
{
    if (loadingScreen != nullptr)
        loadingScreen->setBounds (getLocalBounds());

    for (auto& component : guiComponents)
        if (component->fillsParent())
            component->setBounds (getLocalBounds());

    const int strip = topStripHeight();
    topBarBackdrop.setBounds (0, 0, getWidth(), strip);
    // The divider occupies the strip's last two rows.
    topBarBottomDivider.setBounds (0, strip - 2, getWidth(), 2);
    topBarManager.layoutComponents ({ 0, 0, getWidth(), strip }, getWidth());
    if (zoomController.corner != nullptr)
        zoomController.corner->setBounds (getWidth() - 20, getHeight() - 20, 20, 20);

    const auto area = contentArea();
    // Panels are laid out first, and components are moved into panels only after every manager has
    // placed its controls.
    panelManager.layoutPanels (area);
    GUIComponents::groupComponentsByPanel (guiComponents, &panelManager, area);
    buttonManager.layoutButtons (area);
    levelMeterManager.layoutMeters (area);
    sliderManager.layoutSliders (area);
    panelManager.reparentComponentsToPanels (*this);
}

//==============================================================================
void FrameworkEditorContent::TopBarBackdrop::paint (juce::Graphics& g)
{
    // The shade runs from 30 % black at the top to 10 % at the bottom.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.3f), 0.0f,
                                                       juce::Colours::black.withAlpha (0.1f), (float) getHeight()));
    g.fillAll();
}

void FrameworkEditorContent::TopBarBottomDivider::paint (juce::Graphics& g)
{
    // Below two pixels nothing is drawn. Otherwise the top row is dark grey and the bottom row
    // black.
    if (getHeight() < 2)
        return;
    g.setColour (juce::Colour (0xff171717));
    g.fillRect (0, 0, getWidth(), 1);
    g.setColour (juce::Colours::black);
    g.fillRect (0, 1, getWidth(), 1);
}
