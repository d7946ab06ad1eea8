#pragma once

#include "ActionManager.h"
#include "ControlVirtualSliderSources.h"
#include "LoadingScreenModal.h"
#include "MenuController.h"
#include "ModalManager.h"
#include "PresetButtonLookAndFeel.h"
#include "TopBarButtonLookAndFeel.h"
#include "TopBarManager.h"
#include "ZoomController.h"
#include "controls/ABCompareManager.h"
#include "controls/ButtonManager.h"
#include "controls/SliderManager.h"
#include "gui-components/GUIComponentFactory.h"
#include "gui-components/LevelMeterManager.h"
#include "gui-components/MeterTooltipManager.h"
#include "gui-components/ThresholdMeterUpdater.h"
#include "settings-window/GlobalSettingsDialogController.h"
#include "settings-window/UpdateChecker.h"
#include "theme/AsyncThemeLoader.h"
#include "theme/PanelManager.h"
#include "theme/ThemeController.h"
#include "theme/ThemeManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class FrameworkProcessor;

/** The editor's root component and owner of everything the editor shows. It opens behind a
    loading screen while the theme loads off the message thread, polls the load every 16 ms
    and then builds the interface once (onThemeLoadingComplete), or shows "Theme Loading
    Error" when the load failed. It always keeps its base size; the zoom reaches the screen
    as a transform. */
class FrameworkEditorContent : public juce::Component,
                               private juce::Timer,
                               private Theme::ThemeManager::Listener
{
public:
    /** Starts loading the theme at once, with the given loader or the theme system's own. */
    explicit FrameworkEditorContent (FrameworkProcessor& processor, std::unique_ptr<AsyncThemeLoader> themeLoader = {});
    ~FrameworkEditorContent() override;

    /** Removes the loading screen, then lays out and repaints. */
    void hideLoadingScreen();

    /** The renderer in use ("Software", "OpenGL", ...), for the settings window and as the
        component property "activeRenderer". */
    void setActiveRenderer (const juce::String& name);

    /** "GPU Acceleration Disabled": reason "crash" after a crash in the previous session,
        any other reason after repeated rendering errors. */
    void showGpuDisabledModal (const juce::String& reason);

    /** Zoom during a corner drag: transform and window size only. */
    void previewZoom (float zoom);
    /** A committed zoom: transform, "currentZoom", the processor's saved zoom, window size. */
    void commitZoom (float zoom);

    /** The top bar's menus, under the settings button and the preset bar. */
    void showSettingsMenu();
    void showPresetMenu();
    void showPresetFunctionsMenu();

    /** Re-reads the theme everywhere it was applied: looks, places, panels, the theme's
        images and panel links, display components; then lays out and repaints. */
    void reapplyTheme();

    int getBaseWidth() const noexcept { return baseWidth; }
    int getBaseHeight() const noexcept { return baseHeight; }
    bool isInterfaceBuilt() const noexcept { return interfaceBuilt; }
    bool isLoadingScreenShowing() const noexcept { return loadingScreen != nullptr; }
    ZoomController& getZoomController() noexcept { return zoomController; }
    TopBarManager& getTopBarManager() noexcept { return topBarManager; }
    LevelMeterManager& getLevelMeterManager() noexcept { return levelMeterManager; }
    MeterTooltipManager& getMeterTooltipManager() noexcept { return meterTooltipManager; }
    ModalManager& getModalManager() noexcept { return modalManager; }
    MenuController& getMenuController() noexcept { return menuController; }
    GlobalSettingsDialogController& getSettingsDialog() noexcept { return settingsDialog; }
    UpdateChecker* getUpdateChecker() const noexcept { return updateChecker.get(); }
    Actions::ActionManager& getActionManager() noexcept { return actionManager; }

    /** Writes the theme debug report, the action system's state included. */
    ThemeDebugReport::Outcome writeThemeDebugInfo();
    ButtonManager& getButtonManager() noexcept { return buttonManager; }
    ABCompareManager& getABCompareManager() noexcept { return *abCompareManager; }
    SliderManager& getSliderManager() noexcept { return sliderManager; }

    /** Makes the editor's update checker; the product's (its endpoint, settings.xml beside the
        store) when empty. Set before the theme has loaded. */
    std::function<std::unique_ptr<UpdateChecker>()> makeUpdateChecker;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

    /** The top bar's shade: darker at its top edge. Shown when the theme enables it. */
    class TopBarBackdrop : public juce::Component
    {
    public:
        TopBarBackdrop() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override;
    };

    /** The two-pixel line between the top bar and the canvas. */
    class TopBarBottomDivider : public juce::Component
    {
    public:
        TopBarBottomDivider() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override;
    };

    std::function<void (float)> onZoomChanged;
    std::function<void()> onLoadingComplete;

private:
    void timerCallback() override;
    /** Every theme load and palette change of the process: the palette's colours refreshed
        (refreshPaletteColours) and a repaint. */
    void themeChanged() override;
    /** What a palette change must renew: the colours resolved once when the theme was applied. */
    void refreshPaletteColours();

    // The interface build, once the theme has loaded: the steps below in this order.
    void onThemeLoadingComplete();
    void applyUserColours();
    void createThemeComponents();
    void createUpdateChecker();
    void loadActions();
    void setUpAboutTexts();
    void installSettingsErrorCallback();
    void createTopBar();
    void createZoomCorner();
    void createPanelsAndAddThemeComponents();
    void addTopBarLayers();
    void createSliders();
    void setUpThresholdMeters();
    void createButtons();
    void createMeters();
    void setupMeterTooltips();
    void computeBaseSize();
    void applyBaseSize();
    void enableZoomKeys();
    void registerWithActions();
    void connectSettingsDialog();
    /** The saved zoom, else the settings' default zoom: transform, "currentZoom" and the
        controller, which tells the editor once the build has installed its listener. */
    void applyInitialZoom();
    void disableBackgroundSnapshots();
    void scheduleFirstUpdateCheck();
    void notifyLoadingComplete();

    void showThemeLoadingError();
    void closeOpenPopups();
    void showErrorModal (const juce::String& title, const juce::String& message, const juce::String& details);
    ErrorCallback errorCallback();
    void paintCanvas (juce::Graphics&, int topStripHeight);
    int topStripHeight() const;
    /** The canvas below the top bar, inset by the theme's edge padding. */
    juce::Rectangle<int> contentArea() const;

    // The look-and-feels outlive every component that uses them.
    PresetButtonLookAndFeel presetButtonLookAndFeel;
    TopBarButtonLookAndFeel topBarButtonLookAndFeel;
    // The A/B snapshot lives as long as the editor, and is never saved; it outlives the
    // top bar's A/B control.
    std::unique_ptr<ABCompareManager> abCompareManager;
    TopBarManager topBarManager;
    TopBarBackdrop topBarBackdrop;
    TopBarBottomDivider topBarBottomDivider;
    MenuController menuController;
    ThemeController themeController;
    ZoomController zoomController;
    ModalManager modalManager;
    // The dialog goes before the checker its Updates tab uses; the checker joins its thread.
    std::unique_ptr<UpdateChecker> updateChecker;
    GlobalSettingsDialogController settingsDialog;
    // After the dialog its "OpenPanel" handler opens; its handlers delete the images, links
    // and about box they made before the content's children go.
    Actions::ControlVirtualSliderSources virtualSliderSources;
    Actions::ActionManager actionManager;
    bool updateCheckStarted = false;
    std::unique_ptr<LoadingScreenModal> loadingScreen;
    std::unique_ptr<AsyncThemeLoader> themeLoader;
    PanelManager panelManager;
    // The theme's display components (background, analyser, scopes, range slider), in
    // z-order; they go before the panels they may have been moved into.
    GUIComponents::ComponentList guiComponents;
    int baseWidth = 836;
    int baseHeight = 450;
    FrameworkProcessor& processor;
    // Its sliders are children of this component and go before it.
    SliderManager sliderManager;
    LevelMeterManager levelMeterManager;
    // Destroyed before the meters it listens to.
    MeterTooltipManager meterTooltipManager;
    // Destroyed before the slider manager whose sliders it writes to.
    ThresholdMeterUpdater thresholdMeterUpdater;
    ButtonManager buttonManager;
    bool interfaceBuilt = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameworkEditorContent)
};
