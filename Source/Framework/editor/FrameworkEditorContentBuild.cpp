// FrameworkEditorContent: building the interface once the theme has loaded.

#include "FrameworkEditorContent.h"

#include "ActionsFile.h"
#include "BuiltInActionHandlers.h"
#include "EditorBaseSize.h"
#include "MeterGroupTitle.h"
#include "Product/ProductIdentity.h"
#include "processor/FrameworkProcessor.h"

void FrameworkEditorContent::onThemeLoadingComplete()
{
    // The order matters: user colours before any theme look-up, panels before the managers
    // that place components into them, sliders before the buttons and threshold meters that
    // link to them, size and zoom once every component exists.
    applyUserColours();
    // A running palette and the display components exist before the update checker or the actions.
    createThemeComponents();
    createUpdateChecker();
    loadActions();
    setUpAboutTexts();
    installSettingsErrorCallback();
    createTopBar();
    createZoomCorner();
    createPanelsAndAddThemeComponents();
    addTopBarLayers();
    createSliders();
    setUpThresholdMeters();
    createButtons();
    createMeters();
    setupMeterTooltips();
    computeBaseSize();
    applyBaseSize();
    enableZoomKeys();
    registerWithActions();
    connectSettingsDialog();
    // This is the second call; createZoomCorner has now installed the zoom listeners, so this time
    // the controller's change reaches commitZoom.
    applyInitialZoom();
    disableBackgroundSnapshots();
    hideLoadingScreen();
    // The flag is set after the loading screen goes, so only from here on does
    // refreshPaletteColours touch the managers.
    interfaceBuilt = true;
    scheduleFirstUpdateCheck();
    // The callback runs last, once the interface is visible and marked as built.
    notifyLoadingComplete();
}

void FrameworkEditorContent::applyUserColours()
{
    const auto& store = *processor.getSettingsStore();
    const std::pair<const char*, std::uint32_t> colours[] = {
        { "accentPrimary", store.accentPrimary },
        { "accentSecondary", store.accentSecondary },
        { "textBody", store.textBody },
        { "backgroundGradientBottom", store.backgroundGradientBottom },
    };
    for (const auto& [name, argb] : colours)
        if (argb != 0)
            Theme::ThemeManager::getInstance().setPaletteColour (name, juce::Colour (argb));
}

void FrameworkEditorContent::createThemeComponents()
{
    // Clearing first keeps a repeated build from duplicating components. With no type tree, the
    // list stays empty and the loop below does nothing.
    guiComponents.clear();
    if (auto tree = GUIComponents::buildComponentTypeTree())
    {
        GUIComponents::instantiateComponentTree (guiComponents, tree.get());
        GUIComponents::sortComponentsByOrder (guiComponents);
        for (auto& component : guiComponents)
        {
            // Each component gets the processor before it is initialised.
            component->setProcessor (&processor);
            component->initialise();
        }
    }
    for (auto& component : guiComponents)
        component->applyTheme();
}

void FrameworkEditorContent::createUpdateChecker()
{
    // The old checker is dropped first. A custom factory takes precedence and may return null,
    // which scheduleFirstUpdateCheck tolerates.
    updateChecker.reset();
    if (makeUpdateChecker)
    {
        updateChecker = makeUpdateChecker();
        return;
    }
    // The plugin name is lowercased with spaces removed: "Big Comp" gives "bigcomp.txt", appended
    // after a slash to the endpoint.
    const auto fileName = juce::String (ProductIdentity::pluginName).toLowerCase().removeCharacters (" ") + ".txt";
    updateChecker = std::make_unique<UpdateChecker> (ProductIdentity::version,
                                                     juce::String (ProductIdentity::updateEndpoint) + "/" + fileName,
                                                     processor.getSettingsStore()->settingsFile);
}

void FrameworkEditorContent::loadActions()
{
    // Mirror sliders follow parameter sliders or buttons; the slider manager keeps them.
    virtualSliderSources.sliderManager = &sliderManager;
    // Buttons do not exist until createButtons, so the lookup happens when the lambda is called.
    virtualSliderSources.findButton = [this] (const juce::String& id) { return buttonManager.findButtonByThemeLookupID (id); };
    Actions::registerBuiltInHandlers (actionManager, this, &sliderManager, &buttonManager, &settingsDialog, &virtualSliderSources);
    // Handlers are registered before the actions file at the theme's path is read.
    Actions::loadActionsFile (actionManager, themeController.themeFilePath);
}

void FrameworkEditorContent::setUpAboutTexts()
{
    // The owner is set before installSettingsErrorCallback can route store errors into modals.
    modalManager.owner = this;
    modalManager.setAboutInfo (ProductIdentity::pluginName, ProductIdentity::version,
                               ProductIdentity::makerName, ProductIdentity::makerWebsite);
}

void FrameworkEditorContent::installSettingsErrorCallback()
{
    // The SafePointer guards this lambda, and the destructor clears it.
    processor.getSettingsStore()->errorCallback =
        [safeThis = juce::Component::SafePointer<FrameworkEditorContent> (this)] (const juce::String& title,
                                                                                const juce::String& message,
                                                                                const juce::String& details)
    {
        if (safeThis != nullptr)
            safeThis->modalManager.showErrorModal (title, message, details);
    };
}

void FrameworkEditorContent::createTopBar()
{
    topBarManager.createComponents();
    // settingsButton is used without a null check, so createComponents must always make it; the
    // corner button is optional.
    topBarManager.settingsButton->onClick = [this] { showSettingsMenu(); };
    if (auto* corner = topBarManager.getCornerButton())
        corner->onClick = [this]
        {
            if (settingsDialog.window == nullptr)
                settingsDialog.showDialog ("about");
        };
    topBarManager.setPresetCallbacks ([this] { showPresetMenu(); }, [this] { showPresetFunctionsMenu(); }, errorCallback());
    if (auto* oversampling = topBarManager.oversamplingControl.get())
        oversampling->onAdvancedClicked = [this]
        {
            // As with the About dialog, the oversampling page opens only when no settings window
            // is open.
            if (settingsDialog.window == nullptr)
                settingsDialog.showDialog ("oversampling");
        };
}

void FrameworkEditorContent::createZoomCorner()
{
    // Before this point, zoom changes notify nothing; from here, previews and commits go to
    // previewZoom and commitZoom.
    addAndMakeVisible (zoomController.createScalableCorner());
    zoomController.previewListener = [this] (float zoom) { previewZoom (zoom); };
    zoomController.zoomListener = [this] (float zoom) { commitZoom (zoom); };
}

void FrameworkEditorContent::createPanelsAndAddThemeComponents()
{
    panelManager.createPanels();
    for (const auto& panel : panelManager.getPanels())
        addAndMakeVisible (*panel);
    levelMeterManager.panelManager = &panelManager;
    // The other managers get the panel manager once they exist.

    for (auto& component : guiComponents)
        addAndMakeVisible (*component);
    // Walking back from the last, the lowest z-order ends up backmost (the animated background).
    for (auto it = guiComponents.rbegin(); it != guiComponents.rend(); ++it)
        if ((*it)->getZOrder() < 1)
            (*it)->toBack();
}

void FrameworkEditorContent::addTopBarLayers()
{
    // Added after the panels and display components, the backdrop sits above them. The top-bar
    // controls go above it and the divider on top; the backdrop is hidden unless the theme enables
    // it.
    addAndMakeVisible (topBarBackdrop);
    topBarBackdrop.setVisible (Theme::ThemeManager::getInstance().topBar.backdropEnabled.value_or (false));
    topBarManager.addComponentsTo (*this);
    addAndMakeVisible (topBarBottomDivider);
}

void FrameworkEditorContent::createSliders()
{
    // The panel manager must be set before createSliders.
    sliderManager.panelManager = &panelManager;
    sliderManager.createSliders();
    // Null slider slots are skipped here but still count in computeBaseSize.
    for (const auto& slider : sliderManager.sliders)
        if (slider != nullptr)
            addAndMakeVisible (*slider);
    // Slider edits update the undo buttons directly. The preset manager's callbacks below are
    // SafePointer-guarded because they may outlive the editor.
    sliderManager.onUndoRecorded = [this] { topBarManager.updateUndoRedoButtons(); };
    if (auto* presets = processor.getPresetManager())
    {
        presets->onUndoRecorded = [safeThis = juce::Component::SafePointer<FrameworkEditorContent> (this)]
        {
            if (safeThis != nullptr)
                safeThis->topBarManager.updateUndoRedoButtons();
        };
        // The preset manager may report from a host thread.
        presets->onCurrentPresetChanged = [safeThis = juce::Component::SafePointer<FrameworkEditorContent> (this)]
        {
            // The preset name is refreshed on the message thread, and only if the editor and its
            // preset bar still exist.
            juce::MessageManager::callAsync ([safeThis]
            {
                if (safeThis != nullptr && safeThis->topBarManager.presetBar != nullptr)
                    safeThis->topBarManager.presetBar->refreshPresetName();
            });
        };
    }
}

void FrameworkEditorContent::setUpThresholdMeters()
{
    // Rebuilt sliders are found afresh; the last published level is kept.
    thresholdMeterUpdater.thresholdID = "compressor_threshold";
    thresholdMeterUpdater.threshold2ID = "compressor_threshold2";
    thresholdMeterUpdater.inputID = "compressor_input_l";
    thresholdMeterUpdater.minDb = -60.0f;
    thresholdMeterUpdater.maxDb = 0.0f;
    // Clearing the cached components makes initialise look them up again through the slider finder
    // given in the constructor.
    thresholdMeterUpdater.thresholdComponent = nullptr;
    thresholdMeterUpdater.threshold2Component = nullptr;
    thresholdMeterUpdater.inputZone = nullptr;
    thresholdMeterUpdater.initialise();
}

void FrameworkEditorContent::createButtons()
{
    buttonManager.createButtons();
    for (const auto& button : buttonManager.getButtons())
        addAndMakeVisible (*button);
    // Unlike the slider manager, the button manager gets its pointers after creating its buttons.
    // syncSliderToggles needs sliderManager to be set.
    buttonManager.panelManager = &panelManager;
    buttonManager.sliderManager = &sliderManager;
    buttonManager.syncSliderToggles();
}

void FrameworkEditorContent::createMeters()
{
    levelMeterManager.createMeters();
    // Added as the manager left them: a slot meter stays hidden until its cell holds its unit.
    for (const auto& meter : levelMeterManager.getMeters())
        addChildComponent (*meter);
}

void FrameworkEditorContent::setupMeterTooltips()
{
    for (const auto& [group, members] : levelMeterManager.groupMetersByChannel())
    {
        for (const auto& [meter, label] : members)
            meterTooltipManager.registerMeter (group, meter, label);
        // Each group's title comes from meterGroupTitle, set after all its meters are registered.
        meterTooltipManager.setGroupTitle (group, meterGroupTitle (group));
    }
    // Attaching happens once, and the 30 Hz rate is set only then, so a rebuild keeps the rate
    // already in place.
    if (! meterTooltipManager.isAttached())
    {
        meterTooltipManager.attachTo (this);
        meterTooltipManager.refreshRateHz = 30.0f;
    }
}

void FrameworkEditorContent::computeBaseSize()
{
    const auto& theme = Theme::ThemeManager::getInstance();
    EditorBaseSize::Inputs inputs;
    inputs.canvasWidth = theme.global.canvasWidth;
    inputs.canvasHeight = theme.global.canvasHeight;
    inputs.edgePadding = theme.global.edgePadding;
    inputs.topBarHeight = theme.topBar.height;
    // This counts every entry of sliders, null slots included.
    inputs.numSliders = (int) sliderManager.sliders.size();
    if (const auto* entry = theme.findComponentDefinition ("slider"))
        if (const auto* slider = std::get_if<Theme::SliderDefinition> (&entry->definition))
        {
            // Cell sizes come only from a "slider" entry that holds a SliderDefinition, and are
            // truncated to int.
            if (slider->width) inputs.sliderCellWidth = (int) *slider->width;
            if (slider->height) inputs.sliderCellHeight = (int) *slider->height;
        }
    const auto size = EditorBaseSize::compute (inputs);
    baseWidth = size.width;
    baseHeight = size.height;
}

void FrameworkEditorContent::applyBaseSize()
{
    setSize (baseWidth, baseHeight);
    // Whoever set onZoomChanged hears of the new base size at the current zoom.
    if (onZoomChanged)
        onZoomChanged (zoomController.zoom);
}

void FrameworkEditorContent::enableZoomKeys()
{
    // Focus is enabled only now, so the zoom keys never act before the build.
    setWantsKeyboardFocus (true);
}

void FrameworkEditorContent::registerWithActions()
{
    // Runs the "onComponentReady" actions: the theme's images and panel links appear here.
    if (actionManager.owner != nullptr)
        actionManager.registerComponent ("editorContent", actionManager.owner);
}

void FrameworkEditorContent::connectSettingsDialog()
{
    settingsDialog.editorContent = this;
    settingsDialog.processor = &processor;
    settingsDialog.zoomController = &zoomController;
    settingsDialog.updateChecker = updateChecker.get();
    settingsDialog.levelMeterManager = &levelMeterManager;
    // The top bar's oversampling button joins once it exists.
    settingsDialog.onMeterSettingsChanged = [] {};
    // The SafePointer guard drops the callback if the editor is gone.
    settingsDialog.onOversamplingFactorApplied = [safeThis = juce::Component::SafePointer<FrameworkEditorContent> (this)]
    {
        if (safeThis != nullptr && safeThis->topBarManager.oversamplingControl != nullptr)
            safeThis->topBarManager.oversamplingControl->updateButtonText();
    };
    // Asked for after each palette step of the settings window, which has changed the palette
    // and so already reached themeChanged: a repaint is all that is left to do.
    settingsDialog.onThemeRefreshRequested = [safeThis = juce::Component::SafePointer<FrameworkEditorContent> (this)]
    {
        if (safeThis != nullptr)
            safeThis->repaint();
    };
}

void FrameworkEditorContent::applyInitialZoom()
{
    const float saved = processor.getEditorZoom();
    // A saved zoom of 0 or less means none is stored, so the settings' default zoom is used
    // instead.
    zoomController.setZoom (saved > 0.0f ? saved : processor.getSettingsStore()->defaultZoom);
    setTransform (juce::AffineTransform::scale (zoomController.zoom));
    getProperties().set ("currentZoom", (double) zoomController.zoom);
}

void FrameworkEditorContent::disableBackgroundSnapshots()
{
    modalManager.snapshotBackground = false;
    settingsDialog.snapshotBackground = false;
}

void FrameworkEditorContent::scheduleFirstUpdateCheck()
{
    // The first check runs two seconds after the build. The flag limits it to once per editor, and
    // checkForUpdatesIfDue makes the final decision.
    juce::Timer::callAfterDelay (2000, [safeThis = juce::Component::SafePointer<FrameworkEditorContent> (this)]
    {
        if (safeThis == nullptr || safeThis->updateChecker == nullptr || safeThis->updateCheckStarted)
            return;
        safeThis->updateCheckStarted = true;
        safeThis->updateChecker->checkForUpdatesIfDue ([safeThis] (Updates::CheckResult result, Updates::UpdateInfo info)
        {
            // Only UpdateAvailable shows a modal, and only while the editor still exists.
            if (result == Updates::CheckResult::UpdateAvailable && safeThis != nullptr)
                safeThis->modalManager.showUpdateModal (ProductIdentity::version, info.latestVersion, info.downloadUrl);
        });
    });
}

void FrameworkEditorContent::notifyLoadingComplete()
{
    if (onLoadingComplete)
        onLoadingComplete();
}
